#pragma once
// Assets by key from the assets folder. Text assets (tables/, text/), data assets (data/), object
// templates (templates/, maps/) and images (art/) are indexed by file base name. Asynchronous loads
// complete on a later frame, on the main thread; a failed load answers none and is remembered so the
// loading screen can name it.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class ObjectTemplate;

enum class AssetKind { Text, Data, Template, Image };

struct AssetFailure {
    std::string key;
    std::string reason;
    double atTime = 0;  // unscaled seconds
};

class Assets {
public:
    using TextFn = std::function<void(std::shared_ptr<const std::string>)>;
    using JsonFn = std::function<void(std::shared_ptr<const nlohmann::json>)>;
    using TemplateFn = std::function<void(std::shared_ptr<const ObjectTemplate>)>;
    // Turns the text of a template file of another format into a template; none (with *error set)
    // when the text is not valid.
    using TemplateReader =
        std::function<std::shared_ptr<const ObjectTemplate>(const std::string& key, const std::string& text, std::string* error)>;
    // Template files with this extension (".map") are read by `reader` instead of as JSON. Shared by
    // every Assets instance; the game registers its readers from static initialisers.
    static void RegisterTemplateReader(const std::string& extension, TemplateReader reader);

    explicit Assets(std::filesystem::path root = DefaultRoot());
    static std::filesystem::path DefaultRoot();
    static Assets* Current() { return current_; }
    ~Assets();

    const std::filesystem::path& root() const { return root_; }
    // Rescans the folder; called by the constructor.
    void Reindex();

    void LoadTextAsync(const std::string& key, TextFn done);
    void LoadDataAsync(const std::string& key, JsonFn done);
    void LoadTemplateAsync(const std::string& key, TemplateFn done);

    // Immediate loads, for references between assets that are already being loaded.
    std::shared_ptr<const std::string> LoadTextNow(const std::string& key);
    std::shared_ptr<const nlohmann::json> LoadDataNow(const std::string& key);
    std::shared_ptr<const ObjectTemplate> LoadTemplateNow(const std::string& key);
    // Registers a template made in code (tests, generated maps) under a key.
    void AddTemplate(const std::string& key, std::shared_ptr<const ObjectTemplate> t);
    void AddText(const std::string& key, std::string text);

    void Release(const std::string& key);
    bool Exists(AssetKind kind, const std::string& key) const;
    std::filesystem::path PathOf(AssetKind kind, const std::string& key) const;
    std::vector<std::string> Keys(AssetKind kind) const;

    // Delivers the completions of loads requested before this frame.
    void Pump(double unscaledTime);
    size_t PendingCount() const { return queue_.size(); }
    const std::vector<AssetFailure>& Failures() const { return failures_; }
    // Tests: a held key is never delivered (a load that never completes).
    void HoldKey(const std::string& key) { held_[key] = true; }
    // Tests: the key is gone, as if its file had been removed.
    void HideKey(const std::string& key) {
        for (auto& [kind, files] : index_) files.erase(key);
        Release(key);
    }

private:
    struct Request {
        std::function<void()> deliver;
        std::string key;
    };
    std::shared_ptr<const std::string> ReadText(AssetKind kind, const std::string& key, std::string* error);
    void Fail(const std::string& key, const std::string& reason);

    static Assets* current_;
    std::filesystem::path root_;
    std::map<AssetKind, std::map<std::string, std::filesystem::path>> index_;
    std::map<std::string, std::shared_ptr<const std::string>> texts_;
    std::map<std::string, std::shared_ptr<const nlohmann::json>> data_;
    std::map<std::string, std::shared_ptr<const ObjectTemplate>> templates_;
    std::map<std::string, bool> held_;
    std::vector<Request> queue_;
    std::vector<AssetFailure> failures_;
    double now_ = 0;
};

}  // namespace engine
