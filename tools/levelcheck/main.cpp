// Checks every level layout in assets/maps/ and prints one line per level; exits 1 on any fault.
//   levelcheck [--root ASSETS_DIR] [--path Map_N]
#include <cstdio>
#include <string>

#include "engine/assets/Assets.h"
#include "tools/levelcheck/LevelCheck.h"

int main(int argc, char** argv) {
    std::filesystem::path root = engine::Assets::DefaultRoot();
    std::string showPath;  // --path Map_7: print the feet positions of the cheapest way
    // Stopping at i + 1 < argc guarantees a value behind each flag that is read. A flag in last
    // place, like an unknown word, is passed over in silence.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--root") root = argv[++i];
        else if (std::string(argv[i]) == "--path") showPath = argv[++i];
    }
    engine::Assets assets(root);
    levelcheck::Movement m = levelcheck::ReadMovement(assets);
    std::printf("movement: jump %.2f (step %d, gap %d), reach %.2f, walk %.2f%s\n", m.jumpHeight, m.MaxStep(),
                m.JumpColumns(0) - 1, m.reach, m.walkSpeed, m.fromTemplate ? "" : " (defaults: no player template)");
    // Counts failure messages, not levels: one level with three failures adds 3.
    int faults = 0;
    for (const auto& r : levelcheck::CheckAll(assets)) {
        std::printf("%-8s %3dx%-3d random %d monsters %d neutral %d signs %d breaks %d%s%s\n", r.key.c_str(), r.width,
                    r.height, r.randomBlocks, r.monsters, r.neutrals, r.signs, r.fewestBreaks,
                    r.needsBuild ? " needs-building" : "", r.failures.empty() ? "" : "  FAULTY");
        for (const auto& f : r.failures) std::printf("    %s\n", f.c_str());
        // The key must match in full, such as Map_7. The path and the reached cells are printed
        // for a level without failures too. With no --path, showPath stays empty and nothing extra
        // is printed.
        if (r.key == showPath) {
            for (auto [x, y] : r.path) std::printf("    (%d, %d)\n", x, y);
            std::printf("    reached:");
            for (auto [x, y] : r.reached) std::printf(" %d,%d", x, y);
            std::printf("\n");
        }
        faults += static_cast<int>(r.failures.size());
    }
    // The count is reduced to 0 or 1 because many systems keep only the low eight bits of an exit
    // status, where 256 faults would read as success.
    return faults == 0 ? 0 : 1;
}
