#pragma once
// The ownership notice behind the hidden swipe on the menu screen: our notice, kept enciphered, shown
// for 3 seconds, never during a running game. A notice that does not decipher under the configured key
// is logged and nothing is shown.
//
// Controls found by object name: ownershipText.
#include <string>

#include "ui/UIBase.h"

namespace engine {
class Text;
}
class GameService;

class UI_Ownership : public UIBase {
  public:
    BW_CLASS_NAME(UI_Ownership)
    void Init() override;
    void OnOpen() override;
    void OnClose() override;

    engine::Text* ownershipText = nullptr;
    GameService* gameService = nullptr;

    // 64 cipher bytes in Base64, under the default cipher key.
    static constexpr const char* kNotice =
        "5cGZlGWLusQ1jjts7uwjrHOAnFERNfV6+O+HDcH1FuzvlLKIl1wHRnZ5E/eReWjtStcVlse/5KWvA1QYP6UsKg==";
    static constexpr float kShowSeconds = 3.0f;
};
