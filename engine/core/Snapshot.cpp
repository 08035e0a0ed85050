/*
 * Collects named callbacks and calls them when a snapshot is made, so whatever a callback refers
 * to must live until then or until Clear.
 */
#include "engine/core/Snapshot.h"

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/util/Log.h"

namespace engine {

namespace {
std::map<std::string, Snapshot::Section>& Sections() {
    static std::map<std::string, Snapshot::Section> sections;
    return sections;
}
}  // namespace

// Adding a name again replaces its earlier section.
void Snapshot::AddSection(const std::string& name, Section fn) { Sections()[name] = std::move(fn); }
void Snapshot::Clear() { Sections().clear(); }

nlohmann::json Snapshot::Make() {
    nlohmann::json j = nlohmann::json::object();
    for (auto& [name, fn] : Sections()) j[name] = fn();
    return j;
}

bool Snapshot::Write(const std::string& path) {
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    // The error code is not examined here; if the directory could not be made, opening the file
    // fails below and is reported.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::ofstream out(path);
    if (!out) {
        Log::Error("cannot write snapshot {}", path);
        return false;
    }
    out << Make().dump(2) << "\n";
    // Reports the stream state after writing, without flushing first.
    return static_cast<bool>(out);
}

}  // namespace engine
