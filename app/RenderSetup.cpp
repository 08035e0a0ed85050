#include "app/RenderSetup.h"

#include "core/GameSettings.h"
#include "engine/render/WorldRenderPass.h"

namespace {
// Nine-slice borders (left, bottom, right, top, in pixels) of the interface sprites that stretch.
// A "<name>.json" sidecar next to a sprite's PNG overrides its row.
engine::SdlRendererConfig::BorderTable InterfaceBorders() {
    engine::SdlRendererConfig::BorderTable t;
    t["panel"] = {12, 12, 12, 12};
    t["panel_paper"] = {12, 12, 12, 12};
    // Buttons: the bottom border holds the 2-pixel shadow, so it is deeper than the top.
    for (const char* colour : {"green", "blue", "orange", "red", "grey"}) {
        t[std::string("button_") + colour] = {8, 8, 8, 6};
        t[std::string("button_") + colour + "_pressed"] = {8, 8, 8, 6};
    }
    t["bubble"] = {8, 8, 8, 8};
    t["text_field"] = {4, 4, 4, 4};
    t["hp_frame"] = {4, 4, 4, 4};
    t["bar_frame"] = {3, 3, 3, 3};
    return t;
}
}  // namespace

engine::SdlRendererConfig GameRendererConfig() {
    const GameSettings& s = GameSettings::Get();
    engine::SdlRendererConfig c;
    c.fonts = {s.fontEnglish, s.fontChinese};
    c.borders = InterfaceBorders();
    return c;
}

void InstallGameRenderPasses() { engine::WorldRenderPass::Install(); }
