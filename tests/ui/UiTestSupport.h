#pragma once
// An engine with a 1920×1080 screen and helpers to build interface trees from JSON and to feed
// touches and mouse presses a frame at a time.
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderPipeline.h"
#include "engine/ui/UiModule.h"
#include "ui/RecordingRenderer.h"

namespace bwtest {

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        savedW_ = engine::Screen::width;
        savedH_ = engine::Screen::height;
        engine::Screen::Set(1920, 1080);
        eng = std::make_unique<engine::Engine>();
        engine::Renderer::SetCurrent(&renderer);
    }
    void TearDown() override {
        eng.reset();
        engine::Renderer::SetCurrent(nullptr);
        engine::Screen::Set(savedW_, savedH_);
    }
    // Builds a tree from JSON under the scene root (or `parent`).
    engine::GameObject* Build(const nlohmann::json& j, engine::GameObject* parent = nullptr) {
        std::string err;
        auto t = engine::ObjectTemplate::Parse("test", j, &err);
        EXPECT_TRUE(t) << err;
        return t ? t->Instantiate(parent) : nullptr;
    }
    engine::GameObject* Find(const std::string& name) { return eng->scene.Find(name); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            eng->input.BeginFrame();
            eng->Step(1.0f / 60.0f);
        }
    }
    void TouchDown(engine::Vec2 p, int finger = 0) {
        eng->input.FeedTouch(finger, engine::TouchPhase::Began, p);
        Step();
    }
    void TouchMove(engine::Vec2 p, int finger = 0) {
        eng->input.FeedTouch(finger, engine::TouchPhase::Moved, p);
        Step();
    }
    void TouchUp(engine::Vec2 p, int finger = 0) {
        eng->input.FeedTouch(finger, engine::TouchPhase::Ended, p);
        Step();
        Step();  // the ended touch leaves the list
    }
    void Tap(engine::Vec2 p) {
        TouchDown(p);
        TouchUp(p);
    }
    std::string HitName(engine::Vec2 p) {
        auto* m = engine::UiModule::Get();
        engine::GameObject* o = m ? m->events().RaycastTopmost(p) : nullptr;
        return o ? o->name() : "";
    }
    void Draw() { engine::RenderPipeline::RenderFrame(renderer, engine::Color::Black()); }

    std::unique_ptr<engine::Engine> eng;
    RecordingRenderer renderer;

private:
    int savedW_ = 1280, savedH_ = 720;
};

// JSON of a root canvas named `name` with children.
inline nlohmann::json CanvasJson(const std::string& name, nlohmann::json children, int order = 0) {
    return {{"name", name},
            {"components", {{{"type", "Canvas"}, {"sortingOrder", order}}, {{"type", "RectTransform"}}}},
            {"children", std::move(children)}};
}

// JSON of an element with an image: size at a canvas-centre position, with extra components.
inline nlohmann::json BoxJson(const std::string& name, float x, float y, float w, float h,
                              nlohmann::json extra = nlohmann::json::array(), nlohmann::json children = nlohmann::json::array()) {
    nlohmann::json comps = {{{"type", "RectTransform"}, {"anchoredPosition", {x, y}}, {"sizeDelta", {w, h}}},
                            {{"type", "Image"}}};
    for (auto& c : extra) comps.push_back(c);
    return {{"name", name}, {"components", comps}, {"children", std::move(children)}};
}

// Screen point of a canvas-centre position on the 1920×1080 screen.
inline engine::Vec2 Px(float x, float y) { return {960 + x, 540 + y}; }

}  // namespace bwtest
