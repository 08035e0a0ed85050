#pragma once
// What the Esc key does, window by window, in one table. Esc acts on the frontmost open window (the
// tutorial layer over the pop layer over the base layer; within a layer the window drawn last) and
// runs an action that window already has: it presses its back, close or continue button as a finger
// would (nothing when that button is hidden or not yet usable, as the result buttons are before their
// jump), or closes a notice that has no button. Windows without a safe way back (the revive question,
// the main menu, the tutorial overlay) ignore it, and so does a window missing from the table. Esc is
// ignored while a window loads and while a text field is being edited.
#include <string>
#include <string_view>
#include <vector>

class UIBase;
class UIManager;

enum class EscapeAction { Ignore, Press, Close };

struct EscapeRow {
    std::string_view window;
    EscapeAction action;
    std::string_view control; // for Press: the button's object name in the window
};

class UIEscape {
  public:
    static const std::vector<EscapeRow>& Table();
    // The row of a window class; none for a class the table does not know.
    static const EscapeRow* RowFor(std::string_view window);
    // The open window Esc acts on, or none.
    static UIBase* Frontmost(const UIManager& windows);
    // Esc was pressed: runs the frontmost window's action. Answers whether anything was done.
    static bool Handle(UIManager& windows);
};
