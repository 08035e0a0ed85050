/*
 * Draws a sprite, or a plain colour without one, into an element's rectangle: whole, in nine
 * slices or partly filled. Draw() settles the unrotated screen rectangle and the sprite, then each
 * mode narrows the destination and works out a pivot for it, so that the pieces turn together
 * about one screen point. DrawFilledPlain() takes over when there is no usable sprite.
 * SetNativeSize() stands apart and resizes the element from its sprite.
 */
#include "engine/ui/Image.h"

#include <set>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiJson.h"
#include "engine/util/Log.h"

namespace engine {

BW_REGISTER_COMPONENT(Image);

void Image::Deserialize(const nlohmann::json& j) {
    Graphic::Deserialize(j);
    uijson::Field(j, "sprite", sprite);
    std::string s;
    // An unknown name is logged and leaves the earlier value in place; fillMethod below does the
    // same.
    if (uijson::Field(j, "imageType", s)) {
        if (s == "simple") type = Type::Simple;
        else if (s == "sliced") type = Type::Sliced;
        else if (s == "filled") type = Type::Filled;
        else Log::Error("Image: unknown imageType '{}'", s);
    }
    if (uijson::Field(j, "fillMethod", s)) {
        if (s == "horizontal") fillMethod = Fill::Horizontal;
        else if (s == "vertical") fillMethod = Fill::Vertical;
        else if (s == "radial360") fillMethod = Fill::Radial360;
        else Log::Error("Image: unknown fillMethod '{}'", s);
    }
    uijson::Field(j, "fillOrigin", fillOrigin);
    uijson::Field(j, "fillClockwise", fillClockwise);
    if (uijson::Field(j, "fillAmount", fillAmount)) fillAmount = Clamp01(fillAmount);
    uijson::Field(j, "preserveAspect", preserveAspect);
    std::vector<float> b;
    // The order is left, bottom, right, top, as DrawSliced() reads it. A list without exactly four
    // numbers is ignored, and negative widths become 0.
    if (uijson::Field(j, "border", b) && b.size() == 4) {
        hasBorder = true;
        for (int i = 0; i < 4; ++i) border[i] = std::max(0.0f, b[static_cast<size_t>(i)]);
    }
    uijson::Field(j, "pixelScale", pixelScale);
    // Zero would collapse the slice borders and make SetNativeSize() set an empty size.
    if (pixelScale <= 0) pixelScale = 4;
}

namespace {
// Names already reported missing, so a missing sprite logs once rather than every frame.
bool FirstMiss(const std::string& name) {
    // Names are never removed, so a sprite that goes missing a second time is not logged again.
    static std::set<std::string> reported;
    return reported.insert(name).second;
}

// Gives the largest centred rectangle of that width-to-height ratio: 200 by 100 with aspect 1
// becomes 100 by 100, moved 50 to the right.
Rect FitAspect(Rect dst, float aspect) {
    if (aspect <= 0 || dst.w <= 0 || dst.h <= 0) return dst;
    if (dst.w / dst.h > aspect) {
        float w = dst.h * aspect;
        return {dst.x + (dst.w - w) * 0.5f, dst.y, w, dst.h};
    }
    float h = dst.w / aspect;
    return {dst.x, dst.y + (dst.h - h) * 0.5f, dst.w, h};
}

// Normalised pivot of `dst` that sits at the screen point `p` (turning about it).
Vec2 PivotIn(const Rect& dst, Vec2 p) {
    // The result may lie outside 0 to 1, as for a slice that does not contain the pivot. A zero
    // side takes the middle instead of dividing by zero.
    return {dst.w != 0 ? (p.x - dst.x) / dst.w : 0.5f, dst.h != 0 ? (p.y - dst.y) / dst.h : 0.5f};
}

// The offsets count from the sprite's own corner in its picture. Borders are cleared because they
// were measured on the whole sprite.
Sprite SubSprite(const Sprite& s, float x, float y, float w, float h) {
    Sprite out = s;
    out.pixels = {s.pixels.x + x, s.pixels.y + y, w, h};
    out.borderL = out.borderB = out.borderR = out.borderT = 0;
    return out;
}
}  // namespace

void Image::DrawFilledPlain(Renderer& r, Rect dst, Color c) const {
    // A radial fill is not cut here, so without a sprite it covers the full rectangle.
    if (type == Type::Filled && fillMethod != Fill::Radial360) {
        float a = Clamp01(fillAmount);
        if (fillMethod == Fill::Horizontal) {
            float w = dst.w * a;
            // Origin 1 holds the far edge still: width 200 at 0.25 draws 50 pixels, starting 150
            // in.
            if (fillOrigin == 1) dst.x += dst.w - w;
            dst.w = w;
        } else {
            float h = dst.h * a;
            if (fillOrigin == 1) dst.y += dst.h - h;
            dst.h = h;
        }
    }
    if (dst.w > 0 && dst.h > 0) r.FillRect(dst, c);
}

void Image::Draw(UiDrawContext& ctx, const UiFrame& frame) {
    Color c = DrawColor();
    if (c.a <= 0) return;
    if (type == Type::Filled && fillAmount <= 0) return;
    Renderer& r = ctx.renderer;
    Rect dst = frame.UnrotatedScreenRect();
    // Negative sides are turned round over the same area: x 100 with width -40 becomes x 60 with
    // width 40. Without this the size test below would drop the image.
    if (dst.w < 0) dst = {dst.x + dst.w, dst.y, -dst.w, dst.h};
    if (dst.h < 0) dst = {dst.x, dst.y + dst.h, dst.w, -dst.h};
    if (dst.w <= 0 || dst.h <= 0) return;

    const Sprite* s = sprite.empty() ? nullptr : r.GetSprite(sprite);
    if (!s && !sprite.empty() && FirstMiss(sprite))
        Log::Error("Image on '{}': no sprite named '{}'; drawing a plain rectangle", gameObject()->name(), sprite);
    if (!s || s->pixels.w <= 0 || s->pixels.h <= 0) {
        DrawFilledPlain(r, dst, c);
        return;
    }

    DrawOptions opt;
    opt.tint = c;
    // The destination is unrotated, so the turn has to reach the renderer separately, together
    // with a pivot.
    opt.rotation = frame.toScreen.RotationDegrees();
    Vec2 pivotScreen = frame.ScreenPivot();

    // Slices stretch to the whole rectangle, so this branch leaves before preserveAspect is
    // applied.
    if (type == Type::Sliced) {
        DrawSliced(r, *s, dst, frame, opt);
        return;
    }
    // This comes before the fill is cut, so the amount is a share of the fitted picture and not of
    // the whole element.
    if (preserveAspect) dst = FitAspect(dst, s->pixels.w / s->pixels.h);

    if (type == Type::Filled) {
        float a = Clamp01(fillAmount);
        if (fillMethod == Fill::Radial360) {
            opt.fill = FillMethod::Radial360;
            opt.fillAmount = a;
            opt.fillFromEnd = fillClockwise;
            opt.pivot = PivotIn(dst, pivotScreen);
            r.DrawSprite(*s, dst, opt);
            return;
        }
        // Linear fills crop the sprite and the destination alike, so any renderer draws them right.
        Sprite part = *s;
        if (fillMethod == Fill::Horizontal) {
            // Cutting both by the same share reveals the picture without squeezing it: 0.25 of a
            // 64 pixel sprite on 200 screen pixels draws 16 sprite pixels across 50.
            float w = dst.w * a, pw = s->pixels.w * a;
            if (fillOrigin == 1) {
                part = SubSprite(*s, s->pixels.w - pw, 0, pw, s->pixels.h);
                dst = {dst.x + dst.w - w, dst.y, w, dst.h};
            } else {
                part = SubSprite(*s, 0, 0, pw, s->pixels.h);
                dst.w = w;
            }
        } else {
            float h = dst.h * a, ph = s->pixels.h * a;
            if (fillOrigin == 1) {  // from the top: the top rows of the picture
                part = SubSprite(*s, 0, 0, s->pixels.w, ph);
                dst = {dst.x, dst.y + dst.h - h, dst.w, h};
            } else {
                // Sprite rows count from the top, so the bottom part starts low in the picture: 32
                // rows at 0.25 start at row 24.
                part = SubSprite(*s, 0, s->pixels.h - ph, s->pixels.w, ph);
                dst.h = h;
            }
        }
        if (dst.w <= 0 || dst.h <= 0) return;
        // The pivot is relative to the destination, so it must be taken after the cut for the part
        // to turn about the element's pivot.
        opt.pivot = PivotIn(dst, pivotScreen);
        r.DrawSprite(part, dst, opt);
        return;
    }
    opt.pivot = PivotIn(dst, pivotScreen);
    r.DrawSprite(*s, dst, opt);
}

void Image::DrawSliced(Renderer& r, const Sprite& s, const Rect& dst, const UiFrame& frame, const DrawOptions& base) {
    float l = hasBorder ? border[0] : s.borderL, b = hasBorder ? border[1] : s.borderB;
    float rt = hasBorder ? border[2] : s.borderR, t = hasBorder ? border[3] : s.borderT;
    // The second border of each pair gets only what the first leaves, so the middle is never
    // negative: borders of 10 and 10 on a 16 pixel sprite become 10 and 6.
    l = std::min(l, s.pixels.w);
    rt = std::min(rt, s.pixels.w - l);
    t = std::min(t, s.pixels.h);
    b = std::min(b, s.pixels.h - t);
    Vec2 sc = frame.ScreenScale();
    float kx = pixelScale * sc.x, ky = pixelScale * sc.y;
    // Corners shrink together when the rectangle is smaller than the two borders.
    if ((l + rt) * kx > dst.w && l + rt > 0) kx = dst.w / (l + rt);
    // Each axis shrinks on its own: borders of 10 and 10 at 4 pixels each want 80, so a height of
    // 40 brings ky down to 2 and leaves the middle row empty.
    if ((t + b) * ky > dst.h && t + b > 0) ky = dst.h / (t + b);

    const float sx[4] = {0, l, s.pixels.w - rt, s.pixels.w};
    const float dx[4] = {dst.x, dst.x + l * kx, dst.x + dst.w - rt * kx, dst.x + dst.w};
    // Sprite rows run from the top; screen rows from the bottom.
    const float sy[4] = {0, t, s.pixels.h - b, s.pixels.h};
    // These values fall as the row number rises, so a row's lower edge is dy[row + 1].
    const float dy[4] = {dst.y + dst.h, dst.y + dst.h - t * ky, dst.y + b * ky, dst.y};
    Vec2 pivotScreen = frame.ScreenPivot();
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            float pw = sx[col + 1] - sx[col], ph = sy[row + 1] - sy[row];
            Rect d{dx[col], dy[row + 1], dx[col + 1] - dx[col], dy[row] - dy[row + 1]};
            // A border of 0 leaves empty slices; with all four at 0 only the centre is drawn, as a
            // plain stretched sprite.
            if (pw <= 0 || ph <= 0 || d.w <= 0 || d.h <= 0) continue;
            DrawOptions o = base;
            o.pivot = PivotIn(d, pivotScreen);
            r.DrawSprite(SubSprite(s, sx[col], sy[row], pw, ph), d, o);
        }
    }
}

// Returns false and changes nothing without a current Renderer, a known sprite or a RectTransform.
// A 32 by 16 sprite at pixelScale 4 sets a size of 128 by 64.
bool Image::SetNativeSize() {
    Renderer* r = Renderer::Current();
    const Sprite* s = r && !sprite.empty() ? r->GetSprite(sprite) : nullptr;
    auto* rt = gameObject() ? gameObject()->GetComponent<RectTransform>() : nullptr;
    if (!s || !rt) return false;
    rt->SetSize({s->pixels.w * pixelScale, s->pixels.h * pixelScale});
    return true;
}

}  // namespace engine
