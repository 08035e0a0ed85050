#pragma once
// A text label (UTF-8). It does not catch the pointer unless told to.
//
// Template fields (besides "color" and "raycastTarget", which defaults to false here):
//   "text": string                        ("")
//   "fontSize": number                    letter height in canvas units (36)
//   "align": "left"|"center"|"right"      ("center")
//   "valign": "top"|"middle"|"bottom"     ("middle")
//   "bold": bool                          (false)
//   "outline": colour                     drawn round the letters when not transparent (none)
//   "outlineWidth": number                outline thickness in canvas units (3)
//   "bestFit": bool, "minFontSize": n     shrink the size until one line fits the width (false, 16)
//   "textId": int                         id in the game's text table; a localiser replaces the
//                                         text with it while the language is set (-1: none)
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
public:
    BW_COMPONENT(Text)
    Text() { raycastTarget = false; }
    void Deserialize(const nlohmann::json& j) override;
    void Draw(UiDrawContext& ctx, const UiFrame& frame) override;

    enum class VAlign { Top, Middle, Bottom };
    float fontSize = 36;
    TextAlign align = TextAlign::Center;
    VAlign valign = VAlign::Middle;
    bool bold = false;
    Color outline = Color::Clear();
    float outlineWidth = 3;
    bool bestFit = false;
    float minFontSize = 16;
    int textId = -1;

    // Current text, localised first when it follows a text id.
    const std::string& text() const;
    // Sets the text; the label stops following its text id.
    void SetText(std::string t);
    // Sets the text id to follow (-1 for none).
    void SetTextId(int id);

    // The game installs how text ids turn into texts; answers false when it has no text for an id.
    using Localizer = std::function<bool(int id, std::string& out)>;
    static void SetLocalizer(Localizer fn);
    // Makes every label that follows an id look its text up again (after a language change).
    static void RefreshLocalized();
    // The text for an id through the installed localiser, or `fallback` when it has none.
    static std::string Localized(int id, std::string fallback);

    // Style in screen pixels for a frame (size scaled like the element).
    TextStyle StyleFor(const UiFrame& frame) const;

private:
    void Localize() const;
    mutable std::string text_;
    mutable unsigned localizedGeneration_ = 0;
};

}  // namespace engine
