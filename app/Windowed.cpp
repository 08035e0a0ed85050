#include <iostream>

#include "app/GameApp.h"
#include "app/RenderSetup.h"
#include "core/GameSettings.h"
#include "core/PlayerSettings.h"
#include "engine/core/Engine.h"
#include "engine/util/DataDir.h"
#include "engine/util/Log.h"
#include "platform/SdlApp.h"
#include "ui/TouchLayout.h"

// The desktop front end: the game in a window.
int RunWindowed(GameApp& app) {
    constexpr const char* kNoDisplay =
        "blockwalker: no display available; run with --headless to play without a window";
    std::string why;
    if (!SdlApp::DisplayAvailable(&why)) {
        std::cerr << kNoDisplay << " (" << why << ")\n";
        return 1;
    }
    const GameSettings& s = GameSettings::Get();
    SdlAppOptions o;
    o.width = s.windowWidth;
    o.height = s.windowHeight;
    o.fullscreen = s.fullscreen;
    o.targetFps = app.engine().time.targetFrameRate;
    o.renderer = GameRendererConfig();
    o.screenshotDir = (engine::DataDir::Resolve() / "screenshots").string();
    SdlApp window(app.engine(), o);
    std::string error;
    if (!window.Open(&error)) {
        std::cerr << kNoDisplay << " (" << error << ")\n";
        return 1;
    }
    // A desktop window has a mouse: the on-screen joystick and buttons wait for the first touch.
    TouchLayout::SetStartDevice(engine::PointerDevice::Mouse);
    window.onBackground = [&app] { app.NotifyBackground(); };
    // F11 is a switch for this run; the stored choice is the settings window's.
    window.onFullscreenToggled = [](bool on) { GameSettings::Get().fullscreen = on; };
    PlayerSettings::applyDisplay = [&window](const GameSettings& gs) {
        window.SetWindowMode(gs.fullscreen, gs.windowWidth, gs.windowHeight);
    };
    app.takeScreenshot = [&window](const std::string& path) { return window.Capture(path); };
    int rc = window.Run();
    PlayerSettings::applyDisplay = nullptr;
    app.WriteEndOfRunFiles();
    app.NotifyQuit();
    app.takeScreenshot = nullptr;
    return rc;
}
