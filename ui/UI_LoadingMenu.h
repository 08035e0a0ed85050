#pragma once
// The start-up loading bar. Fills with the launcher's loading progress each frame and removes itself
// in the first frame the progress reaches 1. When start-up has not finished after a while, one line
// names what it is still waiting for, and the log says why; start-up keeps waiting.
//
// Template fields:
//   "sliderImage": path        the filled image showing the progress ("Bar/Fill")
//   "waitingText": path        the label for the waiting line ("Waiting")
//   "slowLoadSeconds": number  seconds before the waiting line appears (10)
//   "waitingFormat": text      the line, {0} naming the asset (text id 156 when the table is loaded)
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Stream.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class GameLanuncher;

class UI_LoadingMenu : public engine::Component {
public:
    BW_COMPONENT(UI_LoadingMenu)
    void Deserialize(const nlohmann::json& j) override;
    void OnDestroy() override;

    engine::Image* sliderImage = nullptr;
    GameLanuncher* gameLanuncher = nullptr;
    engine::Subscription updateSliderDB;

    void Init();
    void OnUpdate();
    // What start-up still waits for, with the reason when known: "" when nothing is known.
    static std::string DescribeWait(std::string* reason);

private:
    std::string sliderPath_ = "Bar/Fill", waitingPath_ = "Waiting";
    std::string waitingFormat_ = "Still waiting for {0}";
    float slowLoadSeconds_ = 10;
    engine::Text* waitingText_ = nullptr;
    double startTime_ = 0;
    std::string shownWait_;
};
