#include "ui/UIEscape.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRef.h"
#include "engine/util/Log.h"
#include "ui/UIBase.h"
#include "ui/UIManager.h"

const std::vector<EscapeRow>& UIEscape::Table() {
    using A = EscapeAction;
    static const std::vector<EscapeRow> table = {
        // Around play.
        {"UI_GameProcessing", A::Press, "pauseButton"},  // the HUD pauses
        {"UI_GamePause", A::Press, "continueButton"},    // and the pause window resumes
        {"UI_Packer", A::Press, "closeButton"},
        {"UI_LevelTreasureMenu", A::Press, "backButton"},
        {"UI_GiftMenu", A::Press, "backButton"},
        {"UI_GuideMenu", A::Ignore, {}}, // the tutorial lets through only the control it points at
        // Results: the way back to the menu, once the buttons have jumped into place.
        {"UI_GameLose", A::Press, "menuButton"},
        {"UI_Finished", A::Press, "menuButton"},
        {"UI_LevelCompleteMenu", A::Press, "backButton"},
        {"UI_SandBoxLose", A::Press, "reSetButton"},
        {"UI_Rebirth", A::Ignore, {}}, // declining ends the world; the countdown decides
        {"UI_ReplayResult", A::Press, "menuButton"},
        // Menus.
        {"UI_Menu", A::Ignore, {}}, // the title screen; leaving the program is its Quit button
        {"UI_SelectModeMenu", A::Press, "backButton"},
        {"UI_LevelMap", A::Press, "backButton"},
        {"UI_LevelReStartMenu", A::Press, "backButton"},
        {"UI_SandBoxTreasureMenu", A::Press, "backButton"}, // the world starts without the kit
        {"UI_SkinMenu", A::Press, "backButton"},
        {"UI_Turntable", A::Press, "backButton"},
        {"UI_TurntableReward", A::Press, "continueButton"},
        {"UI_HelpMenu", A::Press, "backButton"},
        {"UI_DebugMenu", A::Press, "closeButton"},
        {"UI_Settings", A::Press, "closeButton"}, // while a key is awaited it only stops the wait
        // Questions and notices.
        {"UI_Confirm", A::Press, "backButton"},
        {"UI_DataError", A::Press, "backButton"},
        {"UI_GoldNotEnough", A::Close, {}},
        {"UI_Ownership", A::Close, {}},
    };
    return table;
}

const EscapeRow* UIEscape::RowFor(std::string_view window) {
    for (const EscapeRow& row : Table())
        if (row.window == window) return &row;
    return nullptr;
}

UIBase* UIEscape::Frontmost(const UIManager& windows) {
    for (engine::RectTransform* root : {windows.guideRoot, windows.propRoot, windows.baseRoot}) {
        if (!root) continue;
        const auto& kids = root->gameObject()->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            engine::GameObject* o = it->get();
            if (!o || o->IsDestroying() || !o->activeInHierarchy()) continue;
            UIBase* w = o->GetComponent<UIBase>();
            if (w && w->isOpening && windows.GetWindows(w->ClassName()) == w) return w;
        }
    }
    return nullptr;
}

bool UIEscape::Handle(UIManager& windows) {
    UIBase* w = Frontmost(windows);
    if (!w) return false;
    const std::string name = w->ClassName();
    const EscapeRow* row = RowFor(name);
    if (!row) {
        engine::Log::Info("Esc: the window {} has no way back in the table", name);
        return false;
    }
    switch (row->action) {
        case EscapeAction::Ignore: return false;
        case EscapeAction::Close: return windows.CloseWindows(name) != nullptr;
        case EscapeAction::Press: {
            engine::GameObject* o = engine::FindUiRef(w->gameObject(), std::string(row->control));
            auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
            if (!button) {
                engine::Log::Error("Esc: {} has no button '{}'", name, row->control);
                return false;
            }
            return button->Click();
        }
    }
    return false;
}
