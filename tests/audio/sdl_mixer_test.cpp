// The device back end on a machine without a sound device: it falls back to SDL's dummy driver and
// plays silently, with the same voices, cap-relevant answers and music as on a real card.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/audio/SdlMixerAudio.h"
#include "engine/audio/Wav.h"

namespace {

TEST(SdlMixerAudio, WithoutADeviceItPlaysSilentlyOnTheDummyDriver) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    std::string saved = before ? before : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-device", 1);
    auto dir = std::filesystem::temp_directory_path() / ("bw_mixer_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::WavData wav;
    wav.samples.assign(22050, 0);  // one second of silence
    ASSERT_TRUE(engine::WriteWav((dir / "tone.wav").string(), wav));
    {
        std::string why;
        auto mixer = engine::SdlMixerAudio::Open(&why);
        ASSERT_NE(mixer, nullptr) << why;
        EXPECT_EQ(mixer->driver(), "dummy");
        ASSERT_TRUE(mixer->LoadSound("tone", (dir / "tone.wav").string()));
        EXPECT_FALSE(mixer->LoadSound("none", (dir / "none.wav").string()));
        engine::VoiceRequest r;
        r.sound = "tone";
        r.group = engine::SoundGroup::World;
        r.volume = 0.5f;
        r.pan = -1;
        int voice = mixer->Play(r);
        ASSERT_GT(voice, 0);
        EXPECT_TRUE(mixer->IsPlaying(voice));
        mixer->PauseGroup(engine::SoundGroup::World, true);
        EXPECT_TRUE(mixer->IsPlaying(voice)) << "a paused voice is still there";
        mixer->PauseGroup(engine::SoundGroup::World, false);
        mixer->Stop(voice);
        EXPECT_FALSE(mixer->IsPlaying(voice));
        r.sound = "none";
        EXPECT_EQ(mixer->Play(r), 0);
        EXPECT_TRUE(mixer->LoadMusic("tune", (dir / "tone.wav").string()));
        mixer->PlayMusic("tune", 0.1f);
        mixer->SetMasterVolume(0);
        mixer->Update(0.016f);
    }  // the device closes
    std::filesystem::remove_all(dir);
    if (saved.empty()) ::unsetenv("SDL_AUDIODRIVER");
    else ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
}

}  // namespace
