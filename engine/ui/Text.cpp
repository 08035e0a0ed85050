/*
 * Holds a label's string and style and hands them to the renderer in screen pixels. A label with a
 * text id looks its string up lazily: text() compares the label's generation number with a shared
 * one and asks the localizer only when they differ. Replacing the localizer or calling
 * RefreshLocalized raises the shared number, so no list of labels is needed.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/ui/UiJson.h"
#include "engine/util/Log.h"

namespace engine {

BW_REGISTER_COMPONENT(Text);

namespace {
Text::Localizer& TheLocalizer() {
    static Text::Localizer fn;
    return fn;
}
// Starts at 1, so that 0 in a label means its id has not been looked up yet.
unsigned& Generation() {
    static unsigned g = 1;
    return g;
}
}  // namespace

void Text::SetLocalizer(Localizer fn) {
    TheLocalizer() = std::move(fn);
    RefreshLocalized();
}
void Text::RefreshLocalized() { ++Generation(); }

std::string Text::Localized(int id, std::string fallback) {
    std::string out;
    if (TheLocalizer() && TheLocalizer()(id, out)) return out;
    return fallback;
}

void Text::Deserialize(const nlohmann::json& j) {
    Graphic::Deserialize(j);
    uijson::Field(j, "text", text_);
    uijson::Field(j, "fontSize", fontSize);
    std::string s;
    if (uijson::Field(j, "align", s)) {
        if (s == "left") align = TextAlign::Left;
        else if (s == "center") align = TextAlign::Center;
        else if (s == "right") align = TextAlign::Right;
        else Log::Error("Text: unknown align '{}'", s);
    }
    if (uijson::Field(j, "valign", s)) {
        if (s == "top") valign = VAlign::Top;
        else if (s == "middle") valign = VAlign::Middle;
        else if (s == "bottom") valign = VAlign::Bottom;
        else Log::Error("Text: unknown valign '{}'", s);
    }
    uijson::Field(j, "bold", bold);
    uijson::ColorField(j, "outline", outline);
    uijson::Field(j, "outlineWidth", outlineWidth);
    uijson::Field(j, "bestFit", bestFit);
    uijson::Field(j, "minFontSize", minFontSize);
    if (uijson::Field(j, "textId", textId)) localizedGeneration_ = 0;
}

void Text::Localize() const {
    if (textId < 0 || localizedGeneration_ == Generation()) return;
    // Stored before the lookup, so a label whose id has no text keeps its old string and does not
    // ask again until the next refresh.
    localizedGeneration_ = Generation();
    std::string out;
    if (TheLocalizer() && TheLocalizer()(textId, out)) text_ = std::move(out);
}

const std::string& Text::text() const {
    Localize();
    return text_;
}

void Text::SetText(std::string t) {
    textId = -1;
    text_ = std::move(t);
}

void Text::SetTextId(int id) {
    textId = id;
    localizedGeneration_ = 0;
}

TextStyle Text::StyleFor(const UiFrame& frame) const {
    TextStyle st;
    st.size = fontSize * frame.ScreenScale().y;
    st.color = DrawColor();
    st.align = align;
    st.bold = bold;
    st.outline = outline;
    // The outline fades with the letters: outline alpha 1, tint alpha 0.6 and colour alpha 0.5
    // give 0.3.
    st.outline.a *= tint.a * color.a;
    // At least one pixel: a width of 3 at scale 0.1 rounds to 0 and becomes 1.
    st.outlineWidth = std::max(1, static_cast<int>(std::lround(outlineWidth * frame.ScreenScale().y)));
    return st;
}

void Text::Draw(UiDrawContext& ctx, const UiFrame& frame) {
    const std::string& t = text();
    if (t.empty()) return;
    TextStyle st = StyleFor(frame);
    if (st.color.a <= 0 || st.size < 1) return;
    Rect box = frame.UnrotatedScreenRect();
    if (box.w <= 0 || box.h <= 0) return;
    Renderer& r = ctx.renderer;

    if (bestFit) {
        // Shrink until the text fits its box on one line (and in height), down to minFontSize.
        st.wrap = false;
        Vec2 m = r.MeasureText(t, st);
        float minPx = minFontSize * frame.ScreenScale().y;
        float k = 1;
        if (m.x > box.w && m.x > 0) k = std::min(k, box.w / m.x);
        if (m.y > box.h && m.y > 0) k = std::min(k, box.h / m.y);
        // The tighter ratio decides: at size 40, text measuring 200 by 40 in a box of 150 by 60
        // gives k = 0.75 and size 30. The minimum wins over the fit, so the text can still be
        // larger than its box.
        if (k < 1) st.size = std::max(minPx, std::floor(st.size * k));
    }
    switch (valign) {
        case VAlign::Top: st.valign = TextVAlign::Top; break;
        case VAlign::Middle: st.valign = TextVAlign::Middle; break;
        case VAlign::Bottom: st.valign = TextVAlign::Bottom; break;
    }
    r.DrawText(t, box, st);
}

}  // namespace engine
