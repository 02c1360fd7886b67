// The saved form of the workshop: what it writes reads back the same, and a text it would never
// write (hand-edited, truncated, from a flipped bit) reads as nothing rather than as a wrong grid.
#include "game/data/WorkshopGridSav.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(WorkshopGridSav, WhatItWritesReadsBackTheSame) {
    const WorkshopGridSav grids[] = {
        {},
        {{{PartType::DaoPian, 2}, {}, {PartType::YinQing, 4}}, {}, {}},
        {{{PartType::LunTai, 0}, {PartType::ZhiJia, 1}}, {{PartType::TuiJinQi, 3}}, {17, 0}},
    };
    for (const WorkshopGridSav& grid : grids) {
        const std::string text = grid.Encode();
        EXPECT_EQ(WorkshopGridSav::Decode(text), grid) << text;
    }
    EXPECT_EQ((WorkshopGridSav{{{PartType::DaoPian, 2}, {}}, {}, {}}.Encode()),
              R"({"slots":[[1,2],[0,-1]]})");
}

TEST(WorkshopGridSav, ATextItWouldNeverWriteReadsAsNothing) {
    const char* texts[] = {
        "",
        "not json",
        R"({"slots":[[1,2],)",              // cut short
        R"([[1,2]])",                       // not an object
        R"({"drops":[]})",                  // no slots
        R"({"slots":[[9,2]]})",             // no such part type
        R"({"slots":[[1,5]]})",             // past the highest level
        R"({"slots":[[1,-1]]})",            // a part without a level
        R"({"slots":[[0,3]]})",             // an empty slot with a level
        R"({"slots":[[1,2.5]]})",           // a level that is not whole
        R"({"slots":[[1,4294967298]]})",    // a level past 32 bits
        R"({"slots":[[1]]})",               // half a pair
        R"({"slots":[],"drops":[[0,-1]]})", // an empty part cannot fly
        R"({"slots":[],"refunds":[-3]})",   // money owed is never negative
        R"({"slots":[],"refunds":["3"]})",  // nor a text
    };
    for (const char* text : texts)
        EXPECT_FALSE(WorkshopGridSav::Decode(text).has_value()) << text;
}

} // namespace
} // namespace game
