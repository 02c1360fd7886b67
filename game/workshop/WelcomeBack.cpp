/*
 * Offers money for the time since last play and keeps the stored time from which that absence is
 * counted. Welcome hands the stored time, the clock and the earning rate to DecideAway, then
 * either shows the offer or moves the stored time to now. While _offer is set, the game's time
 * stands still and the stored time is left alone, until Collect pays and writes the new time.
 * Without a wall clock service nothing is offered or written.
 */
#include "game/workshop/WelcomeBack.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/WallClock.h"
#include "engine/ui/Button.h"
#include "game/data/DataManager.h"
#include "game/data/GameConfig.h"
#include "game/data/StoredKeys.h"
#include "game/data/Words.h"
#include "game/feedback/Feedback.h"
#include "game/foundation/ShortAmount.h"
#include "game/workshop/LabelText.h"

#include <cmath>
#include <variant>

namespace game {

namespace {

/// The stored time of last play as text; nothing when none is stored. A value of another kind
/// comes as a text that does not read as a time.
std::optional<std::string> StoredLastPlayed() {
    SaveCtr& sav = *SaveCtr::Instance();
    if (const std::optional<eng::SettingValue> raw = sav.GetRaw(SaveKeys::kLastPlayed)) {
        if (const auto* text = std::get_if<std::string>(&*raw)) return *text;
        return std::string("(not a text)");
    }
    // An unfit value is passed on as its text, so that Welcome does not take it for a missing
    // record; nothing is returned only when both lookups come back empty.
    if (const std::optional<eng::UnfitValue> unfit = sav.GetUnfit(SaveKeys::kLastPlayed)) return unfit->text;
    return std::nullopt;
}

} // namespace

void WelcomeBack::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "panel", panel);
    eng::Field(v, "words", words);
    eng::Field(v, "collect", collect);
    eng::Field(v, "hideWhileShown", hideWhileShown);
}

std::optional<std::int32_t> WelcomeBack::offered() const {
    if (!_offer) return std::nullopt;
    return _offer->amount;
}

std::string WelcomeBack::Words(const AwayOffer& offer) {
    // The cast drops the part minute: 7530 s is 125.5 minutes, kept as 125, which reads as 2 hours
    // 5 minutes. Under 60 minutes the hours are left out.
    const auto minutes = static_cast<long long>(offer.seconds / 60.0);
    const std::string away = minutes >= 60
                                 ? Text("welcome.hoursMinutes", {{"hours", std::to_string(minutes / 60)},
                                                                 {"minutes", std::to_string(minutes % 60)}})
                                 : Text("welcome.minutes", {{"minutes", std::to_string(minutes)}});
    // The amount is rounded down so that the words do not promise more than Collect pays.
    return Text(offer.capped ? "welcome.earnedCapped" : "welcome.earned",
                {{"amount", ShortAmount(offer.amount, Rounding::Down)}, {"time", away}});
}

std::string WelcomeBack::CollectWords(std::int32_t amount) {
    return Text("collect", {{"amount", ShortAmount(amount, Rounding::Down)}});
}

void WelcomeBack::Start() {
    if (collect)
        if (auto* b = collect->GetComponent<eng::Button>()) b->onClick.Add([this] { Collect(); }, this);
    if (panel) panel->SetActive(false);
    Welcome();
}

void WelcomeBack::OnDestroy() {
    if (collect)
        if (auto* b = collect->GetComponent<eng::Button>()) b->onClick.RemoveAll(this);
    // A scene that ends with the panel open must not leave the next one standing still.
    if (_offer) scene().runtime().time().timeScale = _pausedScale;
}

std::int64_t WelcomeBack::Now() const {
    const auto* clock = scene().runtime().Service<eng::WallClock>();
    return clock ? clock->NowMs() : 0;
}

double WelcomeBack::EarnRate() const {
    const GameConfig* config = GameConfig::FindLoaded();
    if (!config) return 0.0;
    DataManager& store = *DataManager::Instance();
    const std::int32_t bracket = store.zhiJiaLv.value();
    const auto& groups = config->mowerConfig.zhiJiaAngleGroups;
    // A bracket outside the configured groups counts as zero blades instead of indexing past the
    // end: with four groups, 0 to 3 are looked up, while -1 and 4 give 0.
    const auto blades = bracket >= 0 && static_cast<size_t>(bracket) < groups.size()
                            ? static_cast<std::int32_t>(groups[static_cast<size_t>(bracket)].angles.size())
                            : 0;
    return EarnPerSecond(config->earnConfig.data, store.daoPianLv.value(), blades, store.EarnMultiplier());
}

void WelcomeBack::Welcome() {
    // PlayResumes can come here while an offer still waits. Showing it again would save the zero
    // time scale as _pausedScale, and Close could no longer set the game going.
    if (_offer || !scene().runtime().Service<eng::WallClock>()) return;
    const GameConfig* config = GameConfig::FindLoaded();
    const std::int64_t now = Now();
    const std::optional<std::string> stored = StoredLastPlayed();
    // With no configuration loaded the rules get a default AwayConfig, and EarnRate has already
    // returned 0.
    const AwayOffer offer = DecideAway({stored, now, EarnRate(), config ? config->awayConfig : AwayConfig{}});
    switch (offer.outcome) {
    case AwayOutcome::Unreadable:
        eng::Log::Warning("away: the time of last play (\"" + stored.value_or("") +
                          "\") cannot be read; nothing is earned while away");
        break;
    case AwayOutcome::ClockBehind:
        eng::Log::Warning(
            "away: the clock (" + std::to_string(now) + ") is before the time of last play (" +
            stored.value_or("") +
            "): it was set back, or the stored time is in the future; nothing is earned while away");
        break;
    case AwayOutcome::Offer:
        eng::Log::Info("away: " + std::to_string(static_cast<long long>(offer.seconds)) + " s, " +
                       std::to_string(offer.amount) + " offered" +
                       (offer.capped ? " (the most it counts)" : ""));
        // Returning here skips WriteNow, so the stored time still marks the start of the absence
        // and an uncollected offer can be worked out again later.
        return Show(offer);
    case AwayOutcome::NoRecord:
    case AwayOutcome::TooShort:
    case AwayOutcome::Nothing:
        break;
    }
    // Reached by each outcome except an offer. An unreadable or future time is replaced, so the
    // same value does not warn again, and an absence that was too short is not added to the next
    // one.
    WriteNow();
}

void WelcomeBack::Show(const AwayOffer& offer) {
    _offer = offer;
    eng::Time& time = scene().runtime().time();
    _pausedScale = time.timeScale;
    time.timeScale = 0.0f; // modal: the game waits for the answer
    SetLabelText(words, Words(offer));
    SetLabelText(collect, CollectWords(offer.amount));
    if (panel) panel->SetActive(true);
    for (eng::ObjectRef& o : hideWhileShown)
        if (o) o->SetActive(false);
}

void WelcomeBack::Close() {
    _offer.reset();
    if (panel) panel->SetActive(false);
    for (eng::ObjectRef& o : hideWhileShown)
        if (o) o->SetActive(true);
    scene().runtime().time().timeScale = _pausedScale;
}

void WelcomeBack::Collect() {
    // Close clears _offer, so a second tap finds nothing to collect and the money is added once.
    if (!_offer) return;
    {
        // The money and the time it was earned up to go together: a restart offers it again or not at all.
        SaveCtr::Step step;
        DataManager::Instance()->TokenSav.GetSav(TokenType::Money).Add(_offer->amount, true);
        WriteNow();
    }
    Close();
    Feedback::Send(Cue::Buy);
}

void WelcomeBack::PlayEnds() {
    // Writing while an offer waits would move the start of the absence to now, and the uncollected
    // money would be gone at the next start.
    if (!_offer) WriteNow();
}

void WelcomeBack::PlayResumes() {
    Welcome();
}

void WelcomeBack::WriteNow() {
    if (!scene().runtime().Service<eng::WallClock>()) return;
    SaveCtr::Instance()->Set(SaveKeys::kLastPlayed, LastPlayedText(Now()));
    // Kept in unscaled time for the interval check in Update, apart from the wall clock time that
    // goes into the store.
    _lastWrite = time().unscaledTime;
}

void WelcomeBack::Update() {
    // _lastWrite stays negative until the first write, so nothing is written on a timer before
    // then. After a write at 12.0 s, the next comes on the first update at 72.0 s or later.
    if (!_offer && _lastWrite >= 0.0 && time().unscaledTime - _lastWrite >= kWriteEverySeconds) WriteNow();
}

} // namespace game
