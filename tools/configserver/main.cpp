// configserver: serves an advertising-control record on 127.0.0.1 for trying the ad pacing by hand.
//   configserver --record FILE [--port 8642] [--mode ok|slow|status|notjson|wrongshape]
//                [--delay MS] [--status CODE] [--seconds LIFETIME]
// Then start the game with "configHost": "http://127.0.0.1:8642" in its settings.json.
#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "tools/configserver/ConfigServer.h"

// Exit codes: 0 after a full run or --help, 1 when the port cannot be opened, 2 for a bad argument
// or record.
int main(int argc, char** argv) {
    configserver::Options o;
    // A fixed port, unlike the 0 in Options, lets the game's settings name the address beforehand.
    // The larger limits suit play by hand: 600000 ms is ten minutes.
    o.port = 8642;
    o.maxRequests = 1000;
    o.lifetimeMs = 600000;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i onto the value, so the loop does not read it as an option; a missing value
        // becomes an empty string.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--record") {
            std::ifstream f(next());
            std::stringstream ss;
            ss << f.rdbuf();
            // With exceptions off, bad text gives a discarded value. A file that cannot be opened
            // reads as empty text and ends in the same error.
            o.record = nlohmann::json::parse(ss.str(), nullptr, false);
            if (o.record.is_discarded()) {
                std::cerr << "configserver: the record file is not JSON\n";
                return 2;
            }
        } else if (a == "--port") o.port = static_cast<std::uint16_t>(std::stoi(next()));
        else if (a == "--delay") o.delayMs = std::stoi(next());
        else if (a == "--status") o.status = std::stoi(next());
        else if (a == "--seconds") o.lifetimeMs = std::stoi(next()) * 1000;
        else if (a == "--mode") {
            std::string m = next();
            bool found = false;
            // Comparing against ModeName keeps the accepted words the same as those printed at
            // start-up.
            for (auto mode : {configserver::Mode::Ok, configserver::Mode::Slow, configserver::Mode::BadStatus,
                              configserver::Mode::NotJson, configserver::Mode::WrongShape})
                if (m == configserver::ModeName(mode)) {
                    o.mode = mode;
                    found = true;
                }
            if (!found) {
                std::cerr << "configserver: unknown mode " << m << "\n";
                return 2;
            }
        } else {
            std::cerr << "usage: configserver --record FILE [--port P] [--mode ok|slow|status|notjson|wrongshape] "
                         "[--delay MS] [--status CODE] [--seconds S]\n";
            return a == "--help" ? 0 : 2;
        }
    }
    configserver::ConfigServer server(o);
    if (!server.Started()) {
        std::cerr << "configserver: cannot listen on 127.0.0.1:" << o.port << "\n";
        return 1;
    }
    std::cout << "configserver: serving on " << server.Host() << " (" << configserver::ModeName(o.mode) << ")\n";
    // The worker thread answers while main sleeps, so returning earlier would destroy the server
    // and end the serving. Reaching maxRequests does not shorten this wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(o.lifetimeMs));
    return 0;
}
