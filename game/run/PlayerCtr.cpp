/*
 * Moves the mower in one of two states: while `stopMove` is false, Update translates it forward;
 * while it is true, the cart carries it and Update only watches for the end of the path. TrunRight
 * enters the turn, TurnEnd leaves it, and OnReload abandons whichever state is running. StartPos
 * has to run before the first turn, because it makes the working path and records the template
 * points that TrunRight scales. Part level changes reach both the mower and the cart through
 * RefreshSpeed.
 */
#include "game/run/PlayerCtr.h"

#include "engine/camera/FollowRig.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/tween/TweenSystem.h"
#include "game/data/Require.h"
#include "game/feedback/Feedback.h"
#include "game/run/GameManager.h"
#include "game/run/GrassManager.h"

#include <cmath>

namespace game {

void PlayerCtr::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "cart", cart);
    eng::Field(v, "turnPath", turnPath);
    eng::Field(v, "centerPos", centerPos);
    eng::Field(v, "daoPianPos", daoPianPos);
    eng::Field(v, "zhiJiaPos", zhiJiaPos);
    eng::Field(v, "upgradePartical", upgradePartical);
}

// The trailing `this` is the key by which OnDisable removes these callbacks again.
void PlayerCtr::OnAwake() {
    DataManager::ForEachEnums<PartType>([this](PartType t) {
        if (t == PartType::None) return;
        Progress().GetPartLvSav(t)->OnValueChangedTrigger.Add(
            [self = eng::Ref<PlayerCtr>(this)] {
                if (self) self->RefreshSpeed();
            },
            this);
    });
    RefreshSpeed();
}

void PlayerCtr::Start() {
    // The cart only ever runs during a turn; one left enabled in the scene would drag the mower
    // along the path before the first turn.
    if (cart) cart->SetEnabled(false);
    StartPos();
    RequireInstance<GameManager>().reloadGameEvent.Add(
        [self = eng::Ref<PlayerCtr>(this)] {
            if (self) self->OnReload();
        },
        this);
}

void PlayerCtr::OnDisable() {
    DataManager::ForEachEnums<PartType>([this](PartType t) {
        if (t != PartType::None)
            Progress().GetPartLvSav(t)->OnValueChangedTrigger.Remove(static_cast<const void*>(this));
    });
}

void PlayerCtr::RefreshSpeed() {
    GameConfig::PartEffectConfig& gains = RequireConfig().partEffectConfig;
    DataManager& data = Progress();
    auto g = [&](PartType t) { return gains.GetGain(t, data.GetPartLvSav(t)->value()); };
    // A missing manager is accepted here and counts as a boost of 1, unlike in Update, which
    // requires one.
    GameManager* manager = GameManager::Instance();
    const float boost = manager ? manager->tempSpeedScale : 1.0f;
    // Tyre and engine gains add up, while thruster and boost multiply the sum: gains 2 and 3 with
    // a thruster gain of 1.5 and a boost of 2 give 15. The tap bonus is not included; Update adds
    // it on straight runs only.
    speed = (g(PartType::LunTai) + g(PartType::YinQing)) * g(PartType::TuiJinQi) * boost;
    if (cart) cart->speed = speed;
}

void PlayerCtr::Update() {
    if (!stopMove) {
        GameManager& manager = RequireInstance<GameManager>();
        Feedback::Drive(speed + manager.clickSpeed, manager.tempSpeedScale > 1.0f);
        const float step =
            (speed + manager.clickSpeed) * time().deltaTime * RequireConfig().mowerConfig.speedScale;
        transform().Translate(eng::Vec3(0.0f, 0.0f, step));
        return;
    }
    Feedback::Drive(speed, false); // the cart drives the turn at the mower's speed
    // The end of a turn is found by polling, so `position` and the path length must both belong to
    // the current turn.
    if (cart && turnPath && cart->position >= turnPath->PathLength()) {
        eng::Log::Info("已经到达终点！");
        TurnEnd();
    }
}

void PlayerCtr::StartPos() {
    // Runs once. Later calls would find `turnPath` already pointing at the copy, whose waypoints a
    // turn has rescaled, and would record those as the template.
    if (!_hasWorkingCopy) {
        if (!turnPath) throw std::invalid_argument("turnPath: the turn-path template is missing");
        _orginTurnPathPoint.clear();
        for (const eng::PathWaypoint& w : turnPath->waypoints)
            _orginTurnPathPoint.push_back(w.position);
        eng::Object& copy = scene().Instantiate(turnPath->object());
        turnPath = copy.GetComponent<eng::SmoothPath>();
        turnPathEndPoint =
            copy.transform().childCount() > 0 ? &copy.transform().GetChild(0).object() : nullptr;
        if (cart) cart->SetPath(turnPath.Get());
        _hasWorkingCopy = true;
    }
    const float o = RequireInstance<GameManager>().GetOffsetWidth();
    // Half a lane offset to the side and 4 units before the field's origin: an offset of 3 gives x
    // + 1.4 and z - 4.
    transform().SetPosition(RequireInstance<GrassManager>().transform().position() +
                            eng::Vec3(o / 2.0f - 0.1f, 0.0f, -4.0f));
    transform().SetLocalRotation(eng::IdentityQuat());
    // Placed, not driven: the blades must not cut their way back across the restored field.
    if (auto* physics = scene().runtime().Service<eng::PhysicsSystem>()) physics->Teleport(object());
    // The follow camera jumps with it: gliding back over the field it would sweep the wide row
    // of blades across the workshop panel and off the screen's edge.
    eng::FollowRig::SnapRigsFollowing(object());
    if (turnPath) turnPath->object().SetActive(false);
}

void PlayerCtr::TrunRight() {
    if (!turnPath) throw std::invalid_argument("turnPath: the turn path is missing");
    // Stops the straight drive in Update before the cart takes over, so the two do not move the
    // mower together.
    stopMove = true;
    eng::Object& pathObject = turnPath->object();
    pathObject.transform().SetPosition(transform().position());
    const float o = RequireInstance<GameManager>().GetOffsetWidth();
    std::vector<eng::PathWaypoint>& waypoints = turnPath->waypoints;
    // Rewritten from the template each time, so one turn's scaling never carries into the next.
    for (size_t i = 0; i < waypoints.size() && i < _orginTurnPathPoint.size(); ++i) {
        const eng::Vec3& p = _orginTurnPathPoint[i];
        // A template x of 2 becomes exactly one lane offset: with an offset of 3 it turns into 3.
        // The z sign is dropped and replaced by the driving direction, so a template z of 1.5
        // becomes -1.5 on the way back.
        waypoints[i].position = eng::Vec3(p.x * o / 2.0f, p.y, std::fabs(p.z) * dir.z);
    }
    // The waypoints were changed in place, so distances measured for the previous shape no longer
    // hold; Update compares the cart against the new length.
    turnPath->InvalidateDistances();
    if (eng::Object* end = turnPathEndPoint.Get(); end && !waypoints.empty())
        end->transform().SetLocalPosition(waypoints.back().position);
    // Left at the last turn's end, the position could make Update finish this turn at once.
    if (cart) cart->position = 0.0f;
    pathObject.SetActive(true);
    if (cart) cart->SetEnabled(true);
}

void PlayerCtr::TurnEnd() {
    stopMove = false;
    // Flipped before the heading is chosen: after a lane towards +z, `dir.z` becomes -1 and the
    // mower is turned to 180 degrees.
    dir.z = -dir.z;
    const eng::Vec3 heading = dir.z > 0.0f ? eng::Vec3(0.0f) : eng::Vec3(0.0f, 180.0f, 0.0f);
    if (eng::TweenSystem* tweens = FindTweens()) {
        // A correction left from the previous turn would compete with the new one for the
        // rotation.
        _headingTween.Kill();
        _headingTween = tweens->Rotate(object(), heading, 10.0f).SetSpeedBased(true);
    } else {
        transform().SetEulerAngles(heading);
    }
    if (cart) cart->SetEnabled(false);
    if (turnPath) turnPath->object().SetActive(false);
}

void PlayerCtr::OnReload() {
    stopMove = false;
    if (cart) cart->SetEnabled(false);
    // A reset can arrive in mid-turn or on a returning lane, so the direction is put back together
    // with the turn state; the next turn would otherwise bend the wrong way.
    dir.z = 1.0f;
    if (turnPath) turnPath->object().SetActive(false);
    // A heading correction still running would turn the replaced mower away from the field.
    _headingTween.Kill();
    StartPos();
    RefreshSpeed();
}

void PlayerCtr::PlayUpgradeEffect() {
    if (eng::Object* fx = upgradePartical.Get()) {
        // Switching off first makes the activation a fresh one even if the effect is still on from
        // an earlier upgrade.
        fx->SetActive(false);
        fx->SetActive(true);
    }
}

} // namespace game
