// artgen: draws every sprite of the game pixel by pixel and writes them as PNG files.
//
//   artgen [--root DIR] [--sheets DIR]
//
// DIR of --root is the repository root (default: the source tree this tool was built from, else "."): sprites
// go to DIR/assets/art/<folder>/<name>.png and the block sprite list to DIR/assets/data/BlockAssetConfigs.json.
// --sheets DIR also writes contact sheets (every sprite scaled up, one sheet per folder) for a visual check;
// --zoom PREFIX adds zoom.png with the sprites whose names start with PREFIX, scaled eight times.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "Atlas.h"
#include "Palette.h"

namespace fs = std::filesystem;

void Atlas::add(const std::string& folder, const std::string& name, const Image& image) {
    sprites_.push_back(Sprite{folder, name, image});
}

void Atlas::addKeyed(const std::string& folder, const std::string& prefix, int key, const Image& image) {
    std::string name = prefix + "_" + std::to_string(key);
    add(folder, name, image);
    keyed_.push_back(name);
}

const Image* Atlas::find(const std::string& name) const {
    for (const auto& s : sprites_)
        if (s.name == name) return &s.image;
    return nullptr;
}

namespace {

// Lays sprites out in rows on a dark checker so transparency shows.
Image contactSheet(const std::vector<const Sprite*>& list, int scale, int maxWidth) {
    const int pad = 4;
    int x = pad, y = pad, rowH = 0, width = 0;
    std::vector<std::pair<int, int>> pos;
    for (const Sprite* s : list) {
        int w = s->image.w() * scale, h = s->image.h() * scale;
        if (x + w + pad > maxWidth && x > pad) {
            x = pad;
            y += rowH + pad;
            rowH = 0;
        }
        pos.emplace_back(x, y);
        x += w + pad;
        rowH = std::max(rowH, h);
        width = std::max(width, x);
    }
    Image sheet(std::max(width, 16), y + rowH + pad);
    for (int j = 0; j < sheet.h(); ++j)
        for (int i = 0; i < sheet.w(); ++i)
            sheet.set(i, j, ((i / 8 + j / 8) % 2) ? hex(0x50506a) : hex(0x5a5a76));
    for (size_t k = 0; k < list.size(); ++k) sheet.blit(list[k]->image.scaled(scale), pos[k].first, pos[k].second);
    return sheet;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef BW_SOURCE_DIR
    std::string root = BW_SOURCE_DIR;
#else
    std::string root = ".";
#endif
    std::string sheets, zoom;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--root" && i + 1 < argc)
            root = argv[++i];
        else if (a == "--sheets" && i + 1 < argc)
            sheets = argv[++i];
        else if (a == "--zoom" && i + 1 < argc)  // with --sheets: one big sheet of the sprites named PREFIX*
            zoom = argv[++i];
        else {
            std::fprintf(stderr, "usage: artgen [--root DIR] [--sheets DIR [--zoom PREFIX]]\n");
            return 2;
        }
    }

    Atlas atlas;
    drawBlocks(atlas);
    drawItems(atlas);
    drawCreatures(atlas);
    drawPlayer(atlas);
    drawSky(atlas);
    drawFx(atlas);
    drawUi(atlas);

    std::set<std::string> names;
    for (const auto& s : atlas.sprites())
        if (!names.insert(s.name).second) {
            std::fprintf(stderr, "artgen: sprite name %s is used twice\n", s.name.c_str());
            return 1;
        }

    fs::path art = fs::path(root) / "assets" / "art";
    std::error_code ec;
    // Drawn from scratch so renamed sprites leave nothing stale behind; the level map's pictures in
    // levels/ are made from the layouts by levelshots --thumbs and stay.
    for (const auto& entry : fs::directory_iterator(art, ec))
        if (entry.path().filename() != "levels") fs::remove_all(entry.path(), ec);
    int written = 0;
    for (const auto& s : atlas.sprites()) {
        fs::create_directories(art / s.folder);
        if (!s.image.save((art / s.folder / (s.name + ".png")).string())) return 1;
        ++written;
    }

    fs::path data = fs::path(root) / "assets" / "data";
    fs::create_directories(data);
    std::ofstream list(data / "BlockAssetConfigs.json");
    list << "{\n  \"blockSpriteList\": [\n";
    const auto& keyed = atlas.keyedNames();
    for (size_t i = 0; i < keyed.size(); ++i) list << "    \"" << keyed[i] << "\"" << (i + 1 < keyed.size() ? ",\n" : "\n");
    list << "  ]\n}\n";
    if (!list) {
        std::fprintf(stderr, "artgen: cannot write BlockAssetConfigs.json\n");
        return 1;
    }

    if (!sheets.empty()) {
        fs::create_directories(sheets);
        std::map<std::string, std::vector<const Sprite*>> byFolder;
        std::vector<const Sprite*> all;
        for (const auto& s : atlas.sprites()) {
            byFolder[s.folder].push_back(&s);
            all.push_back(&s);
        }
        for (auto& [folder, list2] : byFolder) {
            int scale = (folder == "ui" || folder == "sky") ? 3 : 4;
            contactSheet(list2, scale, 1400).save((fs::path(sheets) / ("sheet_" + folder + ".png")).string());
        }
        contactSheet(all, 2, 1600).save((fs::path(sheets) / "contact_sheet.png").string());
        if (!zoom.empty()) {
            std::vector<const Sprite*> picked;
            for (const auto& s : atlas.sprites())
                if (s.name.rfind(zoom, 0) == 0) picked.push_back(&s);
            contactSheet(picked, 8, 1400).save((fs::path(sheets) / "zoom.png").string());
        }
    }
    std::printf("artgen: wrote %d sprites (%zu keyed) to %s\n", written, keyed.size(), art.string().c_str());
    return 0;
}
