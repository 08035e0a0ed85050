// The interface toolkit: canvas scaling, hit testing, pointer events, the cut-out, layouts, toggles,
// the text field and the drawing order.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CutoutMask.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LinearLayoutGroup.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "ui/UiTestSupport.h"

using namespace engine;
using bwtest::BoxJson;
using bwtest::CanvasJson;
using bwtest::Px;
using nlohmann::json;

namespace {

// Adds nothing to UiFixture but a suite name for tests that build their own scene. GoogleTest
// makes a fresh fixture object for each TEST_F, so members never carry over from one test to the
// next.
class UiToolkit : public bwtest::UiFixture {};

// By default the scale is the screen height over 1080 and the canvas width is the screen width
// over that scale. At 960 x 720 this gives 720 / 1080 = 2/3 and 960 / (2/3) = 1440, while the
// canvas height stays 1080 in each case.
TEST_F(UiToolkit, CanvasFollowsTheScreenHeightAndPlacesAnchoredElements) {
    Build(CanvasJson("C", {{{"name", "Corner"},
                            {"components", {{{"type", "RectTransform"}, {"anchorMin", {1, 1}}, {"anchorMax", {1, 1}},
                                             {"pivot", {1, 1}}, {"anchoredPosition", {-40, -30}}, {"sizeDelta", {200, 100}}}}}}}));
    auto* canvas = Find("C")->GetComponent<Canvas>();
    auto* corner = Find("Corner")->GetComponent<RectTransform>();
    struct Case {
        int w, h;
        float scale, canvasW;
    } cases[] = {{1920, 1080, 1, 1920}, {1280, 720, 2.0f / 3, 1920}, {2400, 1080, 1, 2400}, {960, 720, 2.0f / 3, 1440}};
    // The same canvas lives through all the cases, so its scale, its size and the corner's place
    // have to follow Screen::Set and cannot be worked out once when the scene is built.
    for (auto& c : cases) {
        Screen::Set(c.w, c.h);
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4);
        EXPECT_NEAR(canvas->size().x, c.canvasW, 0.01);
        EXPECT_NEAR(canvas->size().y, 1080, 0.01);
        EXPECT_NEAR(canvas->rectTransform()->rect().w, c.canvasW, 0.01) << "others read the canvas size from its rect";
        // 40 units from the right edge, 30 from the top, in screen pixels.
        Rect r = corner->GetScreenRect();
        // Screen y grows upward, so y + h is the top edge. At 1280 x 720 the box ends at 1280 - 40
        // * 2/3 = 1253.33 on the right and 720 - 30 * 2/3 = 700 at the top, and it is 133.33 wide.
        EXPECT_NEAR(r.x + r.w, c.w - 40 * c.scale, 0.01);
        EXPECT_NEAR(r.y + r.h, c.h - 30 * c.scale, 0.01);
        EXPECT_NEAR(r.w, 200 * c.scale, 0.01);
        // Canvas coordinates start at the left edge of the screen here, not at its centre: the
        // last screen column of a 960 x 720 screen maps to 960 / (2/3) = 1440, the full canvas
        // width.
        EXPECT_NEAR(canvas->ScreenToCanvas({static_cast<float>(c.w), 0}).x, c.canvasW, 0.01);
    }
}

// Expanding, the canvas always holds the whole 1920 x 1080: it matches the height on screens of
// 16:9 and wider, the width on narrower ones (and grows taller there). An unknown mode keeps the blend.
TEST_F(UiToolkit, AnExpandingCanvasHoldsTheWholeReferenceAtAnyAspect) {
    json scene = CanvasJson("C", {});
    // The key goes into the first entry of the components array, so this relies on CanvasJson
    // putting the canvas component there.
    scene["components"][0]["screenMatchMode"] = "expand";
    Build(scene);
    auto* canvas = Find("C")->GetComponent<Canvas>();
    // The expected scale is the smaller of w / 1920 and h / 1080. For 500 x 700 these are 0.260
    // and 0.648, so the width decides and the canvas becomes 700 / (500 / 1920) = 2688 tall. For
    // 1280 x 360 the height decides with 1/3, and the width grows to 3840.
    struct Case {
        int w, h;
        float scale, canvasW, canvasH;
    } cases[] = {{1920, 1080, 1, 1920, 1080}, {1280, 360, 1.0f / 3, 3840, 1080}, {500, 700, 500.0f / 1920, 1920, 2688},
                 {960, 720, 0.5f, 1920, 1440}, {1280, 720, 2.0f / 3, 1920, 1080}};
    for (auto& c : cases) {
        Screen::Set(c.w, c.h);
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4);
        EXPECT_NEAR(canvas->size().x, c.canvasW, 0.05);
        EXPECT_NEAR(canvas->size().y, c.canvasH, 0.05);
    }
    json blend = CanvasJson("D", {});
    blend["components"][0]["screenMatchMode"] = "shrink";
    Build(blend);
    // A narrow screen is needed to tell the modes apart: at 500 x 700 expanding would give a
    // height of 2688, matching the height gives 1080. At 16:9 both would give 1080.
    Screen::Set(500, 700);
    EXPECT_NEAR(Find("D")->GetComponent<Canvas>()->size().y, 1080, 0.01) << "an unknown mode matches the height";
    // The screen size is static state, not part of the canvas, so without this call 500 x 700
    // would still be set when the test body ends.
    Screen::Set(1280, 720);
}

// Two setters write one place, so after either of them the screen rectangle must agree. The
// numbers match one to one because the box hangs from the middle of the canvas and the scale is 1;
// Px takes the same offsets from the screen centre.
TEST_F(UiToolkit, LocalPositionAndAnchoredPositionMoveTogether) {
    Build(CanvasJson("C", {BoxJson("Box", 100, 50, 10, 10)}));
    auto* box = Find("Box");
    auto* rt = box->GetComponent<RectTransform>();
    EXPECT_EQ(rt->GetScreenRect().Center(), Px(100, 50));
    EXPECT_EQ(box->localPosition().xy(), Vec2(100, 50)) << "the local position mirrors the pivot's place";
    box->SetLocalPosition({-200, 0, 0});
    EXPECT_EQ(rt->GetScreenRect().Center(), Px(-200, 0));
    EXPECT_EQ(rt->GetAnchoredPosition(), Vec2(-200, 0));
    // The y of 5000 lies far above the screen. Positions are not clamped to the canvas, which is
    // what lets a window be parked outside the view.
    rt->SetAnchoredPosition({0, 5000});
    EXPECT_EQ(rt->GetScreenRect().Center(), Px(0, 5000));
}

// Back fills the screen; A and B overlap with B the later sibling; A's child sits inside A; Glass
// covers part of A without catching touches; a hidden box and a second canvas with a higher order
// (made first) complete the picture.
class HitTest : public bwtest::UiFixture {
protected:
    // Overriding SetUp replaces the base version, so that one has to be called by hand, and before
    // anything is built.
    void SetUp() override {
        UiFixture::SetUp();
        Build(CanvasJson("Front", {BoxJson("Top", 600, 300, 100, 100)}, 5));
        json back = {{"name", "Back"}, {"components", {{{"type", "RectTransform"}, {"stretch", true}}, {{"type", "Image"}}}}};
        Build(CanvasJson("Main", {back,
                                  BoxJson("A", 0, 0, 400, 400, json::array(), {BoxJson("AChild", -150, -150, 80, 80)}),
                                  BoxJson("B", 150, 150, 300, 300),
                                  BoxJson("Glass", -100, 0, 150, 150, {{{"type", "Text"}, {"text", "hi"}}}),
                                  BoxJson("Hidden", -700, 0, 200, 200)}));
        // Glass carries a Text besides its Image. Only the image is told to let touches through,
        // so the case at (-100, 0) also shows that a text catches no touch by itself.
        Find("Glass")->GetComponent<Image>()->raycastTarget = false;
        Find("Hidden")->SetActive(false);
    }
};

// The points follow from the boxes' extents around the screen centre: A spans -200 to 200 and B
// spans 0 to 300 on both axes, so (100, 100) is in both and (280, 280) in B alone. AChild spans
// -190 to -110. Glass reaches up only to y = 75, so (-170, 100) is plain A.
TEST_F(HitTest, TopmostElementRespectsSiblingsChildrenRaycastTargetsAndCanvasOrder) {
    struct Case {
        Vec2 p;
        const char* expect;
    } cases[] = {
        {Px(-100, 0), "A"},         // under Glass, which lets the touch through
        {Px(100, 100), "B"},        // A and B overlap: the later sibling is in front
        {Px(-150, -150), "AChild"}, // a child is in front of its parent
        {Px(-170, 100), "A"},
        {Px(280, 280), "B"},
        {Px(-700, 0), "Back"},      // the hidden box catches nothing
        {Px(600, 300), "Top"},      // the higher canvas wins though it was made first
        {Px(900, -500), "Back"},
    };
    for (auto& c : cases) EXPECT_EQ(HitName(c.p), c.expect) << c.p.x << "," << c.p.y;
    EXPECT_TRUE(eng->input.IsPointerOverUI(Px(0, 0)));
    // Canvases are no touch targets themselves. With Back off, both still span the screen, yet no
    // element is left at (900, -500) and the point counts as free.
    Find("Back")->SetActive(false);
    EXPECT_FALSE(eng->input.IsPointerOverUI(Px(900, -500))) << "the world gets touches where no control is";
}

TEST_F(HitTest, RotatedElementsAreHitInTheirOwnShape) {
    auto* b = Find("B");
    // B turns about its centre (150, 150) and its half side is 150. The point 140 right and 140 up
    // lies 198 along the diagonal, which the turn makes a local axis, so it falls outside. The
    // point 200 to the right becomes about 141 on each local axis, which is still inside.
    b->SetLocalRotation(45);
    // The corner of the unrotated square is no longer covered; the middle of an edge pushed out is.
    EXPECT_EQ(HitName(Px(150 + 140, 150 + 140)), "Back");
    EXPECT_EQ(HitName(Px(150 + 200, 150)), "B");
}

// A button under a full-screen cover with one hole in the middle.
class Cutout : public bwtest::UiFixture {
protected:
    // Builds the scene for one hole shape. It is called from the test bodies and not from SetUp
    // because the shape differs per case. The cover refers to the hole by the path "Hole", so that
    // name has to match the object built here.
    void Make(const char* shape) {
        renderer.AddSprite("circle", 64, 64);
        json hole = {{"name", "Hole"},
                     {"components", {{{"type", "RectTransform"}, {"sizeDelta", {200, 200}}},
                                     {{"type", "Image"}, {"sprite", "circle"}, {"raycastTarget", false}, {"color", {1, 1, 1, 0}}}}}};
        json cover = {{"name", "Cover"},
                      {"components", {{{"type", "RectTransform"}, {"stretch", true}},
                                      {{"type", "CutoutMask"}, {"color", {0, 0, 0, 0.6}},
                                       {"holes", {{{"path", "Hole"}, {"shape", shape}}}}}}}};
        // The hole is the last sibling and so lies in front of the cover, but it is fully
        // transparent and no raycast target. It only gives the cover a place and a size; the touch
        // is decided between Cover and Under.
        Build(CanvasJson("C", {BoxJson("Under", 0, 0, 400, 400, {{{"type", "Button"}}}), cover, hole}));
        Find("Under")->GetComponent<Button>()->onClick.AddListener([this] { ++clicks; });
    }
    // Counts the clicks that reach Under, whichever way they get there.
    int clicks = 0;
};

TEST_F(Cutout, TouchesPassOnlyThroughTheHole) {
    // The hole is 200 wide, so its circle has a radius of 100. (90, 90) is 127 from the centre:
    // outside the circle, but inside the square that "rect" uses. Under reaches 200 to each side,
    // so at (150, 0) a wrong answer would show as "Under".
    struct Case {
        const char* shape;
        Vec2 p;
        const char* expect;
    } cases[] = {
        {"circle", Px(0, 0), "Under"},   {"circle", Px(95, 0), "Under"},  {"circle", Px(0, -99), "Under"},
        {"circle", Px(90, 90), "Cover"},  // inside the hole's square, outside its circle
        {"circle", Px(150, 0), "Cover"},  {"circle", Px(800, 400), "Cover"},
        {"auto", Px(90, 90), "Cover"},    // a hole with a sprite is round
        {"rect", Px(90, 90), "Under"},    {"rect", Px(150, 0), "Cover"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.shape) + " " + std::to_string(c.p.x) + "," + std::to_string(c.p.y));
        // Make adds a whole canvas each time. Without clearing first, the covers of earlier rounds
        // would still be there and could catch the touch.
        eng->scene.Clear();
        Make(c.shape);
        EXPECT_EQ(HitName(c.p), c.expect);
    }
}

TEST_F(Cutout, ATapInTheHoleClicksTheControlBelowAndTheCoverIsDrawnAroundIt) {
    Make("circle");
    Tap(Px(150, 0));
    EXPECT_EQ(clicks, 0) << "the cover catches a tap on the button outside the hole";
    Tap(Px(10, 10));
    EXPECT_EQ(clicks, 1);

    Draw();
    // The flags gather over all dimming rectangles, so the test fixes which points are dimmed and
    // not how the cover is cut up. (60, 60) is 85 from the centre, inside the radius of 100; (95,
    // 95) is 134 away, outside the circle but within its square.
    bool centreCovered = false, outsideCovered = false, cornerCovered = false;
    for (auto& c : renderer.calls) {
        // The cover's dimming fills (the button below is a plain white rectangle).
        if (c.kind != bwtest::RecordingRenderer::Kind::Fill || c.color.a > 0.9f) continue;
        centreCovered |= c.dst.Contains(Px(0, 0)) || c.dst.Contains(Px(60, 60));
        outsideCovered |= c.dst.Contains(Px(150, 0));
        cornerCovered |= c.dst.Contains(Px(95, 95));
    }
    EXPECT_FALSE(centreCovered);
    EXPECT_TRUE(outsideCovered);
    EXPECT_TRUE(cornerCovered) << "a round hole leaves the corners of its square covered";
}

class Buttons : public bwtest::UiFixture {
protected:
    // Both buttons append their letter to one string, so a test sees which button clicked, how
    // often and in what order from a single comparison.
    void SetUp() override {
        UiFixture::SetUp();
        Build(CanvasJson("C", {BoxJson("A", -300, 0, 200, 100, {{{"type", "Button"}}}),
                               BoxJson("B", 300, 0, 200, 100, {{{"type", "Button"}}})}));
        a = Find("A")->GetComponent<Button>();
        b = Find("B")->GetComponent<Button>();
        a->onClick.AddListener([this] { log += "A"; });
        b->onClick.AddListener([this] { log += "B"; });
    }
    // Both pointers are borrowed from objects in the scene and hold only as long as the scene
    // built in SetUp stands.
    Button* a = nullptr;
    Button* b = nullptr;
    std::string log;
};

TEST_F(Buttons, AClickNeedsPressAndReleaseOnTheSameButton) {
    const Vec2 onA = Px(-300, 0), onB = Px(300, 0), off = Px(0, 400);
    TouchDown(onA);
    TouchUp(onA);
    EXPECT_EQ(log, "A");
    log.clear();
    // A press on one button and a release on the other must click neither, hence the empty log and
    // not "B".
    TouchDown(onA);
    TouchUp(onB);
    EXPECT_EQ(log, "") << "released on another button";
    TouchDown(onA);
    TouchMove(off);
    // The release lands 20 right and 10 up from the press. The button reaches 100 and 50 from its
    // centre, so this is still on A: the two points have to share the button, not the position.
    TouchMove(onA + Vec2{20, 10});
    TouchUp(onA + Vec2{20, 10});
    EXPECT_EQ(log, "A") << "wandering off and back before release still clicks";
    log.clear();
    TouchDown(onA);
    TouchUp(off);
    EXPECT_EQ(log, "");
    // A tap whose press and release arrive within one frame.
    eng->input.FeedTouch(3, TouchPhase::Began, onB);
    eng->input.FeedTouch(3, TouchPhase::Ended, onB);
    // Both phases are already waiting when the first frame runs. An input that kept just the
    // latest state of each touch would see only the release here, and the click would be lost.
    Step(2);
    EXPECT_EQ(log, "B");
}

TEST_F(Buttons, TheMouseIsThePointerWithoutTouchesAndDisabledButtonsIgnoreIt) {
    const Vec2 onA = Px(-300, 0);
    eng->input.FeedMouseButton(0, true, onA);
    Step();
    EXPECT_TRUE(a->IsPressed());
    EXPECT_NE(Find("A")->GetComponent<Image>()->tint, Color::White()) << "pressed look";
    eng->input.FeedMouseButton(0, false, onA);
    Step();
    EXPECT_EQ(log, "A");
    EXPECT_EQ(Find("A")->GetComponent<Image>()->tint, a->hoverColor) << "released, still under the mouse";

    // No frame passes between the call and the check, so the setter has to recolour the image
    // itself and may not leave it to the next update.
    a->SetInteractable(false);
    EXPECT_EQ(Find("A")->GetComponent<Image>()->tint, a->disabledColor);
    Tap(onA);
    // The log was not cleared after the mouse click, so "A" means that the tap added nothing.
    EXPECT_EQ(log, "A") << "a disabled button does not click";
    EXPECT_EQ(HitName(onA), "A") << "but still covers what is below";
}

// A press handler reports down and up directly and needs no finished click. Once drag callbacks
// are set, the same touch also runs through begin, drag and end, and the log fixes how the two
// sequences interleave.
TEST_F(UiToolkit, PressHandlersActAtTouchAndReleaseAndDragsFollowTheFinger) {
    Build(CanvasJson("C", {BoxJson("Pad", 0, 0, 300, 300, {{{"type", "PointerHandler"}}})}));
    auto* h = Find("Pad")->GetComponent<PointerHandler>();
    std::string log;
    h->onPointerDown = [&](const PointerEventData&) { log += "down "; };
    h->onPointerUp = [&](const PointerEventData&) { log += "up "; };
    TouchDown(Px(0, 0));
    EXPECT_EQ(log, "down ") << "acts the moment the finger lands";
    TouchUp(Px(0, 0));
    EXPECT_EQ(log, "down up ");

    log.clear();
    h->onBeginDrag = [&](const PointerEventData&) { log += "begin "; };
    // The event tells whether the finger is still over something. The pad reaches 150 from the
    // centre, so (100, 0) logs "drag " and (900, 500), where nothing lies, logs "drag-off ".
    h->onDrag = [&](const PointerEventData& e) { log += e.hit ? "drag " : "drag-off "; };
    h->onEndDrag = [&](const PointerEventData&) { log += "end "; };
    TouchDown(Px(0, 0));
    // The distance that starts a drag lies somewhere between this move of 4 pixels and the next
    // one to 100.
    TouchMove(Px(4, 0));
    EXPECT_EQ(log, "down ") << "small movements are not a drag";
    TouchMove(Px(100, 0));
    TouchMove(Px(900, 500));
    TouchUp(Px(900, 500));
    // The move that passes the threshold brings both begin and the first drag. On release, up
    // comes before end, and both still go to the pad although the finger lifts far away from it.
    EXPECT_EQ(log, "down begin drag drag-off up end ") << "the drag keeps its target off the element";
}

TEST_F(UiToolkit, TextFieldTypesDeletesWholeLettersAndEndsOnEnter) {
    // The InputField entry names neither child, so the component has to find Text and Placeholder
    // itself; the names and the nesting matter here.
    json field = BoxJson("Field", 0, 0, 600, 80, {{{"type", "InputField"}, {"characterLimit", 5}}},
                         {{{"name", "Text"}, {"components", {{{"type", "RectTransform"}, {"stretch", true}}, {{"type", "Text"}}}}},
                          {{"name", "Placeholder"}, {"components", {{{"type", "RectTransform"}, {"stretch", true}}, {{"type", "Text"}, {"text", "..."}}}}}});
    Build(CanvasJson("C", {field, BoxJson("Elsewhere", 0, 300, 100, 100)}));
    auto* f = Find("Field")->GetComponent<InputField>();
    std::vector<std::string> ended;
    // Collects the text handed over each time editing ends, so its size counts the endings,
    // whatever caused them.
    f->onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
    auto type = [&](const std::string& t) {
        eng->input.FeedText(t);
        Step();
    };
    // Press and release get a frame each, so one call makes one complete key stroke and the same
    // key can be pressed again later.
    auto key = [&](Key k) {
        eng->input.FeedKey(k, true);
        Step();
        eng->input.FeedKey(k, false);
        Step();
    };
    type("x");
    EXPECT_EQ(f->text(), "") << "typing needs focus";
    Tap(Px(0, 0));
    EXPECT_TRUE(f->isFocused());
    EXPECT_FALSE(Find("Placeholder")->activeSelf());
    // The last letter takes two bytes in UTF-8, C3 A9. The backspace below must remove both, since
    // dropping one byte would leave a broken sequence behind the "ab".
    type("ab\xC3\xA9");  // a b é
    EXPECT_EQ(f->text(), "ab\xC3\xA9");
    key(Key::Backspace);
    EXPECT_EQ(f->text(), "ab") << "backspace takes the whole letter";
    // Two letters are there and five arrive, which would make seven. The field takes "cde" and
    // drops "fg", so input that is too long is cut and not refused as a whole.
    type("cdefg");
    EXPECT_EQ(f->text(), "abcde") << "five letters at most";
    EXPECT_EQ(Find("Text")->GetComponent<Text>()->text(), "abcde");
    key(Key::Enter);
    EXPECT_FALSE(f->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"abcde"}));

    Tap(Px(0, 0));
    // Nothing was typed in this round, yet the ending is still reported, which brings the count to
    // 2.
    Tap(Px(0, 300));
    EXPECT_FALSE(f->isFocused()) << "a press elsewhere ends the editing";
    EXPECT_EQ(ended.size(), 2u);

    // Read-only blocks changes, not focus: the tap still focuses the field, and neither the typed
    // letters nor the backspace alter its text.
    f->readOnly = true;
    Tap(Px(0, 0));
    type("zz");
    key(Key::Backspace);
    EXPECT_EQ(f->text(), "abcde") << "read-only";
    EXPECT_TRUE(f->isFocused());
    // Deactivating the field has to drop the focus at once, without a frame in between, and it
    // reports the ending like the other ways do.
    Find("Field")->SetActive(false);
    EXPECT_FALSE(f->isFocused()) << "hiding the field ends the editing";
    EXPECT_EQ(ended.size(), 3u);
}

TEST_F(UiToolkit, GridPlacesCellsUntilItsLayoutIsSwitchedOff) {
    // The cells bring no size of their own, so the 100 x 50 seen below can come only from the
    // grid's cellSize.
    json cells = json::array();
    for (int i = 0; i < 5; ++i)
        cells.push_back({{"name", "Cell" + std::to_string(i)}, {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}}}}});
    Build(CanvasJson("C", {{{"name", "Grid"},
                            {"components", {{{"type", "RectTransform"}, {"sizeDelta", {400, 300}}},
                                            {{"type", "GridLayoutGroup"}, {"cellSize", {100, 50}}, {"spacing", {10, 20}},
                                             {"padding", {5, 5, 7, 7}}, {"constraint", "fixedColumnCount"}, {"constraintCount", 3}}}},
                            {"children", cells}}}));
    // Read before anything is drawn: the layout applies to position queries too.
    auto rectOf = [&](int i) { return Find("Cell" + std::to_string(i))->GetComponent<RectTransform>()->GetScreenRect(); };
    // The grid's top-left corner is at (-200, 150) from the centre.
    EXPECT_EQ(rectOf(0), (Rect{960 - 200 + 5, 540 + 150 - 7 - 50, 100, 50}));
    // Each column lies 100 + 10 = 110 further right, so the third cell is 220 in. Each row lies 50
    // + 20 = 70 lower, which is subtracted because y grows upward. The padding adds 5 at the left
    // and 7 at the top.
    EXPECT_EQ(rectOf(2), (Rect{960 - 200 + 5 + 220, 540 + 150 - 7 - 50, 100, 50}));
    EXPECT_EQ(rectOf(3), (Rect{960 - 200 + 5, 540 + 150 - 7 - 50 - 70, 100, 50})) << "fourth cell starts the second row";
    EXPECT_EQ(HitName(rectOf(4).Center()), "Cell4") << "hit testing sees the laid-out places";

    auto* grid = Find("Grid")->GetComponent<GridLayoutGroup>();
    grid->SetEnabled(false);
    // Zero puts the cell's centre on the grid's left edge at 960 - 200 = 760, so its own left edge
    // is at 710. The anchors the layout gave the cell therefore stay when the layout is switched
    // off.
    Find("Cell0")->GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});
    Draw();
    EXPECT_EQ(rectOf(0).x, 960 - 200 - 50) << "with the layout off a moved cell stays";
    // Switching the layout on again overwrites the position set by hand, and the cell returns to
    // 760 + 5 = 765.
    grid->SetEnabled(true);
    Draw();
    EXPECT_EQ(rectOf(0).x, 960 - 200 + 5);
}

TEST_F(UiToolkit, RowLayoutSharesTheRowWhenItControlsWidths) {
    json kids = json::array();
    for (int i = 0; i < 3; ++i)
        kids.push_back({{"name", "K" + std::to_string(i)}, {"components", {{{"type", "RectTransform"}, {"sizeDelta", {50, 40}}}}}});
    Build(CanvasJson("C", {{{"name", "Row"},
                            {"components", {{{"type", "RectTransform"}, {"sizeDelta", {320, 100}}},
                                            {{"type", "HorizontalLayoutGroup"}, {"spacing", 10}, {"childAlignment", "middleCenter"}}}},
                            {"children", kids}}}));
    Draw();
    auto r = [&](int i) { return Find("K" + std::to_string(i))->GetComponent<RectTransform>()->GetScreenRect(); };
    // 3×50 + 2×10 = 170 wide, centred in 320: starts 75 in.
    EXPECT_EQ(r(0), (Rect{960 - 160 + 75, 540 - 20, 50, 40}));
    // Two steps of 50 + 10 separate the first child from the third, which makes 120.
    EXPECT_EQ(r(2).x, 960 - 160 + 75 + 120);
    auto* row = Find("Row")->GetComponent<HorizontalLayoutGroup>();
    // With both flags on, the row's size decides instead of the children's: (320 - 2 * 10) / 3 =
    // 100 wide and the full 100 high. The third child then starts at 2 * (100 + 10) = 220. The
    // flags are assigned directly, so the next Draw has to pick them up.
    row->childControlWidth = row->childControlHeight = true;
    Draw();
    EXPECT_EQ(r(0), (Rect{960 - 160, 540 - 50, 100, 100}));
    EXPECT_EQ(r(2).x, 960 - 160 + 220);
}

TEST_F(UiToolkit, ToggleGroupKeepsExactlyOneOn) {
    json toggles = json::array();
    for (int i = 0; i < 3; ++i)
        toggles.push_back(BoxJson("T" + std::to_string(i), -300.0f + 300 * i, 0, 100, 100,
                                  {{{"type", "Toggle"}, {"isOn", false}, {"group", "Group"}}}));
    Build(CanvasJson("C", {{{"name", "Group"},
                            {"components", {{{"type", "RectTransform"}, {"stretch", true}}, {{"type", "ToggleGroup"}}}},
                            {"children", toggles}}}));
    Step();  // the group settles at its start: the first toggle turns on
    auto t = [&](int i) { return Find("T" + std::to_string(i))->GetComponent<Toggle>(); };
    EXPECT_TRUE(t(0)->isOn());
    std::string changes;
    // The listeners are added after the group has settled, so the first toggle turning on is not
    // in the log. The index is captured by value, because the loop variable is gone by the time a
    // listener runs.
    for (int i = 0; i < 3; ++i) t(i)->onValueChanged.AddListener([&changes, i](bool on) { changes += std::to_string(i) + (on ? "+" : "-"); });
    Tap(Px(0, 0));
    EXPECT_TRUE(t(1)->isOn());
    EXPECT_FALSE(t(0)->isOn());
    EXPECT_EQ(changes, "0-1+") << "the others go off before the new one reports";
    Tap(Px(0, 0));
    EXPECT_TRUE(t(1)->isOn()) << "the one that is on cannot be switched off";
    // The rule holds for code as it does for taps: switching off the only active toggle is
    // refused. To move on, another one has to be switched on, as the next call does.
    t(1)->SetIsOn(false);
    EXPECT_TRUE(t(1)->isOn());
    t(2)->SetIsOn(true);
    EXPECT_EQ(Find("Group")->GetComponent<ToggleGroup>()->ActiveToggles(), std::vector<Toggle*>{t(2)});

    Find("Group")->GetComponent<ToggleGroup>()->allowSwitchOff = true;
    Tap(Px(300, 0));
    EXPECT_FALSE(t(2)->isOn()) << "with switching off allowed, none may be on";
}

TEST_F(UiToolkit, DrawingGoesParentsFirstInChildOrderByCanvasOrder) {
    // The name "missing", used by one box below, is left out here on purpose of the check: an
    // image whose sprite is not registered shows up as "#fill".
    for (const char* s : {"back", "a", "a1", "b", "top", "panel", "bar"}) renderer.AddSprite(s, 16, 16);
    auto spriteBox = [](const std::string& name, const std::string& sprite, json children = json::array()) {
        return json{{"name", name},
                    {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}, {"sprite", sprite}}}},
                    {"children", children}};
    };
    // Built first but with order 3, so its sprite must still come last in the list.
    Build(CanvasJson("High", {spriteBox("Top", "top")}, 3));
    Build(CanvasJson("Low", {spriteBox("Back", "back"), spriteBox("A", "a", {spriteBox("A1", "a1")}), spriteBox("B", "b"),
                             spriteBox("Off", "missing"), spriteBox("Gone", "a")}));
    Find("Gone")->SetActive(false);
    Draw();
    EXPECT_EQ(renderer.Order(), (std::vector<std::string>{"back", "a", "a1", "b", "#fill", "top"}))
        << "a missing sprite draws a plain rectangle; inactive objects are skipped";

    // A closed window waits off screen: nothing of it reaches the renderer.
    Find("A")->GetComponent<RectTransform>()->SetAnchoredPosition({1.5f * 1920, 0});
    // The object now sits 2880 right of the centre, and the screen ends after 960. Its child moves
    // along with it, so both "a" and "a1" drop out of the list.
    Draw();
    EXPECT_EQ(renderer.Order(), (std::vector<std::string>{"back", "b", "#fill", "top"}));
}

TEST_F(UiToolkit, SlicedAndFilledImagesCutTheirSprites) {
    renderer.AddSprite("panel", 48, 48);
    renderer.AddSprite("bar", 60, 6);
    Build(CanvasJson("C", {{{"name", "Panel"},
                            {"components", {{{"type", "RectTransform"}, {"sizeDelta", {400, 200}}},
                                            {{"type", "Image"}, {"sprite", "panel"}, {"imageType", "sliced"},
                                             {"border", {12, 12, 12, 12}}, {"pixelScale", 2}}}}},
                           {{"name", "Bar"},
                            {"components", {{{"type", "RectTransform"}, {"sizeDelta", {600, 60}}, {"anchoredPosition", {0, 300}}},
                                            {{"type", "Image"}, {"sprite", "bar"}, {"imageType", "filled"}, {"fillAmount", 0.25}}}}}}));
    Draw();
    // Nine pieces for the sliced panel and one for the bar. This has to be an ASSERT, since the
    // indexes below would read past the end of a shorter list.
    ASSERT_EQ(renderer.calls.size(), 10u);
    auto& corner = renderer.calls[0];
    EXPECT_EQ(corner.dst, (Rect{960 - 200, 540 + 100 - 24, 24, 24})) << "top-left corner keeps 12 pixels × 2";
    EXPECT_EQ(corner.opt.fill, FillMethod::None);
    // The pieces come row by row from the top left, so index 4 is the middle one. The border of 12
    // doubled takes 24 from each side: 400 - 48 = 352 and 200 - 48 = 152.
    auto& centre = renderer.calls[4];
    EXPECT_EQ(centre.dst, (Rect{960 - 200 + 24, 540 - 100 + 24, 352, 152}));
    // The bar follows the nine panel pieces. Its rectangle is already cut to 600 * 0.25 = 150,
    // with the left edge unmoved.
    auto& bar = renderer.calls[9];
    EXPECT_EQ(bar.dst, (Rect{960 - 300, 540 + 300 - 30, 150, 60})) << "a quarter of the bar from the left";
}

}  // namespace

namespace {

TEST_F(Buttons, TheControlUnderTheMouseShowsItsHoverLookAndAFingerClearsIt) {
    const Vec2 onA = Px(-300, 0), onB = Px(300, 0), off = Px(0, 400);
    auto tint = [this](const char* name) { return Find(name)->GetComponent<Image>()->tint; };
    struct Case {
        const char* name;
        Vec2 mouse;
        bool hoverA, hoverB;
    } cases[] = {{"over A", onA, true, false}, {"over B", onB, false, true}, {"over nothing", off, false, false}};
    // The mouse goes straight from A to B and then to empty space, so each round also checks that
    // the button just left loses its hover look.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng->input.FeedMouseMove(c.mouse);
        Step();
        EXPECT_EQ(a->IsHovered(), c.hoverA);
        EXPECT_EQ(b->IsHovered(), c.hoverB);
        EXPECT_EQ(tint("A"), c.hoverA ? a->hoverColor : a->normalColor);
        EXPECT_EQ(tint("B"), c.hoverB ? b->hoverColor : b->normalColor);
    }
    // Pressed beats hovered; disabled beats both.
    eng->input.FeedMouseMove(onA);
    eng->input.FeedMouseButton(0, true, onA);
    Step();
    EXPECT_EQ(tint("A"), a->pressedColor);
    eng->input.FeedMouseButton(0, false, onA);
    Step();
    a->SetInteractable(false);
    EXPECT_EQ(tint("A"), a->disabledColor);
    // The mouse has not moved and no frame has passed, so the hover state must survive being
    // disabled and show again at once.
    a->SetInteractable(true);
    EXPECT_EQ(tint("A"), a->hoverColor);
    // A finger on the screen: the mouse no longer hovers anything.
    TouchDown(onB);
    // The finger lies on B and the mouse was last seen over A. The touch takes over as the
    // pointer, so A loses its hover although it was not touched.
    EXPECT_FALSE(a->IsHovered());
    EXPECT_EQ(tint("A"), a->normalColor);
    TouchUp(onB);
}

} // namespace
