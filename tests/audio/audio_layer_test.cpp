// The sound layer on its recording back end: where a world sound is heard from, the cap on copies,
// the game clock's pause of world sounds only, the mute of an advertisement, and a bank that is
// partly or wholly unreadable.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudio.h"
#include "engine/audio/Wav.h"

namespace {

using engine::Audio;
using engine::NullAudio;
using engine::SoundDef;
using engine::SoundGroup;

class AudioLayer : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<NullAudio>();
        null = backend.get();
        audio = std::make_unique<Audio>(std::move(backend));
        for (const char* name : {"crack", "click", "hiss"}) null->DefineSound(name, 0.5);
        audio->Define(SoundDef{"crack", "", SoundGroup::World, 1.0f, 3, 24.0f, false});
        audio->Define(SoundDef{"click", "", SoundGroup::Interface, 0.5f, 2, 24.0f, false});
        audio->Define(SoundDef{"hiss", "", SoundGroup::World, 1.0f, 4, 24.0f, true});
    }
    const engine::VoiceRequest& Last() const { return null->plays().back().request; }

    NullAudio* null = nullptr;
    std::unique_ptr<Audio> audio;
};

TEST_F(AudioLayer, AWorldSoundIsPannedToItsSideAndFadesWithDistance) {
    audio->SetListener({10, 5});
    struct Case {
        engine::Vec2 at;
        float volume, pan;
    } cases[] = {
        {{10, 5}, 1.0f, 0.0f},     // at the listener: full and centred
        {{12, 5}, 1.0f, 2 / 12.f}, // within the near distance, a little to the right
        {{4, 5}, 0.669f, -0.5f},   // six to the left
        {{30, 5}, 0.033f, 1.0f},   // twenty to the right: faint, all in the right ear
        {{10, 25}, 0.033f, 0.0f},  // twenty above: as faint, centred
    };
    for (const Case& c : cases) {
        ASSERT_GT(audio->PlayAt("crack", c.at), 0) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(Last().volume, c.volume, 0.002f) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(Last().pan, c.pan, 0.002f) << c.at.x << "," << c.at.y;
        EXPECT_EQ(Last().group, SoundGroup::World);
        null->Update(1.0f);  // let it end, so the cap stays out of the way
    }
    // Beyond its range a sound is not started at all, and the count says why.
    EXPECT_EQ(audio->PlayAt("crack", {40, 5}), 0);
    EXPECT_EQ(audio->stats().at("crack").refusedFar, 1);
    EXPECT_EQ(audio->stats().at("crack").played, 5);
}

TEST_F(AudioLayer, CopiesOfOneSoundAreCappedUntilOneEnds) {
    for (int i = 0; i < 3; ++i) EXPECT_GT(audio->PlayAt("crack", {0, 0}), 0);
    EXPECT_EQ(audio->PlayAt("crack", {0, 0}), 0) << "a fourth copy at once";
    EXPECT_GT(audio->PlayUi("click"), 0) << "another sound is not held back by the cap";
    null->Update(0.6f);  // the three copies have played out
    EXPECT_GT(audio->PlayAt("crack", {0, 0}), 0);
    EXPECT_EQ(audio->stats().at("crack").refusedCap, 1);
    // A stopped loop gives its place back at once.
    std::vector<int> loops;
    for (int i = 0; i < 4; ++i) loops.push_back(audio->PlayAt("hiss", {0, 0}));
    EXPECT_EQ(audio->PlayAt("hiss", {0, 0}), 0);
    audio->Stop(loops[0]);
    EXPECT_GT(audio->PlayAt("hiss", {0, 0}), 0);
}

TEST_F(AudioLayer, TheStoppedGameClockHoldsWorldSoundsButNotTheInterface) {
    int crack = audio->PlayAt("crack", {0, 0});
    audio->Update(0.1f, 0.0f);  // the pause window set the time scale to 0
    EXPECT_TRUE(audio->worldPaused());
    EXPECT_TRUE(null->groupPaused(SoundGroup::World));
    EXPECT_FALSE(null->groupPaused(SoundGroup::Interface));
    EXPECT_EQ(audio->PlayAt("crack", {0, 0}), 0) << "no new world sound while the clock stands";
    EXPECT_EQ(audio->PlayWorld("hiss"), 0);
    EXPECT_GT(audio->PlayUi("click"), 0) << "the pause window's buttons still click";
    audio->Update(5.0f, 0.0f);
    EXPECT_TRUE(audio->IsPlaying(crack)) << "a paused sound waits, it does not run out";
    audio->Update(0.1f, 1.0f);
    EXPECT_FALSE(audio->worldPaused());
    audio->Update(0.5f, 1.0f);
    EXPECT_FALSE(audio->IsPlaying(crack)) << "and plays on once the clock runs again";
    EXPECT_GT(audio->PlayAt("crack", {0, 0}), 0);
    EXPECT_EQ(audio->stats().at("crack").refusedPaused, 1);
}

TEST_F(AudioLayer, AnAdvertisementMutesEverythingUntilItCloses) {
    audio->SetMuted(true);
    EXPECT_EQ(null->masterVolume(), 0.0f);
    audio->SetMuted(false);
    EXPECT_EQ(null->masterVolume(), 1.0f);
    EXPECT_EQ(audio->Snapshot()["muted"], false);
}

TEST_F(AudioLayer, MusicChangesOnlyWhenAnotherTrackIsAsked) {
    audio->PlayMusic("tune");
    audio->PlayMusic("tune");
    audio->PlayMusic("");
    EXPECT_EQ(null->musicRequests(), (std::vector<std::string>{"tune", ""}));
}

TEST(AudioBank, UnusableRowsAndFilesAreSkippedAndNamedTheRestLoads) {
    auto dir = std::filesystem::temp_directory_path() / ("bw_audio_bank_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "sound");
    engine::WavData wav;
    wav.samples.assign(2205, 0);  // a tenth of a second
    ASSERT_TRUE(engine::WriteWav((dir / "sound" / "good.wav").string(), wav));
    std::ofstream(dir / "sound" / "bad.wav") << "not a wave file";
    auto bank = nlohmann::json::parse(R"({
        "sounds": [
            {"name": "good", "file": "sound/good.wav", "group": "interface", "volume": 3, "maxInstances": 0},
            {"name": "good", "file": "sound/bad.wav"},
            {"name": "broken", "file": "sound/bad.wav"},
            {"name": "absent", "file": "sound/none.wav"},
            {"file": "sound/good.wav"}
        ],
        "music": [{"name": "tune", "file": "sound/none.ogg"}]
    })");
    Audio audio(std::make_unique<NullAudio>());
    EXPECT_TRUE(audio.LoadBank(bank, dir.string()));
    const SoundDef* good = audio.Find("good");
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->group, SoundGroup::Interface);
    EXPECT_EQ(good->volume, 1.0f) << "levels are kept within 0..1";
    EXPECT_EQ(good->maxInstances, 1) << "at least one copy may play";
    EXPECT_EQ(good->file, "sound/good.wav") << "the first of two rows of one name is used";
    EXPECT_EQ(audio.Find("broken"), nullptr);
    EXPECT_EQ(audio.Find("absent"), nullptr);
    auto snap = audio.Snapshot();
    EXPECT_EQ(snap["soundsLoaded"], 1);
    EXPECT_EQ(snap["missing"].size(), 4u) << snap["missing"].dump();
    EXPECT_EQ(audio.PlayUi("broken"), 0) << "an unknown sound is simply not played";

    EXPECT_FALSE(audio.LoadBank(nlohmann::json::parse(R"({"sound": []})"), dir.string()));
    EXPECT_FALSE(audio.LoadBank(nullptr, dir.string()));
    std::filesystem::remove_all(dir);
}

}  // namespace
