// The game drawn on a small and a large phone: the render fixture at a screen size given by the
// test's parameter, with the picture's name ending in that size ("…_360x640.png").
#pragma once

#include "tests/e2e/render/GameRenderFixture.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace render::test {

struct Phone {
    int width;
    int height;
};

inline std::string PhoneName(const ::testing::TestParamInfo<Phone>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

/// A small phone (360 × 640) and a large one (1080 × 2340), as the pictures in docs/ show them.
inline auto Phones() {
    return ::testing::Values(Phone{360, 640}, Phone{1080, 2340});
}

class PhoneRender : public GameRender, public ::testing::WithParamInterface<Phone> {
protected:
    PhoneRender() {
        screenWidth = GetParam().width;
        screenHeight = GetParam().height;
    }
    /// Starts the game with the first-time hints learned (they would stand over what a test
    /// looks at) and `ints` stored first, as a saved game holds them.
    void StartLearned(std::initializer_list<std::pair<const char*, int>> ints = {}) {
        for (const char* hint : {"hintTap", "hintBuy", "hintUpgrade", "hintMerge"})
            testGame.store.SetInt(hint, 1);
        for (const auto& [key, value] : ints)
            testGame.store.SetInt(key, value);
        ASSERT_NO_FATAL_FAILURE(StartGame());
    }

    /// The words of the interface object at `path` as drawn, checked to be readable: laid out
    /// wholly on `backdrop` and on the screen (nothing clipped), with letters of the label's
    /// colour in them. Returns their box.
    PixelBox ReadableWords(const char* path, const PixelBox& backdrop) {
        SCOPED_TRACE(path);
        eng::Object& o = Find(path);
        const PixelBox words = WordsBox(o);
        EXPECT_FALSE(words.empty()) << "no words";
        EXPECT_TRUE(Within(words, backdrop)) << "words " << words << " run off their backdrop " << backdrop;
        EXPECT_TRUE(Within(words, Screen())) << "words " << words << " run off the screen";
        const eng::Color c = o.GetComponentInChildren<eng::TextLabel>(true)->color;
        const Rgb ink{c.r * 255.0, c.g * 255.0, c.b * 255.0};
        const auto [inked, n] = picture.Count(words, [&](const Rgb& p) { return p.DistanceTo(ink) < 60; });
        // Letters cover about a fifth of their block; a twentieth still means they are drawn.
        EXPECT_GT(inked * 20, n) << inked << " of " << n << " pixels in the words' colour " << ink;
        return words;
    }
    /// The screen boxes of the levels strip's five cells.
    std::vector<PixelBox> LevelCells() {
        std::vector<PixelBox> cells;
        for (const char* part : {"DaoPian", "ZhiJia", "LunTai", "TuiJinQi", "YinQing"})
            cells.push_back(ScreenBounds(Find(("HUD/Levels/" + std::string(part)).c_str())));
        return cells;
    }
};

} // namespace render::test
