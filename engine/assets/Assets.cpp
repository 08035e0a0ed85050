/*
 * Finds asset files under one root folder by base name and reads them on demand into caches for
 * texts, data and templates. The constructor scans the folder into index_; an immediate load looks
 * in its cache first, and otherwise goes through PathOf and ReadText, parses what it got and
 * stores it. Fail logs and records a failed load, and the caller gets none. The async calls only
 * queue a closure around the same immediate load, so nothing is read or delivered for them until
 * Pump runs.
 */
#include "engine/assets/Assets.h"

#include <fstream>
#include <sstream>

#include "engine/assets/ObjectTemplate.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/util/NewestAlive.h"

namespace engine {

namespace fs = std::filesystem;

Assets* Assets::current_ = nullptr;


namespace {
// A function-local static is constructed on first use, so readers registered by static
// initialisers in other files find a ready map whatever order those files start in.
std::map<std::string, Assets::TemplateReader>& TemplateReaders() {
    static std::map<std::string, Assets::TemplateReader> readers;
    return readers;
}
}  // namespace

void Assets::RegisterTemplateReader(const std::string& extension, TemplateReader reader) {
    TemplateReaders()[extension] = std::move(reader);
}

// A non-empty BW_ASSETS is taken as it stands, without checking that the folder exists. Otherwise
// a program at /opt/game/bin/run tries /opt/game/bin/assets, then /opt/game/assets, and takes the
// first that holds a templates folder.
fs::path Assets::DefaultRoot() {
    if (const char* env = std::getenv("BW_ASSETS"); env && *env) return env;
    std::error_code ec;
    // Next to the program first (an installed game), then the source tree (a developer build).
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (fs::path p : {exe.parent_path() / "assets", exe.parent_path().parent_path() / "assets"})
            if (fs::is_directory(p / "templates", ec)) return p;
    }
    return fs::path(BW_SOURCE_DIR) / "assets";
}

Assets::Assets(fs::path root) : root_(std::move(root)) {
    NewestAlive<Assets>::Add(this);
    current_ = this;
    Reindex();
}

Assets::~Assets() {
    Assets* newest = NewestAlive<Assets>::Remove(this);
    if (current_ == this) current_ = newest;
}

// Only the index is rebuilt. Texts, data and templates already cached keep answering with their
// old content until Release drops them.
void Assets::Reindex() {
    index_.clear();
    // Order matters where folders share a kind, because the first file to claim a key keeps it:
    // tables/a.txt wins over text/a.txt. Different kinds have separate tables, so data/a.json and
    // templates/a.json do not clash.
    const std::pair<AssetKind, const char*> folders[] = {
        {AssetKind::Text, "tables"}, {AssetKind::Text, "text"},     {AssetKind::Data, "data"},
        {AssetKind::Template, "templates"}, {AssetKind::Template, "maps"}, {AssetKind::Image, "art"}};
    std::error_code ec;
    for (auto& [kind, folder] : folders) {
        fs::path dir = root_ / folder;
        if (!fs::is_directory(dir, ec)) continue;
        for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (!it->is_regular_file()) continue;
            const fs::path& p = it->path();
            std::string ext = p.extension().string();
            bool wanted = kind == AssetKind::Image ? ext == ".png" : (ext == ".json" || ext == ".txt" || ext == ".map");
            if (!wanted) continue;
            // Subfolders are not part of the key, and only the last extension is cut off:
            // maps/x/cave.v2.map becomes cave.v2.
            std::string key = p.stem().string();
            auto& table = index_[kind];
            if (auto found = table.find(key); found != table.end()) {
                Log::Error("资源键重复: {} ({} / {}), 使用第一个", key, found->second.string(), p.string());
                continue;
            }
            table[key] = p;
        }
    }
}

// Templates and texts added in code have no file, so their caches are asked before the index.
bool Assets::Exists(AssetKind kind, const std::string& key) const {
    if (kind == AssetKind::Template && templates_.count(key)) return true;
    if (kind == AssetKind::Text && texts_.count(key)) return true;
    auto it = index_.find(kind);
    return it != index_.end() && it->second.count(key);
}

fs::path Assets::PathOf(AssetKind kind, const std::string& key) const {
    auto it = index_.find(kind);
    if (it == index_.end()) return {};
    auto f = it->second.find(key);
    return f == it->second.end() ? fs::path{} : f->second;
}

std::vector<std::string> Assets::Keys(AssetKind kind) const {
    std::vector<std::string> out;
    if (auto it = index_.find(kind); it != index_.end())
        for (auto& [k, _] : it->second) out.push_back(k);
    return out;
}

// The time is that of the latest Pump, or 0 before the first. Failed loads are not cached, so each
// retry of a bad key adds another entry.
void Assets::Fail(const std::string& key, const std::string& reason) {
    Log::Error("资源加载失败: {} ({})", key, reason);
    failures_.push_back({key, reason, now_});
}

std::shared_ptr<const std::string> Assets::ReadText(AssetKind kind, const std::string& key, std::string* error) {
    fs::path p = PathOf(kind, key);
    if (p.empty()) {
        *error = "no such asset";
        return nullptr;
    }
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        *error = "cannot open " + p.string();
        return nullptr;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    // An empty file gives a pointer to an empty string, not none, so callers can tell it from a
    // failed read.
    return std::make_shared<const std::string>(ss.str());
}

std::shared_ptr<const std::string> Assets::LoadTextNow(const std::string& key) {
    if (auto it = texts_.find(key); it != texts_.end()) return it->second;
    std::string err;
    auto text = ReadText(AssetKind::Text, key, &err);
    if (!text) {
        Fail(key, err);
        return nullptr;
    }
    texts_[key] = text;
    return text;
}

std::shared_ptr<const nlohmann::json> Assets::LoadDataNow(const std::string& key) {
    if (auto it = data_.find(key); it != data_.end()) return it->second;
    std::string err;
    auto text = ReadText(AssetKind::Data, key, &err);
    if (!text) {
        Fail(key, err);
        return nullptr;
    }
    auto j = ParseJson(*text, "data asset " + key);
    if (!j) {
        Fail(key, "not valid JSON");
        return nullptr;
    }
    auto ptr = std::make_shared<const nlohmann::json>(std::move(*j));
    data_[key] = ptr;
    return ptr;
}

std::shared_ptr<const ObjectTemplate> Assets::LoadTemplateNow(const std::string& key) {
    if (auto it = templates_.find(key); it != templates_.end()) return it->second;
    std::string err;
    fs::path p = PathOf(AssetKind::Template, key);
    auto text = ReadText(AssetKind::Template, key, &err);
    if (!text) {
        Fail(key, err);
        return nullptr;
    }
    if (auto reader = TemplateReaders().find(p.extension().string()); reader != TemplateReaders().end()) {
        auto read = reader->second(key, *text, &err);
        if (!read) {
            Fail(key, err);
            return nullptr;
        }
        templates_[key] = read;
        return read;
    }
    auto j = ParseJson(*text, "template " + key);
    if (!j) {
        Fail(key, "not valid JSON");
        return nullptr;
    }
    auto t = ObjectTemplate::Parse(key, std::move(*j), &err);
    if (!t) {
        Fail(key, err);
        return nullptr;
    }
    templates_[key] = t;
    return t;
}

// Goes straight into the cache, which loads look at first, so it stands in front of a file with
// the same key until Release.
void Assets::AddTemplate(const std::string& key, std::shared_ptr<const ObjectTemplate> t) { templates_[key] = std::move(t); }
void Assets::AddText(const std::string& key, std::string text) {
    texts_[key] = std::make_shared<const std::string>(std::move(text));
}

void Assets::LoadTextAsync(const std::string& key, TextFn done) {
    queue_.push_back({[this, key, done = std::move(done)] { done(LoadTextNow(key)); }, key});
}
void Assets::LoadDataAsync(const std::string& key, JsonFn done) {
    queue_.push_back({[this, key, done = std::move(done)] { done(LoadDataNow(key)); }, key});
}
void Assets::LoadTemplateAsync(const std::string& key, TemplateFn done) {
    queue_.push_back({[this, key, done = std::move(done)] { done(LoadTemplateNow(key)); }, key});
}

// Drops only the cache's share, under all three kinds. Whoever still holds the pointer keeps its
// content, and the next load goes back to the file.
void Assets::Release(const std::string& key) {
    texts_.erase(key);
    data_.erase(key);
    templates_.erase(key);
}

void Assets::Pump(double unscaledTime) {
    now_ = unscaledTime;
    if (queue_.empty()) return;
    // The batch is taken out first because a completion may request more loads. Those land in
    // queue_ for the next Pump instead of growing the vector being walked.
    auto batch = std::move(queue_);
    queue_.clear();
    for (auto& r : batch) {
        if (held_.count(r.key)) {
            queue_.push_back(std::move(r));  // never delivered while held
            continue;
        }
        r.deliver();
    }
}

}  // namespace engine
