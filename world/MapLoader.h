#pragma once
// Level layouts authored as character grids with a legend (assets/maps/*.map, described in
// docs/levels.md), turned into the object tree of a map template. The asset loader reads ".map"
// files through it, so LoadTemplateAsync("Map_3") finds assets/maps/Map_3.map.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ePoolType.h"

namespace engine {
class ObjectTemplate;
}

class MapLoader {
  public:
    struct Result {
        nlohmann::json tree;               // the template's JSON, root named `key`
        std::vector<std::string> problems; // authoring mistakes, each naming its line
        bool ok = false;                   // false: the text is not a layout at all
    };

    // Reads a layout. Mistakes that leave a usable layout (an unknown character, a missing flag) are
    // listed in problems and the layout is still made; `ok` is false only without any grid.
    static Result Parse(const std::string& key, const std::string& text);
    // The asset loader's reader: logs each problem and answers the template (none when not ok).
    static std::shared_ptr<const engine::ObjectTemplate> Read(const std::string& key, const std::string& text,
                                                              std::string* error);
};
