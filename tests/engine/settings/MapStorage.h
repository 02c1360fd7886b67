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
    /// The room for keys and texts together, in bytes, as a browser's quota (0: no limit).
    size_t quota = 0;
    size_t Used() const {
        size_t n = 0;
        for (const auto& [k, v] : items)
            n += k.size() + v.size();
        return n;
    }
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
        if (_data->refuseWrites) return false;
        if (_data->quota > 0) {
            auto it = _data->items.find(key);
            const size_t freed = it == _data->items.end() ? 0 : key.size() + it->second.size();
            if (_data->Used() - freed + key.size() + value.size() > _data->quota) return false;
        }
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
