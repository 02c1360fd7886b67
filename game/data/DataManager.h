// The progress store: the saved part levels, currency balances and purchase count, each a bindable
// property written to the settings store on every change, plus the part types still on sale and
// the rules that depend on levels (highest level, upgrade test, random choice of the next part),
// and the saved workshop grid with the parts on their way to the mower.
#pragma once

#include "game/data/EnumTraits.h"
#include "game/data/GoalTracker.h"
#include "game/data/ItemPanelData.h"
#include "game/data/PartType.h"
#include "game/data/PurchaseConfig.h"
#include "game/data/SaveCtr.h"
#include "game/data/TokenType.h"
#include "game/data/WorkshopGridSav.h"
#include "game/foundation/BindableProperty.h"
#include "game/foundation/DicIntIntProperty.h"
#include "game/foundation/FloatProperty.h"
#include "game/foundation/IntProperty.h"
#include "game/foundation/SingleBase.h"

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace game {

class DataManager final : public SingleBase<DataManager> {
public:
    /// One saved integer per member of an enumeration, made on first request and then handed out
    /// again, so every caller shares its cache and its events.
    template <typename T> class IntSavDic {
    public:
        /// `key` names the group; it does not enter the settings keys (those are the member names).
        explicit IntSavDic(std::string key) : _key(std::move(key)) {}

        /// The property of member `e`, saved under the member's name with default 0.
        IntProperty& GetSav(T e) {
            auto it = dictionary.find(e);
            if (it == dictionary.end())
                it = dictionary
                         .emplace(e, std::unique_ptr<IntProperty>(
                                         new IntProperty(BuildSavIntProperty(EnumName(e), 0))))
                         .first;
            return *it->second;
        }

    private:
        std::string _key;
        std::map<T, std::unique_ptr<IntProperty>> dictionary;
    };

    /// The highest part level is the first one above this.
    static constexpr std::int32_t kMaxLvThreshold = 3;

    IntProperty daoPianLv;                  ///< blade level, key "daopian"
    IntProperty zhiJiaLv;                   ///< bracket level, key "zhijia"
    IntProperty lunTaiLv;                   ///< tyre level, key "lunzi"
    IntProperty tuiJinQiLv;                 ///< thruster level, key "tuijinqi"
    IntProperty yinQingLv;                  ///< engine level, key "yinqing"
    IntSavDic<TokenType> TokenSav{"token"}; ///< currency balances, keys "Money", "Diamond", "None"
    /// Part types below the highest level, in ascending order; only shrinks during a run.
    std::vector<PartType> notMaxLvParts;
    IntProperty buyTimes;   ///< purchase counter, key "buyTimes", default 1
    GoalTracker goals;      ///< the current goal, keys "goalIndex" and "goalProgress"
    IntProperty lawnNumber; ///< the lawn the player is on, key "lawnNumber", default 1
    /// The settings wrapper taken in Init (shared, so it stays valid even if SaveCtr is cleared).
    std::shared_ptr<SaveCtr> save;

    /// Sets the mower's level of `partType` (writing it and raising its level events); `None` does
    /// nothing. Throws std::out_of_range naming `partType` for an undeclared value.
    void Set(PartType partType, std::int32_t lv);

    /// The level property of `partType`; nullptr (logged) for `None`. Throws std::out_of_range
    /// naming `partType` for an undeclared value.
    IntProperty* GetPartLvSav(PartType partType);

    /// Whether the slot's part is of a higher level than the mower's part of its type will be once
    /// the parts already flying to the mower have landed (false for an empty slot).
    bool CanUpgrade(const ItemPanelData& itemPanelData);
    /// The level of `partType` once the parts `inAir` have landed, from its `stored` level: a part
    /// still in the air has as good as set its level, so a second drop must beat it too.
    static std::int32_t LevelOnceLanded(PartType partType, std::int32_t stored,
                                        std::span<const ItemPanelData> inAir);

    /// Notes a part dropped on the lawn: until it lands it counts in `CanUpgrade`, and the saved
    /// grid carries it, so a restart in between still raises the level.
    void AddPendingDrop(const ItemPanelData& part);
    /// The part noted by `AddPendingDrop` has landed: in one saved step its type's level is raised
    /// to the part's level (a drop never lowers a level) and the grid no longer carries it.
    void LandDrop(const ItemPanelData& part);
    /// Parts on their way to the mower, oldest first.
    const std::vector<ItemPanelData>& pendingDrops() const { return _pendingDrops; }

    /// Notes the refund of a discarded part, paid a moment later by `PayRefund`; the saved grid
    /// carries it until then, so a restart in between still pays it.
    void AddPendingRefund(std::int32_t refund);
    /// Pays the refund noted as `owed` by `AddPendingRefund`: adds `paid` (the refund priced now)
    /// to the money, in one saved step with the grid that no longer carries it.
    void PayRefund(std::int32_t owed, std::int32_t paid);

    /// Saves the workshop's slots (in slot order) together with the parts still flying.
    void SaveWorkshop(std::vector<ItemPanelData> slots);
    /// The saved workshop of `slotCount` slots: the slots, and the drops of a run that ended before
    /// they landed, which are landed here (levels raised, the drops removed from the saved grid).
    /// A saved grid that cannot be read is kept as it was aside (`SaveCtr::KeepAside`), logged
    /// once, and the workshop starts empty; one of more slots keeps its first `slotCount` (and
    /// is kept aside, with a warning, when a part is in the rest).
    std::vector<ItemPanelData> LoadWorkshop(size_t slotCount);

    /// The mower's five part levels, by part type.
    PartLevels Levels();
    /// Collects the finished goal's reward and starts the next goal (one saved step); the reward,
    /// or nothing when no goal is finished.
    std::optional<std::int32_t> CollectGoal();

    /// The permanent earnings multiplier of the current lawn (designer data; 1 on the first, and
    /// without a configuration).
    float EarnMultiplier();
    /// Whether every part of the mower is at the highest level, so a new lawn can start.
    bool CanStartNewLawn();
    /// Starts the next lawn in one saved step: the money, the part levels, the purchase count, the
    /// workshop and the goals start again, the lawn number goes up; the hints and the settings
    /// stay. False (and nothing changes) before every part is at the highest level. The scene
    /// then starts again from the store.
    bool StartNewLawn();

    /// Whether the mower's part `t` is at the highest level.
    bool CheckMaxLv(PartType t);
    /// Whether `lv` is the highest level, whatever the part type.
    static bool CheckMaxLv(PartType partType, std::int32_t lv);

    /// The type of the next bought part: an entry of `notMaxLvParts` drawn by the odds of `tuned`
    /// (equal by default), `None` when it is empty. Draws from the current runtime's random
    /// numbers and logs "randorm {0}" with the draw.
    PartType RandomPatType(const PurchaseConfig& tuned = PurchaseConfig{});

    /// Calls `cb` for every member of T in ascending order of value, `None` included.
    template <typename T, typename F> static void ForEachEnums(F&& cb) {
        for (T e : EnumTraits<T>::members)
            cb(e);
    }

protected:
    void Init() override;

private:
    friend class SingleBase<DataManager>;
    friend struct DataManagerTestAccess;

    DataManager();

    void InitGameData();
    /// Reads every switch and hint key once, so that a damaged one is mended (and said) at start.
    void MendSwitches();
    void OnPartLvChanged(PartType t, std::int32_t value);

    void WriteWorkshop();

    // Each factory's callbacks capture the key and reach SaveCtr's instance whenever they run.
    // A stored integer outside the range StoredKeys gives its key (or of another kind) is mended
    // as it is read.
    static IntProperty BuildSavIntProperty(std::string key, std::int32_t def);
    static FloatProperty BuildSavFloatProperty(std::string key, float def);
    static BindableProperty<bool> BuildBoolProperty(std::string key, bool def = false);
    template <typename T> static BindableProperty<T> BuildEnumProperty(std::string key, T def) {
        return BindableProperty<T>(
            [key](T v) { SaveCtr::Instance()->Set(key, static_cast<std::int32_t>(v)); },
            [key] { return static_cast<T>(SaveCtr::Instance()->Get(key, 0)); },
            [key] { return SaveCtr::Instance()->Exit(key); }, [def] { return def; });
    }
    static DicIntIntProperty BuildSavDicIntIntProperty(std::string key);

    std::vector<ItemPanelData> _pendingDrops;
    std::vector<std::int32_t> _pendingRefunds;
    /// The slots as last saved, written again with the drops whenever those change.
    std::vector<ItemPanelData> _workshopSlots;
};

} // namespace game
