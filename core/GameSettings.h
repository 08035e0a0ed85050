#pragma once
// Settings of the program, with their defaults in one place. Read from settings.json in the data
// directory and from the command line; nothing else hard-codes these values.
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "core/Language.h"

enum class AdStandInMode { Success, Fail, Never, Window };
// The on-screen joystick, jump and attack buttons: shown while the player uses touch and hidden while a
// mouse is used (auto), or always shown, or always hidden. The tutorial shows them whatever this says.
enum class TouchControlsMode { Auto, Shown, Hidden };

struct GameSettings {
    // The text language; unset keeps the start scene's value.
    std::optional<Language> language;
    // Remote ad configuration: with no host the fetch is skipped and the defaults are in force.
    std::string configHost;
    std::string productCode = "blockwalker";
    int configConnectTimeoutMs = 3000;
    int configTotalTimeoutMs = 5000;
    // Key of the ownership notice cipher (32 bytes for AES-256).
    std::string cipherKey = "Bw7qL2xN9vR4tY6uK1mZ3cF8hJ5sD0gA";
    // Placement identifier of the image interstitial.
    std::string imagePlacementId = "5f3c9a1e7b2d4c6e8a0f1b3d5c7e9a2b";
    // How the stand-in for the phone's advertising service answers.
    AdStandInMode adMode = AdStandInMode::Success;
    float adWindowSeconds = 5.0f;
    bool logGAEvent = true;
    // Developer shortcuts (P sets the level to 50).
    bool debugKeys = false;
    // Offer the tutorial to a new player (new records start with it finished): at start-up a record
    // at level 1 that never took it is set to take it once, at its next level-1 game.
    bool tutorial = false;
    // "touchControls": "auto", "shown" or "hidden".
    TouchControlsMode touchControls = TouchControlsMode::Auto;
    // Window.
    // Window sides outside this range are refused as a setting (no display is that small or large).
    static constexpr int kMinWindowSide = 64;
    static constexpr int kMaxWindowSide = 16384;
    int windowWidth = 1280;
    int windowHeight = 720;
    bool fullscreen = false;
    // Interface size: the canvas scale is multiplied by this (kUiScales are the steps offered).
    static constexpr float kMinUiScale = 0.75f, kMaxUiScale = 1.5f;
    float uiScale = 1.0f;
    // Sound levels, 0..1: master over everything, music, and effects (world and interface sounds).
    float masterVolume = 1.0f;
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;
    std::string fontEnglish = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string fontChinese = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    static GameSettings& Get();
    // Applies the fields present in a JSON object; ill-typed or out-of-range fields are logged and
    // skipped (false then).
    bool Apply(const nlohmann::json& j);
    nlohmann::json ToJson() const;
};

const char* AdStandInModeName(AdStandInMode m);
const char* TouchControlsModeName(TouchControlsMode m);
std::optional<TouchControlsMode> ParseTouchControlsMode(const std::string& s);
std::optional<AdStandInMode> ParseAdStandInMode(const std::string& s);
