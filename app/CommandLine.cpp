/*
 * Turns the program's arguments into an AppOptions record, or into one error message.
 * ParseCommandLine goes through the arguments once from left to right, takes a value either from
 * --name=value or from the next argument, and stops at the first mistake. It checks form and range
 * only: files are not opened, and options that make sense only together are not compared.
 * UsageText is a separate hand-written text, so an option added to the parser has to be added
 * there as well.
 */
#include "app/CommandLine.h"

#include <cstdlib>

#include "engine/util/TextParse.h"

using engine::ParseFloat;
using engine::ParseInt;

std::string UsageText() {
    // A raw string: the line breaks and the column spacing below are printed exactly as they
    // stand.
    return R"(Usage: blockwalker [options]

A 2D block sandbox game with a stick-figure hero.

Options:
  -h, --help              show this help and exit
      --version           show the version and exit
      --fullscreen        start in fullscreen (F11 or Alt+Enter toggles)
      --geometry WxH      window size, or the headless screen size (default 1280x720)
      --headless          run without a window on a stepped clock (tests, scripts)
      --frames N          headless: stop after N frames
      --seconds S         headless: stop after S simulated seconds
      --script FILE       headless: play a script of input events (see docs/headless.md)
      --dump-state FILE   write a JSON snapshot of the game at the end of the run
      --screenshot FILE   write a PNG of the screen at the end of the run
      --dump-world FILE   write every block, creature and pickup of the world as JSON at the end
      --start level N     start level N straight away (testing)
      --start sandbox     start a sandbox world straight away (testing)
      --data-dir DIR      keep the saved game and settings in DIR
      --settings FILE     read settings from FILE instead of DIR/settings.json
      --ad-mode MODE      how the stand-in advertising service answers:
                          success, fail, never or window
      --language EN|CN    language of the texts
      --log-file FILE     also write the log to FILE
      --quiet             write only errors to the terminal
      --world-width N     developer: new sandbox worlds N times as wide (1 to 10)
      --frame-log FILE    write p50, p99 and max of the frame's update, physics, render
                          and save times as JSON to FILE at the end of the run
)";
}

// An option given twice keeps its last value, since each one simply writes its field. The error
// pointer must be valid, as it is written without a check.
std::optional<AppOptions> ParseCommandLine(int argc, const char* const* argv, std::string* error) {
    AppOptions o;
    // Returns the empty result itself, so a branch can report and leave in one statement.
    auto fail = [&](const std::string& msg) -> std::optional<AppOptions> {
        *error = msg + "\nTry 'blockwalker --help' for more information.";
        return std::nullopt;
    };
    // Starts at 1 because argv[0] is the program's own name.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        std::string value;
        bool hasInline = false;
        if (a.rfind("--", 0) == 0) {
            // The split is at the first equals sign, so --log-file=a=b gives the value a=b. Short
            // options such as -h are not split.
            if (auto eq = a.find('='); eq != std::string::npos) {
                value = a.substr(eq + 1);
                a = a.substr(0, eq);
                hasInline = true;
            }
        }
        // Fetches the value of the current option. An inline value wins, even an empty one;
        // otherwise the next argument is taken and i moves past it, so the loop does not read it
        // again as an option. That next argument is taken whatever it looks like, even with
        // leading dashes. False means the command line ended first.
        auto need = [&](std::string& out) -> bool {
            if (hasInline) {
                out = value;
                return true;
            }
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "-h" || a == "--help") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--quiet") o.quiet = true;
        else if (a == "--frames") {
            // 0 is accepted. The field's starting value of -1 therefore still tells that the
            // option was not given.
            if (!need(v) || !ParseInt(v, o.frames) || o.frames < 0) return fail("--frames needs a whole number of frames");
        } else if (a == "--seconds") {
            if (!need(v) || !ParseFloat(v, o.seconds) || o.seconds < 0) return fail("--seconds needs a number of seconds");
        } else if (a == "--geometry") {
            auto x = std::string::npos;
            // The order of these tests matters: v is filled before the x is looked for, and the
            // parts are cut only once it is found. 1280x720 splits into 1280 and 720, and each
            // side must lie between 64 and 16384.
            if (!need(v) || (x = v.find('x')) == std::string::npos || !ParseInt(v.substr(0, x), o.width) ||
                !ParseInt(v.substr(x + 1), o.height) || o.width < 64 || o.height < 64 || o.width > 16384 ||
                o.height > 16384)
                return fail("--geometry needs WIDTHxHEIGHT, for example 1280x720");
        } else if (a == "--script") {
            if (!need(o.script)) return fail("--script needs a file");
        } else if (a == "--dump-state") {
            if (!need(o.dumpState)) return fail("--dump-state needs a file");
        } else if (a == "--dump-world") {
            if (!need(o.dumpWorld)) return fail("--dump-world needs a file");
        } else if (a == "--screenshot") {
            if (!need(o.screenshot)) return fail("--screenshot needs a file");
        } else if (a == "--data-dir") {
            if (!need(o.dataDir)) return fail("--data-dir needs a folder");
        } else if (a == "--settings") {
            if (!need(o.settingsFile)) return fail("--settings needs a file");
        } else if (a == "--log-file") {
            if (!need(o.logFile)) return fail("--log-file needs a file");
        } else if (a == "--ad-mode") {
            // The four words must match in lower case exactly.
            if (!need(o.adMode) || (o.adMode != "success" && o.adMode != "fail" && o.adMode != "never" && o.adMode != "window"))
                return fail("--ad-mode needs success, fail, never or window");
        } else if (a == "--language") {
            // Either case passes and the text is stored as typed, so a reader of language has to
            // expect en as well as EN.
            if (!need(o.language) || (o.language != "EN" && o.language != "CN" && o.language != "en" && o.language != "cn"))
                return fail("--language needs EN or CN");
        } else if (a == "--world-width") {
            if (!need(v) || !ParseInt(v, o.worldWidth) || o.worldWidth < 1 || o.worldWidth > 10)
                return fail("--world-width needs a whole number from 1 to 10");
        } else if (a == "--frame-log") {
            if (!need(o.frameLog)) return fail("--frame-log needs a file");
        } else if (a == "--start") {
            if (!need(o.start)) return fail("--start needs 'sandbox' or 'level N'");
            // The level number is an argument of its own, so --start level 3 uses three arguments
            // and --start=level 3 uses two. In both forms i now stands on the one before the
            // number.
            if (o.start == "level") {
                if (i + 1 >= argc || !ParseInt(argv[i + 1], o.startLevel) || o.startLevel < 1)
                    return fail("--start level needs a level number from 1");
                // Steps over the number; otherwise the next round would refuse it as an unknown
                // option.
                ++i;
            } else if (o.start != "sandbox") {
                return fail("--start needs 'sandbox' or 'level N'");
            }
        } else {
            // Reports argv[i] and not a, which may have lost its part after the equals sign. A
            // plain word with no dashes ends up here too.
            return fail("unknown option '" + std::string(argv[i]) + "'");
        }
    }
    return o;
}
