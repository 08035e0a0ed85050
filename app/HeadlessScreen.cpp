/*
 * Renders frames on demand into an off-screen renderer and can save one as a PNG. Capture goes
 * through Draw, which first fits the renderer to the engine's screen size, makes it current and
 * renders one frame. If no renderer could be created, both return false and the rest of the run
 * goes on without pictures.
 */
#include "app/HeadlessScreen.h"

#include "app/RenderSetup.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SdlRenderer.h"
#include "engine/util/Log.h"

HeadlessScreen::HeadlessScreen()
    : renderer_(engine::SdlRenderer::Offscreen(engine::Screen::width, engine::Screen::height,
                                               GameRendererConfig())) {
    if (renderer_) engine::Renderer::SetCurrent(renderer_.get());
}

HeadlessScreen::~HeadlessScreen() {
    // Cleared only while it still points here, so a renderer made current later by other code
    // stays in place.
    if (engine::Renderer::Current() == renderer_.get()) engine::Renderer::SetCurrent(nullptr);
}

bool HeadlessScreen::Draw() {
    if (!renderer_) return false;
    // The screen may have changed size since the last picture.
    if (!renderer_->Resize(engine::Screen::width, engine::Screen::height)) return false;
    engine::Renderer::SetCurrent(renderer_.get());
    engine::Camera* cam = engine::Camera::main();
    engine::RenderPipeline::RenderFrame(*renderer_,
                                        cam ? cam->backgroundColor : engine::Color{0.1f, 0.1f, 0.14f, 1});
    return true;
}

bool HeadlessScreen::Capture(const std::string& path) {
    if (!renderer_) {
        engine::Log::Error("screenshot {}: no off-screen renderer", path);
        return false;
    }
    if (!Draw()) return false;
    if (!renderer_->SavePNG(path)) return false;
    engine::Log::Info("screenshot {} ({}x{})", path, renderer_->width(), renderer_->height());
    return true;
}
