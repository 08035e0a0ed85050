// The sound tool's recipes, built into the tests: every shipped sound file and the bank are exactly
// what the tool makes today, and every block material has its three sounds.
#include "tools/soundgen/Render.cpp"
#include "tools/soundgen/Sounds.cpp"
#include "tools/soundgen/Synth.cpp"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

namespace {

// Binary mode keeps zero bytes and line endings as stored, so sizes and contents compare exactly.
// A file that cannot be opened gives an empty string and no error; it then shows up as a failed
// comparison or a JSON parse error in the tests below.
std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(SoundTool, RegeneratesEveryShippedFileByteForByte) {
    const std::filesystem::path assets = std::filesystem::path(BW_SOURCE_DIR) / "assets";
    std::vector<SoundRecipe> recipes = AllRecipes();
    std::vector<soundgen::RenderedSound> sounds;
    std::set<std::string> made;
    uintmax_t total = 0;
    for (const auto& r : recipes) {
        sounds.push_back(soundgen::Render(r));
        // This reference points into the vector and is good only until the next push_back, so it
        // is taken anew for each recipe.
        const auto& s = sounds.back();
        made.insert(std::filesystem::path(s.file).filename().string());
        std::string shipped = ReadBytes(assets / s.file);
        // Checked before the comparison because a missing shipped file also reads as empty, and
        // two empty byte strings would count as equal.
        ASSERT_FALSE(s.bytes.empty()) << r.name;
        // The size test comes first so that std::equal, which is given no end for the second
        // range, never reads past the shipped bytes. The cast matters where char is signed: byte
        // 200 is stored there as -56 and would compare as different.
        EXPECT_TRUE(shipped.size() == s.bytes.size() &&
                    std::equal(s.bytes.begin(), s.bytes.end(), shipped.begin(),
                               [](uint8_t a, char b) { return a == uint8_t(b); }))
            << s.file << " differs from what tools/soundgen makes now (run build/soundgen and commit)";
        total += s.bytes.size();
    }
    EXPECT_EQ(ReadBytes(assets / "data" / "SoundBank.json"), soundgen::BankText(recipes, sounds));
    // The loop above finds missing or changed files; this one finds leftovers, such as the old
    // file of a renamed recipe.
    for (const auto& entry : std::filesystem::directory_iterator(assets / "sound"))
        EXPECT_TRUE(made.count(entry.path().filename().string())) << entry.path() << " is made by no recipe";
    // The whole of the game's sound, kept small.
    EXPECT_LT(total, 2u * 1024 * 1024) << total << " bytes";
    std::cout << "sound files: " << recipes.size() << ", " << total << " bytes\n";
}

TEST(SoundTool, EveryBlockMaterialBreaksPlacesAndSteps) {
    const std::filesystem::path data = std::filesystem::path(BW_SOURCE_DIR) / "assets" / "data";
    auto materials = nlohmann::json::parse(ReadBytes(data / "BlockSounds.json"));
    auto bank = nlohmann::json::parse(ReadBytes(data / "SoundBank.json"));
    std::set<std::string> names;
    for (const auto& row : bank["sounds"]) names.insert(row["name"].get<std::string>());
    std::vector<std::string> families{materials["default"].get<std::string>()};
    for (const auto& [material, ids] : materials["materials"].items()) families.push_back(material);
    // A family named stone would need break_stone, place_stone and step_stone in the bank. Only
    // the keys of the materials table count here, not the ids listed under them.
    for (const auto& m : families)
        for (const char* what : {"break_", "place_", "step_"})
            EXPECT_TRUE(names.count(what + m)) << what << m << " is not in the bank";
}

}  // namespace
