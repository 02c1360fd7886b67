// The welcome back after time away: on a start, or when the page is shown again, the money the
// mower earned meanwhile (AwayRules: the blades' rate from the levels, a share of it, up to a
// cap) is offered in a modal panel with one button that collects it. It also keeps the time of
// last play in the store: written at the start, at most once a minute while playing and with the
// step that ends play; while an offer waits it stays as it was, so an offer not collected is
// made again next time, never lost and never paid twice.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Refs.h"
#include "game/data/AwayRules.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

class WelcomeBack final : public eng::Behaviour {
public:
    /// How often the time of last play is written while playing, real seconds.
    static constexpr double kWriteEverySeconds = 60.0;

    eng::ObjectRef panel;   ///< shown while an offer waits (with a shade over the game behind it)
    eng::ObjectRef words;   ///< its text label says what was earned
    eng::ObjectRef collect; ///< a button with a text label below it: takes the offer
    /// Hidden while the panel shows: words are drawn over the interface's shapes, so words of the
    /// HUD behind the card (a first-time hint, the levels strip) would show through it.
    std::vector<eng::ObjectRef> hideWhileShown;

    void Fields(eng::FieldVisitor& v) override;

    /// The money offered now, or nothing when the panel is closed.
    std::optional<std::int32_t> offered() const;
    /// Pays the offer into the money and writes the time of last play, in one saved step; closes
    /// the panel. Does nothing without an offer.
    void Collect();
    /// Play ends (the window closes, the page is hidden): the time of last play is written now,
    /// unless an offer waits.
    void PlayEnds();
    /// The page is shown again: welcomed back as on a start.
    void PlayResumes();

    /// The panel's words for `offer`: "Your mower earned 1234$ while you were away (2 h 5 min)".
    static std::string Words(const AwayOffer& offer);
    /// The button's words for `amount`.
    static std::string CollectWords(std::int32_t amount);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Welcome();
    void Show(const AwayOffer& offer);
    void Close();
    void WriteNow();
    std::int64_t Now() const;
    double EarnRate() const;

    std::optional<AwayOffer> _offer;
    float _pausedScale = 1.0f;
    double _lastWrite = -1.0; ///< real time of the last write, seconds
};

} // namespace game
