#pragma once
// The recipe of every sound of the game, by name.
#include <string>
#include <vector>

#include "Synth.h"

struct SoundRecipe {
    std::string name;
    std::string group;     // "world" or "interface"
    double volume = 1.0;   // level in the bank (the file itself is normalised)
    int maxInstances = 3;
    double range = 24;
    bool loop = false;
    bool music = false;
    synth::Buffer (*make)(const std::string& name) = nullptr;
};

// Every sound and music track, in the order the bank lists them.
std::vector<SoundRecipe> AllRecipes();
// The block materials with their own break, place and step sounds.
const std::vector<std::string>& Materials();
