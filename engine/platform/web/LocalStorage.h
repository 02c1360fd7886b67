// The page's localStorage as the browser settings store's storage. Every call goes to the
// browser synchronously, so a write is kept the moment it returns, even if the tab closes next.
#pragma once

#include "engine/settings/BrowserSettingsStore.h"

namespace eng {

class LocalStorage final : public BrowserSettingsStore::Storage {
public:
    /// Whether the page may use localStorage at all (it may not in some private modes, or when
    /// the user blocked site data): it can be read. A storage that is full is still there: its
    /// progress is read, and the writes it refuses wait and are tried again.
    static bool Available();

    std::optional<std::string> GetItem(const std::string& key) const override;
    bool SetItem(const std::string& key, const std::string& value) override;
    void RemoveItem(const std::string& key) override;
    std::vector<std::pair<std::string, std::string>> Items(std::string_view prefix) const override;
};

} // namespace eng
