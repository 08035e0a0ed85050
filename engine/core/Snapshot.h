#pragma once
// A JSON snapshot of the running program for headless checks: each subsystem contributes a section.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class Snapshot {
public:
    using Section = std::function<nlohmann::json()>;
    static void AddSection(const std::string& name, Section fn);
    static void Clear();
    static nlohmann::json Make();
    // Writes the snapshot to a file (pretty-printed); false with an error line on failure.
    static bool Write(const std::string& path);
};

}  // namespace engine
