// Writes an overview picture of every level layout: the game boots headless, starts the level, and
// the camera is moved to frame the whole layout (8 pixels per block) with the interface hidden.
//   levelshots [--out DIR] [--scale PIXELS_PER_BLOCK] [LEVEL...]
//   levelshots --thumbs [LEVEL...]   the level map's pictures: assets/art/levels/levelthumb_NN.png,
//                                    4 pixels per block (run it after artgen; artgen keeps that folder)
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/HeadlessScreen.h"
#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "world/MapLoader.h"

namespace {

struct Bounds {
    float left = 0, right = 0, bottom = 0, top = 0;
};

// The extent of the layout's cells, from the loader's own tree.
Bounds LayoutBounds(const std::string& key) {
    engine::Assets assets;
    std::ifstream in(assets.PathOf(engine::AssetKind::Template, key));
    std::stringstream text;
    text << in.rdbuf();
    Bounds b;
    auto parsed = MapLoader::Parse(key, text.str());
    for (const auto& c : parsed.tree["children"]) {
        float x = c["position"][0].get<float>(), y = c["position"][1].get<float>();
        b.left = std::min(b.left, x), b.right = std::max(b.right, x);
        b.bottom = std::min(b.bottom, y), b.top = std::max(b.top, y);
    }
    b.left -= 0.5f, b.right += 0.5f, b.bottom -= 0.5f, b.top += 2.5f;  // room for the sky above
    return b;
}

void HideInterface(engine::GameObject* node) {
    for (const auto& child : node->children()) {
        if (child->GetComponent<engine::Canvas>()) child->SetActive(false);
        else HideInterface(child.get());
    }
}

bool Shoot(int level, const std::filesystem::path& out, int scale, bool thumb) {
    std::string key = "Map_" + std::to_string((level - 1) % 50);
    Bounds b = LayoutBounds(key);
    // The same draws every run (clouds, creatures), so the pictures change only with the layouts.
    engine::RandomScope seeded(std::make_unique<engine::MersenneRandom>(static_cast<std::uint32_t>(level)));
    AppOptions opts;
    opts.headless = true;
    opts.quiet = true;
    auto scratch = std::filesystem::temp_directory_path() / ("levelshots_" + std::to_string(level));
    std::filesystem::create_directories(scratch);
    opts.dataDir = scratch.string();
    opts.settingsFile = (scratch / "none.json").string();
    opts.width = static_cast<int>((b.right - b.left) * static_cast<float>(scale));
    opts.height = static_cast<int>((b.top - b.bottom) * static_cast<float>(scale));
    opts.start = "level";
    opts.startLevel = level;
    GameApp app(opts);
    std::string error;
    if (!app.Boot(&error)) {
        std::fprintf(stderr, "level %d: %s\n", level, error.c_str());
        return false;
    }
    engine::Screen::Set(opts.width, opts.height);
    HeadlessScreen screen;
    // Start-up, the level set-up, and a moment for creatures to settle on the ground.
    for (int i = 0; i < 90; ++i) app.engine().Step(1.0f / 60.0f);
    engine::Camera* cam = engine::Camera::main();
    if (!cam) {
        std::fprintf(stderr, "level %d: no camera\n", level);
        return false;
    }
    cam->orthographicSize = (b.top - b.bottom) / 2;
    cam->gameObject()->SetPosition({(b.left + b.right) / 2, (b.top + b.bottom) / 2, cam->gameObject()->position().z});
    if (auto* scene = engine::Scene::Current()) HideInterface(scene->root());
    char thumbName[32];
    std::snprintf(thumbName, sizeof thumbName, "levelthumb_%02d.png", level);
    std::filesystem::path file = out / (thumb ? std::string(thumbName) : key + ".png");
    bool ok = screen.Capture(file.string());
    app.NotifyQuit();
    std::filesystem::remove_all(scratch);
    if (ok) std::printf("%s\n", file.string().c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out = "levelshots";
    int scale = 8;
    bool thumbs = false;
    std::vector<int> levels;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) out = argv[++i];
        else if (a == "--scale" && i + 1 < argc) scale = std::max(1, std::atoi(argv[++i]));
        else if (a == "--thumbs") {
            thumbs = true;
            out = std::filesystem::path(BW_SOURCE_DIR) / "assets/art/levels";
            scale = 4;
        }
        else if (int n = std::atoi(a.c_str()); n >= 1) levels.push_back(n);
        else {
            std::fprintf(stderr, "usage: levelshots [--thumbs] [--out DIR] [--scale PIXELS_PER_BLOCK] [LEVEL...]\n");
            return 2;
        }
    }
    if (levels.empty())
        for (int n = 1; n <= 50; ++n) levels.push_back(n);
    std::filesystem::create_directories(out);
    int failed = 0;
    for (int n : levels) failed += !Shoot(n, out, scale, thumbs);
    return failed == 0 ? 0 : 1;
}
