// Blockwalker: reads the command line, boots the game and hands it to a back end.
#include <cstdio>
#include <iostream>

#include "app/GameApp.h"
#include "engine/util/Log.h"

int RunWindowed(GameApp& app);  // the desktop front end

int main(int argc, char** argv) {
    std::string error;
    auto options = ParseCommandLine(argc, argv, &error);
    if (!options) {
        std::cerr << "blockwalker: " << error << "\n";
        return 2;
    }
    if (options->help) {
        std::cout << UsageText();
        return 0;
    }
    if (options->version) {
        std::cout << "blockwalker " << BW_VERSION << "\n";
        return 0;
    }
    GameApp app(*options);
    if (!app.Boot(&error)) {
        std::cerr << "blockwalker: " << error << "\n";
        return 1;
    }
    if (options->headless) return app.RunHeadless();
    return RunWindowed(app);
}
