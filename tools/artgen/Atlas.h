#pragma once
// Every sprite the generator draws, in drawing order, with the folder it is written to.
#include <string>
#include <vector>

#include "Image.h"

struct Sprite {
    std::string folder;  // blocks, items, creatures, player, skins, sky, ui, fx, props
    std::string name;    // file base name, unique over the whole art folder
    Image image;
};

class Atlas {
public:
    void add(const std::string& folder, const std::string& name, const Image& image);
    // A sprite that an item points at through its sprite key: "block_<key>" or "item_<key>".
    void addKeyed(const std::string& folder, const std::string& prefix, int key, const Image& image);
    const std::vector<Sprite>& sprites() const { return sprites_; }
    const std::vector<std::string>& keyedNames() const { return keyed_; }
    const Image* find(const std::string& name) const;

private:
    std::vector<Sprite> sprites_;
    std::vector<std::string> keyed_;
};

// Sprite recipes, one file per family.
void drawBlocks(Atlas& atlas);
void drawItems(Atlas& atlas);
void drawCreatures(Atlas& atlas);
void drawPlayer(Atlas& atlas);
void drawSky(Atlas& atlas);
void drawFx(Atlas& atlas);
void drawUi(Atlas& atlas);

// Shared 5x7 pixel lettering (capitals, digits and a few signs).
int glyphWidth(char c);
void drawText(Image& img, int x, int y, const std::string& text, RGBA c, int scale = 1, int spacing = 1);
int textWidth(const std::string& text, int scale = 1, int spacing = 1);
// A compact 3x5 face for labels inside 16 px sprites.
void drawTinyText(Image& img, int x, int y, const std::string& text, RGBA c);
