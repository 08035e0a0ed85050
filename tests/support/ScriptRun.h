#pragma once
// A script file played through the booted game as the headless program plays it, and the snapshots
// it writes ("dump OUT/name.json") read back.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/input/InputScript.h"
#include "platform/HeadlessRunner.h"

namespace bwtest {

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Plays `file` on the engine to its end. "OUT" in the script stands for the folder `out`, which is
// made first. With `drawless`, the script's screenshot lines are skipped (nothing draws in a test;
// the pictures are for a run of the program). Fails the test on an empty or unreadable script and
// on a run that fails.
inline void PlayScriptFile(engine::Engine& engine, const std::filesystem::path& file,
                           const std::filesystem::path& out, bool drawless = false) {
    std::filesystem::create_directories(out);
    std::string text = ReadText(file);
    ASSERT_FALSE(text.empty()) << file;
    for (size_t at; (at = text.find("OUT")) != std::string::npos;) text.replace(at, 3, out.string());
    if (drawless)
        for (size_t at; (at = text.find("\nscreenshot ")) != std::string::npos;) text.replace(at + 1, 10, "# screenshot");
    engine::InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse(text, &error)) << error;
    HeadlessRunner runner(engine);
    ASSERT_EQ(runner.Run({}, &script), 0) << runner.error();
}

// The snapshot the script wrote as OUT/name.json; an empty object (and a failure) when it wrote none.
inline nlohmann::json ReadStage(const std::filesystem::path& out, const std::string& name) {
    auto j = nlohmann::json::parse(ReadText(out / (name + ".json")), nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << "the script wrote no " << name;
    return j.is_discarded() ? nlohmann::json::object() : j;
}

}  // namespace bwtest
