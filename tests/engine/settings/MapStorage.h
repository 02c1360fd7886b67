// A browser storage kept in a std::map, shared between store instances like a page's
// localStorage across reloads, and able to refuse writes the way a full storage does.
#pragma once

#include "engine/settings/BrowserSettingsStore.h"

#include <map>
#include <memory>

namespace eng::testutil {

struct MapStorageData {
    std::map<std::string, std::string> items;
    bool refuseWrites = false;
    /// Writes still accepted before the storage starts refusing them (negative: no limit).
    int writesBeforeFull = -1;
};

class MapStorage final : public BrowserSettingsStore::Storage {
public:
    explicit MapStorage(std::shared_ptr<MapStorageData> data) : _data(std::move(data)) {}

    std::optional<std::string> GetItem(const std::string& key) const override {
        auto it = _data->items.find(key);
        if (it == _data->items.end()) return std::nullopt;
        return it->second;
    }
    bool SetItem(const std::string& key, const std::string& value) override {
        if (_data->refuseWrites || _data->writesBeforeFull == 0) return false;
        if (_data->writesBeforeFull > 0) --_data->writesBeforeFull;
        _data->items[key] = value;
        return true;
    }
    void RemoveItem(const std::string& key) override { _data->items.erase(key); }
    std::vector<std::pair<std::string, std::string>> Items(std::string_view prefix) const override {
        std::vector<std::pair<std::string, std::string>> out;
        // Newest-looking order on purpose: the store must sort, not rely on the storage's order.
        for (auto it = _data->items.rbegin(); it != _data->items.rend(); ++it)
            if (std::string_view(it->first).substr(0, prefix.size()) == prefix) out.emplace_back(*it);
        return out;
    }

private:
    std::shared_ptr<MapStorageData> _data;
};

} // namespace eng::testutil
