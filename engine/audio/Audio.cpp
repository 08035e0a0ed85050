/*
 * Turns calls that name a sound into voice requests for the one current back end. PlayUi, PlayAt
 * and PlayWorld look the name up in the bank, settle group, level and pan, then go through Start,
 * which applies the effects level, the world pause and the cap before the device is asked.
 * LoadBank or Define must have filled the bank first; an unknown name just yields voice 0. The
 * module's LateUpdate drives Update, which derives the world pause from the time scale and then
 * steps the back end.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/NullAudio.h"
#include "engine/core/Engine.h"
#include "engine/util/Log.h"

namespace engine {

namespace {
std::unique_ptr<Audio>& Current() {
    static std::unique_ptr<Audio> current;
    return current;
}

class AudioModule : public EngineModule {
public:
    explicit AudioModule(Engine& e) : engine_(e) {}
    // Asks Get anew on each call, so a layer swapped by Install is picked up without touching the
    // module.
    void LateUpdate() override { Audio::Get().Update(engine_.time.unscaledDeltaTime, engine_.time.timeScale); }

private:
    Engine& engine_;
};

}  // namespace

Audio& Audio::Get() {
    auto& c = Current();
    // Also reached after Shutdown: late callers get a fresh silent layer with an empty bank, not a
    // null reference.
    if (!c) c = std::make_unique<Audio>(std::make_unique<NullAudio>());
    return *c;
}

// The new layer starts with an empty bank and default levels, and references from an earlier Get
// no longer hold.
Audio& Audio::Install(std::unique_ptr<AudioBackend> backend) {
    Current().reset();  // the old device closes before the new one opens
    Current() = std::make_unique<Audio>(std::move(backend));
    return *Current();
}

void Audio::Shutdown() { Current().reset(); }

Audio::Audio(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    // Keeps backend_ non-null, so the other methods use it unchecked.
    if (!backend_) backend_ = std::make_unique<NullAudio>();
}

Audio::~Audio() = default;

void Audio::InstallModule(Engine& engine) { engine.AddModule(std::make_unique<AudioModule>(engine)); }

// Skipped rows still give true; their names, or the whole row when no usable name was read, end up
// in missing_ for Snapshot.
bool Audio::LoadBank(const nlohmann::json& bank, const std::string& root) {
    if (!bank.is_object() || !bank.contains("sounds") || !bank["sounds"].is_array()) {
        Log::Error("audio: the sound bank has no \"sounds\" list; the game stays silent");
        return false;
    }
    auto path = [&](const std::string& file) { return (std::filesystem::path(root) / file).string(); };
    for (const auto& row : bank["sounds"]) {
        SoundDef d;
        // at() throws on a missing key and value() on one of the wrong type, so a single bad field
        // drops this row and the loop goes on.
        try {
            d.name = row.at("name").get<std::string>();
            d.file = row.at("file").get<std::string>();
            d.group = row.value("group", std::string("world")) == "interface" ? SoundGroup::Interface : SoundGroup::World;
            d.volume = Clamp01(row.value("volume", 1.0f));
            d.maxInstances = std::max(1, row.value("maxInstances", 3));
            // A range of at least 3 keeps the divisor in Place at 1 or more.
            d.range = std::max(kNearDistance + 1, row.value("range", 24.0f));
            d.loop = row.value("loop", false);
        } catch (const std::exception& e) {
            Log::Error("audio: a sound bank row is unusable ({}): {}", e.what(), row.dump());
            missing_.push_back(row.dump());
            continue;
        }
        // Tested before loading, so a second row cannot replace the file the back end already
        // holds under this name.
        if (sounds_.count(d.name)) {
            Log::Error("audio: sound '{}' is listed twice; the first row is used", d.name);
            continue;
        }
        if (!backend_->LoadSound(d.name, path(d.file))) {
            Log::Error("audio: cannot load sound '{}' from {}", d.name, path(d.file));
            missing_.push_back(d.name);
            continue;
        }
        sounds_[d.name] = d;
    }
    // A bank without "music" is fine and loads no tracks. Fields are checked by type here: a
    // volume that is not a number leaves the track at 1.
    for (const auto& row : bank.value("music", nlohmann::json::array())) {
        std::string name, file;
        float volume = 1;
        if (row.is_object()) {
            if (row.contains("name") && row["name"].is_string()) name = row["name"].get<std::string>();
            if (row.contains("file") && row["file"].is_string()) file = row["file"].get<std::string>();
            if (row.contains("volume") && row["volume"].is_number()) volume = Clamp01(row["volume"].get<float>());
        }
        if (name.empty() || file.empty() || !backend_->LoadMusic(name, path(file))) {
            Log::Error("audio: cannot load music '{}' from {}", name, path(file));
            missing_.push_back(name.empty() ? row.dump() : name);
            continue;
        }
        musicTracks_.emplace(name, volume);
    }
    return true;
}

// Stores the values as given, without LoadBank's clamps, so the range must be above kNearDistance
// for Place. The back end must know the name by its own means, or its Play returns 0.
void Audio::Define(const SoundDef& def) { sounds_[def.name] = def; }

const SoundDef* Audio::Find(const std::string& name) const {
    auto it = sounds_.find(name);
    return it == sounds_.end() ? nullptr : &it->second;
}

void Audio::Place(const SoundDef& def, Vec2 p, float* volume, float* pan) const {
    float dx = p.x - listener_.x, dy = p.y - listener_.y;
    float d = std::sqrt(dx * dx + dy * dy);
    // With range 24, a sound 13 units away gives (24 - 13) / 22 = 0.5, squared 0.25 of its level.
    // Closer than 2 units the quotient passes 1 and is clamped. Pan uses dx alone: 6 units to the
    // right is 0.5, straight above is centred.
    float f = Clamp01((def.range - d) / (def.range - kNearDistance));
    *volume = def.volume * f * f;
    *pan = std::clamp(dx / kPanDistance, -1.0f, 1.0f);
}

int Audio::Start(const SoundDef& def, VoiceRequest r) {
    SoundStats& st = stats_[def.name];
    r.sound = def.name;
    r.loop = def.loop;
    r.volume *= effects_;
    // A refused sound is not queued: a loop asked for during the pause has to be asked for again
    // afterwards.
    if (r.group == SoundGroup::World && worldPaused_) {
        ++st.refusedPaused;
        return 0;
    }
    auto& live = voices_[def.name];
    // The back end does not report voices that ended, so they are dropped here before counting.
    // Without this a sound would stay refused for good after maxInstances plays.
    std::erase_if(live, [this](int v) { return !backend_->IsPlaying(v); });
    if (int(live.size()) >= def.maxInstances) {
        ++st.refusedCap;
        return 0;
    }
    int v = backend_->Play(r);
    // A refusal by the device leaves the counters alone; only a real voice counts as played.
    if (v <= 0) return 0;
    live.push_back(v);
    ++st.played;
    return v;
}

int Audio::PlayUi(const std::string& name) {
    const SoundDef* d = Find(name);
    if (!d) return 0;
    VoiceRequest r;
    // The method called sets the group, so this sound goes on through a world pause whatever its
    // bank row says.
    r.group = SoundGroup::Interface;
    r.volume = d->volume;
    return Start(*d, r);
}

int Audio::PlayAt(const std::string& name, Vec2 position) {
    const SoundDef* d = Find(name);
    if (!d) return 0;
    float volume, pan;
    Place(*d, position, &volume, &pan);
    // At level 1 and range 24 this refuses from about 23.3 units on, and quieter sounds sooner.
    // The effects level is not in the product yet, so turning effects down never counts as too
    // far.
    if (volume <= 0.001f) {
        ++stats_[name].refusedFar;
        return 0;
    }
    VoiceRequest r;
    r.group = SoundGroup::World;
    r.volume = volume;
    r.pan = pan;
    r.positioned = true;
    r.at = position;
    r.distance = Vec2::Distance(position, listener_);
    return Start(*d, r);
}

int Audio::PlayWorld(const std::string& name) {
    const SoundDef* d = Find(name);
    if (!d) return 0;
    VoiceRequest r;
    r.group = SoundGroup::World;
    r.volume = d->volume;
    return Start(*d, r);
}

void Audio::Stop(int voice) {
    // Voice 0 is ignored, so the result of a refused play can be passed straight in.
    if (voice > 0) backend_->Stop(voice);
}

bool Audio::IsPlaying(int voice) const { return voice > 0 && backend_->IsPlaying(voice); }

// Affects later PlayAt calls only; voices already started keep the volume and pan they were given.
void Audio::SetListener(Vec2 position) { listener_ = position; }

void Audio::SetWorldPaused(bool paused) {
    // Update calls this every frame, so the back end hears changes only. For the same reason a
    // pause set by hand lasts until the next Update.
    if (paused == worldPaused_) return;
    worldPaused_ = paused;
    backend_->PauseGroup(SoundGroup::World, paused);
}

void Audio::SetMuted(bool muted) {
    if (muted == muted_) return;
    muted_ = muted;
    // master_ is left untouched, so unmuting restores the level, including one set while muted.
    backend_->SetMasterVolume(muted ? 0.0f : master_);
}

void Audio::SetMasterVolume(float volume) {
    master_ = Clamp01(volume);
    if (!muted_) backend_->SetMasterVolume(master_);
}

void Audio::SetMusicVolume(float volume) {
    musicLevel_ = Clamp01(volume);
    ApplyMusicLevel();
}

void Audio::SetEffectsVolume(float volume) { effects_ = Clamp01(volume); }

void Audio::ApplyMusicLevel() {
    // A track at 0.5 with the player's level at 0.8 plays at 0.4. An empty or unknown name sends
    // nothing.
    if (auto it = musicTracks_.find(music_); it != musicTracks_.end()) backend_->SetMusicVolume(it->second * musicLevel_);
}

void Audio::PlayMusic(const std::string& name, float fadeSeconds) {
    // Asking for the current track again neither restarts it nor changes its fade.
    if (name == music_) return;
    music_ = name;
    backend_->PlayMusic(name, fadeSeconds);
    // After the request: a track still fading out keeps its level, the new one starts at its own.
    ApplyMusicLevel();
}

void Audio::Update(float unscaledDt, float timeScale) {
    // The pause is settled before the step, so voices do not run on in a frame whose clock stands.
    SetWorldPaused(timeScale <= 0.0f);
    backend_->Update(unscaledDt);
}

nlohmann::json Audio::Snapshot() const {
    nlohmann::json j{{"backend", backend_->Name()},   {"listener", {{"x", listener_.x}, {"y", listener_.y}}},
                     {"worldPaused", worldPaused_},  {"muted", muted_},
                     {"music", music_},              {"soundsLoaded", sounds_.size()},
                     {"musicLoaded", musicTracks_.size()}, {"missing", missing_},
                     {"volumes", {{"master", master_}, {"music", musicLevel_}, {"effects", effects_}}}};
    nlohmann::json st = nlohmann::json::object();
    for (const auto& [name, s] : stats_)
        st[name] = {{"played", s.played}, {"refusedCap", s.refusedCap}, {"refusedPaused", s.refusedPaused},
                    {"refusedFar", s.refusedFar}};
    j["stats"] = st;
    if (auto* null = dynamic_cast<const NullAudio*>(backend_.get())) {
        // The most recent requests, oldest first, as the headless back end recorded them.
        constexpr size_t kShown = 400;
        const auto& plays = null->plays();
        nlohmann::json list = nlohmann::json::array();
        // Compared before subtracting because size_t would wrap: 1000 plays start at index 600, 10
        // plays at 0.
        for (size_t i = plays.size() > kShown ? plays.size() - kShown : 0; i < plays.size(); ++i) {
            const auto& p = plays[i];
            auto r3 = [](float v) { return std::round(v * 1000) / 1000; };
            nlohmann::json e{{"sound", p.request.sound}, {"group", SoundGroupName(p.request.group)},
                             {"volume", r3(p.request.volume)}, {"pan", r3(p.request.pan)},
                             {"loop", p.request.loop}, {"time", std::round(p.at * 1000) / 1000}};
            if (p.request.positioned) {
                e["x"] = r3(p.request.at.x);
                e["y"] = r3(p.request.at.y);
                e["distance"] = r3(p.request.distance);
            }
            list.push_back(e);
        }
        j["requests"] = list;
        // The full count, which can exceed the length of the list above.
        j["requestCount"] = plays.size();
        j["playing"] = null->playingCount();
        j["musicRequests"] = null->musicRequests();
        j["masterVolume"] = null->masterVolume();
    }
    return j;
}

}  // namespace engine
