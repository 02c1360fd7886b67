// The state's fields, one writer per subsystem of the run. Each reads its part of the run into
// the state object and changes nothing; StateWriter calls them in turn (kStateFieldWriters). A new
// field goes into the writer of its subsystem, a new subsystem is one more writer in the list.
#pragma once

#include <nlohmann/json.hpp>

namespace eng {
class Runtime;
struct RenderStats;
} // namespace eng

namespace game {

class DataManager;
class GameManager;
class GameSession;
class GrassManager;
class PlayerCtr;

/// What the writers read: the run and its central objects (those the scene lacks are nullptr).
/// The objects a single writer reads (the configuration, the buy button, …) it finds itself.
struct StateSources {
    GameSession& session;
    eng::Runtime& runtime;
    DataManager& progress;
    GameManager* manager;
    PlayerCtr* mower;
    GrassManager* lawn;
    const eng::RenderStats* renderStats; ///< nullptr: frames are not drawn (`stats` is null)
};

using StateFieldWriter = void (*)(const StateSources& from, nlohmann::json& state);

/// `frame`, `time`.
void WriteClock(const StateSources& from, nlohmann::json& state);
/// `money`, `levels`, `buyable`, `buyTimes`, `lawnNumber`, `earnMultiplier`, `goal`.
void WriteProgress(const StateSources& from, nlohmann::json& state);
/// `mower`, `blades`.
void WriteMower(const StateSources& from, nlohmann::json& state);
/// The game manager's run values: `clickSpeed`, `tempSpeedScale`, `boost`, `workshopShown`,
/// `buyShown`, `needEffect`, `weaponWidth`, `offsetWidth`, `area`.
void WriteRunValues(const StateSources& from, nlohmann::json& state);
/// The grass material: `texIndex`, `positions`.
void WriteGrassMaterial(const StateSources& from, nlohmann::json& state);
/// `lawn`, `tufts`, `tuftsCut`.
void WriteLawn(const StateSources& from, nlohmann::json& state);
/// The buy button, the hints and the welcome back: `price`, `priceText`, `buyInteractable`,
/// `hint`, `refusal`, `away`, `moneyText`, and `copy` where the device offers copies.
void WriteWorkshopHud(const StateSources& from, nlohmann::json& state);
/// The slots and the trash: `slots`, `dragging`, `slotsShown`, `trashText`, `trashHover`.
void WriteWorkshopSlots(const StateSources& from, nlohmann::json& state);
/// The device: `saveError`, `haptics`, `sound`, `stats`.
void WriteDevice(const StateSources& from, nlohmann::json& state);

/// Every writer, in the order they write.
inline constexpr StateFieldWriter kStateFieldWriters[] = {
    WriteClock, WriteProgress,    WriteMower,         WriteRunValues, WriteGrassMaterial,
    WriteLawn,  WriteWorkshopHud, WriteWorkshopSlots, WriteDevice,
};

/// A number of the state with six significant digits: enough for tests, stable across runs.
double Round6(double v);

} // namespace game
