/*
 * Renames its object after its local position on each update and, on request, copies the listed
 * markers' local positions into the path builder.
 */
#include "game/run/Postion2Name.h"

#include "engine/core/Object.h"
#include "game/run/DoolTrackPathCtr.h"

#include <cstdio>

namespace game {

void Postion2Name::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "ts", ts);
    eng::Field(v, "ctr", ctr);
}

std::string Postion2Name::FormatPosition(const eng::Vec3& p) {
    char buffer[160]; // room for three coordinates of any float
    // The longest finite float takes 43 characters (sign, 39 digits, point, two decimals), so
    // three with punctuation and terminator need 136.
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x),
                  static_cast<double>(p.y), static_cast<double>(p.z));
    return buffer;
}

void Postion2Name::Update() {
    object().SetName(FormatPosition(transform().localPosition()));
}

std::vector<eng::Vec3> Postion2Name::RunApplayForward() {
    ApplayForward();
    return ctr->addPoints_Forward;
}

void Postion2Name::ApplayForward() {
    if (!ctr) throw std::invalid_argument("ctr: the lane path builder is missing");
    // Collected apart first, so a missing marker throws before the builder's present offsets are
    // touched.
    std::vector<eng::Vec3> offsets;
    offsets.reserve(ts.size());
    for (const eng::ObjectRef& t : ts) {
        if (!t) throw std::invalid_argument("ts: a turn-around marker is missing");
        offsets.push_back(t->transform().localPosition());
    }
    ctr->addPoints_Forward = std::move(offsets);
}

} // namespace game
