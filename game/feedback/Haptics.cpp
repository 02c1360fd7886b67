/*
 * Maps each kind of feedback to a fixed millisecond pattern and hands it to the vibrator, reading
 * the stored switch afresh on each pulse so that a changed setting takes effect at once.
 */
#include "game/feedback/Haptics.h"

#include "engine/core/Log.h"
#include "game/feedback/MultiHaptic.h"

#include <array>
#include <exception>
#include <string>

namespace game {

namespace {

constexpr std::array<int, 1> kBuy = {16};
constexpr std::array<int, 1> kMerge = {40};
constexpr std::array<int, 1> kUpgrade = {80};
// Odd positions are pauses: 24 ms on, 64 ms off, 24 ms on.
constexpr std::array<int, 3> kRefusal = {24, 64, 24};

} // namespace

std::span<const int> Haptics::Pattern(HapticKind kind) {
    switch (kind) {
    case HapticKind::Buy:
        return kBuy;
    case HapticKind::Merge:
        return kMerge;
    case HapticKind::Upgrade:
        return kUpgrade;
    case HapticKind::Refusal:
        return kRefusal;
    }
    return {};
}

bool Haptics::On(const eng::SettingsStore& store) {
    return store.GetInt(MultiHaptic::kHapticKey).value_or(0) != 0;
}

void Haptics::Pulse(HapticKind kind) {
    if (!On(_store)) return;
    // Counted before the motor check, so requests() also grows on a device without a vibrator.
    ++_requests;
    if (!_vibrator) return;
    try {
        _vibrator->Vibrate(Pattern(kind));
    } catch (const std::exception& e) {
        // A motor that fails is not worth a lost tap.
        eng::Log::Error(std::string("vibration: ") + e.what());
    }
}

void Haptics::DefaultOnForPhones() {
    // Tests for presence, not for On: a stored 0 is a choice and must survive.
    if (!_vibrator || !_vibrator->available() || _store.Has(MultiHaptic::kHapticKey)) return;
    _store.SetInt(MultiHaptic::kHapticKey, 1);
}

} // namespace game
