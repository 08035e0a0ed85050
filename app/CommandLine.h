#pragma once
// Command-line flags of the program, in the usual style. Unknown flags are an error.
#include <optional>
#include <string>
#include <vector>

struct AppOptions {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool fullscreen = false;
    int frames = -1;
    float seconds = -1;
    int width = 0, height = 0;  // --geometry; 0 keeps the settings
    std::string script;
    std::string dumpState;
    std::string dumpWorld;
    std::string screenshot;
    std::string dataDir;
    std::string settingsFile;
    std::string logFile;
    std::string adMode;
    std::string language;
    std::string start;  // "", "sandbox" or "level"
    int startLevel = 0;
    bool quiet = false;
    int worldWidth = 1;     // --world-width: new sandbox worlds this many times as wide (developer)
    std::string frameLog;   // --frame-log: frame timings written here at the end of the run
    std::vector<std::string> extra;  // flags added by later subsystems, kept verbatim: --name value
};

// Parses argv; on error returns nullopt and puts a message (pointing to --help) into *error.
std::optional<AppOptions> ParseCommandLine(int argc, const char* const* argv, std::string* error);
std::string UsageText();
