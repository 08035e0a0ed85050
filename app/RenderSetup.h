#pragma once
// What the game tells the engine's renderer: the fonts from the settings and the nine-slice borders
// of the interface art, shared by the window and the headless screenshots.
#include "engine/render/SdlRenderer.h"

engine::SdlRendererConfig GameRendererConfig();
// Registers the game's render passes (the world; the interface adds its own).
void InstallGameRenderPasses();
