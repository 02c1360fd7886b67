// What the player hears and feels in the designer's scene: the mix the simulator renders (the
// same mixer as the apps) answers buys, merges and upgrades, is silent with "Sound" = 0 and
// never clips at the busiest moment of a level-4 mower; vibration requests follow "Haptic".
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavFileDevice.h"
#include "game/data/DataManager.h"
#include "game/run/GameManager.h"
#include "game/workshop/ItemPanelCtr.h"
#include "tests/e2e/sim/SimWorld.h"

#include <cmath>
#include <filesystem>
#include <unistd.h>

namespace sim::test {
namespace {

using game::PartType;

// The mix in memory, pulled in step with the run's time as the simulator's WAV file is.
class Recorder final : public eng::AudioDevice {
public:
    void Update(eng::Mixer& mixer, double seconds) override {
        const auto target = static_cast<size_t>(std::llround(seconds * eng::kAudioRate));
        if (target <= samples.size()) return;
        const size_t from = samples.size();
        samples.resize(target);
        mixer.Mix(samples.data() + from, static_cast<int>(target - from));
    }
    std::vector<std::int16_t> samples;
};

class SoundSim : public SimWorld {
protected:
    void StartWith(const std::function<void(eng::SettingsStore&)>& prepare) {
        sim.reset();
        Start(prepare);
        auto device = std::make_unique<Recorder>();
        recorder = device.get();
        sim->session().engine().audio().SetDevice(std::move(device));
        Do("frames 1");
    }
    void SetUp() override { StartWith({}); }

    void Place(size_t slot, PartType t, int lv) {
        game::GameManager::Instance()
            ->inputPanel->GetComponentsInChildren<game::ItemPanelCtr>(true)
            .at(slot)
            ->SetData(game::ItemPanelData{t, lv});
    }
    size_t Now() const { return recorder->samples.size(); }
    // Mean square of the mix from `from` for `seconds`.
    double Energy(size_t from, double seconds) const {
        const size_t n = static_cast<size_t>(seconds * eng::kAudioRate);
        double sum = 0.0;
        for (size_t i = from; i < from + n && i < recorder->samples.size(); ++i)
            sum += static_cast<double>(recorder->samples[i]) * recorder->samples[i];
        return sum / static_cast<double>(n);
    }
    // The energy of the 0.3 s after the last frame of `lines` over that of the 0.3 s before them.
    double Rise(const std::string& lines) {
        const size_t before = Now();
        Do(lines);
        const size_t after = Now() - static_cast<size_t>(eng::kAudioRate / 60); // the gesture's last frame
        Do("run 0.35");
        return Energy(after, 0.3) / Energy(before - static_cast<size_t>(0.3 * eng::kAudioRate), 0.3);
    }

    Recorder* recorder = nullptr;
};

TEST_F(SoundSim, ABuyAMergeAndAnUpgradeEachClearlyRaiseTheSound) {
    Do("money 100000\nrun 0.4");
    EXPECT_GT(Rise("buy"), 3.0) << "buy";
    Do("run 0.5");
    Place(3, PartType::ZhiJia, 1);
    Place(4, PartType::ZhiJia, 1);
    Do("run 0.5");
    EXPECT_GT(Rise("drag 3 4"), 3.0) << "merge";
    Do("run 0.5");
    EXPECT_GT(Rise("drag 4 lawn"), 3.0) << "upgrade";
}

TEST_F(SoundSim, WithSoundOffEverySampleIsZero) {
    StartWith([](eng::SettingsStore& s) { s.SetInt("Sound", 0); });
    Place(3, PartType::ZhiJia, 1);
    Place(4, PartType::ZhiJia, 1);
    Do("money 100000\nrun 2\nbuy\ntap\ndrag 3 4\nrun 0.5\ndrag 4 lawn\nrun 3");
    ASSERT_GT(recorder->samples.size(), static_cast<size_t>(5 * eng::kAudioRate));
    for (std::int16_t v : recorder->samples)
        ASSERT_EQ(v, 0);
    EXPECT_EQ(State()["sound"], false);
}

TEST_F(SoundSim, TheBusiestMinuteOfALevelFourMowerNeverClips) {
    StartWith([](eng::SettingsStore& s) {
        for (const char* key : {"daopian", "zhijia", "lunzi", "tuijinqi", "yinqing"})
            s.SetInt(key, 4);
    });
    ASSERT_EQ(game::DataManager::Instance()->daoPianLv.value(), 4);
    Do("money 100000000");
    // Taps, buys, merges, refusals and the trashcan on top of every blade earning.
    for (int half = 0; half < 120; ++half) {
        Do("tap\ntap");
        if (State()["workshopShown"] == true) { // hidden while a boost runs
            Place(10, PartType::DaoPian, 2);
            Place(11, PartType::DaoPian, 2);
            Do("buy\ndrag 10 11\ntap\ndrag 11 lawn\ndrag 0 trash\ntap");
        }
        if (half % 16 == 0) Do("level LunTai 3\nlevel LunTai 4"); // a boost now and then
        Do("run 0.4");
    }
    ASSERT_GE(recorder->samples.size(), static_cast<size_t>(60 * eng::kAudioRate));
    std::int16_t peak = 0;
    for (std::int16_t v : recorder->samples)
        peak = std::max<std::int16_t>(peak, static_cast<std::int16_t>(std::abs(v)));
    EXPECT_LT(peak, 32767) << "no sample at full scale";
    EXPECT_GT(peak, 8000) << "and clearly audible";
}

TEST_F(SoundSim, VibrationRequestsFollowTheHapticSwitch) {
    struct Case {
        std::optional<int> haptic;
        int expected;
    };
    // A buy, a merge, an upgrade and two refused drops (a part not above the mower's level).
    for (const Case c : {Case{std::nullopt, 0}, Case{0, 0}, Case{1, 5}}) {
        StartWith([&](eng::SettingsStore& s) {
            if (c.haptic) s.SetInt("Haptic", *c.haptic);
        });
        Place(3, PartType::ZhiJia, 1);
        Place(4, PartType::ZhiJia, 1);
        Place(5, PartType::ZhiJia, 1);
        Do("money 100000\nbuy\ndrag 3 4\nrun 0.1");
        Do("drag 4 lawn\nrun 0.1");
        Do("drag 5 lawn\nrun 0.1");
        Do("run 1\ndrag 5 lawn\nrun 0.1");
        EXPECT_EQ(State()["haptics"], c.expected) << c.haptic.value_or(99);
    }
}

TEST(SimAudioFile, TheMixGoesToAWavFileAsLongAsTheRun) {
    const auto wav =
        std::filesystem::temp_directory_path() / ("mowforge-sim-" + std::to_string(::getpid()) + ".wav");
    {
        mf::test::TestGame testGame;
        game::SessionOptions options = testGame.Options();
        options.seed = 1; // the simulator's own default, as this run always had
        testGame.StartSession(options);
        testGame.sim->session().engine().audio().SetDevice(std::make_unique<eng::WavFileDevice>(wav));
        testGame.sim->Run(2.0);
    }
    const std::vector<std::int16_t> samples = eng::ReadWav(wav);
    EXPECT_EQ(samples.size(), static_cast<size_t>(2 * eng::kAudioRate));
    EXPECT_GT(*std::max_element(samples.begin(), samples.end()), 500) << "the engine hums";
    std::filesystem::remove(wav);
}

} // namespace
} // namespace sim::test
