#include <iostream>

#include "app/GameApp.h"

// Until the desktop front end is in, a windowed start explains itself and runs headless.
int RunWindowed(GameApp& app) {
    std::cerr << "blockwalker: the window front end is not part of this build yet; running headless (see --help)\n";
    return app.RunHeadless();
}
