// The front ends: SDL events become engine input, headless runs write screenshots on request, and a
// windowed start without a display says so.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "engine/input/Input.h"
#include "platform/SdlApp.h"
#include "platform/SdlInput.h"
#include "tests/render/RenderFixture.h"

namespace render_test {
namespace {

using engine::Key;
using engine::TouchPhase;

// Feeds hand-made SDL events to an SdlInput, which passes them on to an engine::Input, with no
// window or SDL event queue involved. What was fed shows up after the next BeginFrame, so each
// step is feed, BeginFrame, then check. The later tests run larger pieces: one removes the display
// variables and reads the reported reason, another drives GameApp from script files in a scratch
// folder and inspects the PNGs and the return code. The event helpers start from a zeroed
// SDL_Event, so a field that a test leaves out is 0.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// Positions are in window points with y from the top, as SDL reports them. The default which of 0
// is an ordinary mouse; SDL_TOUCH_MOUSEID marks an event that SDL made from a touch.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}
// Fills in the scancode but not keysym.sym, which stays 0, so a key is recognised here by its
// physical position alone.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode sc, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = sc;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// SDL gives finger positions as fractions of the window with y from the top. At 1280x720 pixels,
// (0.25, 0.25) becomes x = 0.25 * 1280 = 320 and y = 720 - 0.25 * 720 = 540; y = 1.0 is the bottom
// edge and becomes 0.
TEST(SdlInputTest, FingersBecomeTouchesInPixelsFromTheLowerLeft) {
    engine::Input input;
    SdlInput sdl;
    sdl.SetSizes(640, 360, 1280, 720); // a high-DPI window: two pixels a point
    sdl.Feed(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f), input);
    sdl.Feed(Finger(SDL_FINGERDOWN, 77, 0.5f, 1.0f), input);
    input.BeginFrame();
    ASSERT_EQ(input.touchCount(), 2);
    // The SDL ids 9001 and 77 are replaced by small ids handed out in order of arrival.
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).position, (engine::Vec2{320, 540}));
    EXPECT_EQ(input.GetTouch(1).fingerId, 1);
    EXPECT_EQ(input.GetTouch(1).position, (engine::Vec2{640, 0}));

    sdl.Feed(Finger(SDL_FINGERMOTION, 9001, 0.5f, 0.5f), input);
    // A lifted finger is still listed for one more frame, with phase Ended, so game code can react
    // to the release.
    sdl.Feed(Finger(SDL_FINGERUP, 77, 0.5f, 1.0f), input);
    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).position, (engine::Vec2{640, 360}));
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Ended);
    // A new finger takes the lowest free id; motion of an unknown finger is dropped.
    sdl.Feed(Finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f), input);
    sdl.Feed(Finger(SDL_FINGERMOTION, 12345, 0.9f, 0.9f), input);
    input.BeginFrame();
    // Finger 77 left the list after its Ended frame, which frees id 1 for finger 5. Finger 9001
    // keeps id 0 although no event for it came in this frame.
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.GetTouch(1).fingerId, 1);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(sdl.activeFingers(), 2u);
}

TEST(SdlInputTest, MouseIsThePointerAndTouchMadeMouseEventsAreIgnored) {
    engine::Input input;
    SdlInput sdl;
    sdl.SetSizes(640, 360, 1280, 720);
    sdl.Feed(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID), input);
    input.BeginFrame();
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_EQ(input.touchCount(), 0);

    // The right button is engine button 1 and the left is 0. Point (100, 50) is doubled to pixels
    // and flipped: x = 200, y = 720 - 100 = 620.
    sdl.Feed(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 50), input);
    input.BeginFrame();
    EXPECT_TRUE(input.GetMouseButtonDown(1));
    EXPECT_EQ(input.mousePosition(), (engine::Vec2{200, 620}));
    EXPECT_EQ(input.touchCount(), 0) << "the mouse must not make touches";
    sdl.Feed(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 100, 50), input);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // Only the precise field is set and the whole-number wheel.y stays 0, so the 2 expected below
    // can come from nowhere else.
    wheel.wheel.preciseY = 2;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    sdl.Feed(wheel, input);
    input.BeginFrame();
    EXPECT_TRUE(input.GetMouseButtonUp(1));
    EXPECT_EQ(input.mouseWheel(), 2);
}

TEST(SdlInputTest, KeysMapByScancodeAndRepeatsAreNotNewPresses) {
    struct Case {
        SDL_Scancode sc;
        Key key;
    };
    // Digits need care because SDL numbers its scancodes 1 to 9 and then 0. Both Enter keys share
    // one engine key, the right Shift counts as LeftShift, and a key without an engine counterpart
    // gives Unknown.
    const Case cases[] = {{SDL_SCANCODE_A, Key::A},
                          {SDL_SCANCODE_Z, Key::Z},
                          {SDL_SCANCODE_1, Key::Num1},
                          {SDL_SCANCODE_9, Key::Num9},
                          {SDL_SCANCODE_0, Key::Num0},
                          {SDL_SCANCODE_F1, Key::F1},
                          {SDL_SCANCODE_F12, Key::F12},
                          {SDL_SCANCODE_RETURN, Key::Enter},
                          {SDL_SCANCODE_KP_ENTER, Key::Enter},
                          {SDL_SCANCODE_RSHIFT, Key::LeftShift},
                          {SDL_SCANCODE_SPACE, Key::Space},
                          {SDL_SCANCODE_ESCAPE, Key::Escape},
                          {SDL_SCANCODE_LEFT, Key::Left},
                          {SDL_SCANCODE_END, Key::End},
                          {SDL_SCANCODE_F13, Key::Unknown}};
    for (const Case& c : cases)
        EXPECT_EQ(SdlInput::KeyFromScancode(c.sc), c.key) << SDL_GetScancodeName(c.sc);

    engine::Input input;
    SdlInput sdl;
    sdl.Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_D), input);
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyDown(Key::D));
    // No key-up was fed, so D is still held: the repeat leaves GetKey true but must not raise
    // GetKeyDown again.
    sdl.Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_D, true), input);
    input.BeginFrame();
    EXPECT_TRUE(input.GetKey(Key::D));
    EXPECT_FALSE(input.GetKeyDown(Key::D));
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // SDL carries typed text as UTF-8 in a fixed array inside the event. The two characters take
    // six bytes, and snprintf keeps the copy bounded and terminated.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "木剑");
    sdl.Feed(text, input);
    input.BeginFrame();
    EXPECT_EQ(input.textInput(), "木剑");
}

// Sets or clears environment variables for one test and puts them back afterwards.
class EnvGuard {
  public:
    // A null value removes the variable. Only the first call for a name saves the old value, so
    // setting it twice still restores what was there before the test.
    void Set(const char* name, const char* value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            // nullopt records that the variable did not exist, which differs from an empty value.
            // The text is copied because a later setenv or unsetenv may invalidate the pointer
            // from getenv.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Runs on scope exit, so the environment is also restored when an ASSERT leaves the test
    // early.
    ~EnvGuard() {
        for (auto& [k, v] : saved_) {
            if (v)
                setenv(k.c_str(), v->c_str(), 1);
            else
                unsetenv(k.c_str());
        }
    }

  private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(SdlAppTest, NoDisplayIsReportedInsteadOfOpeningAWindow) {
    EnvGuard env;
    env.Set("DISPLAY", nullptr);
    env.Set("WAYLAND_DISPLAY", nullptr);
    // SDL itself reads this variable to choose a video driver, so it is cleared too and the result
    // does not hang on the caller's shell.
    env.Set("SDL_VIDEODRIVER", nullptr);
    std::string why;
    EXPECT_FALSE(SdlApp::DisplayAvailable(&why));
    EXPECT_EQ(why, "neither DISPLAY nor WAYLAND_DISPLAY is set");
}

// Returns the ARGB value of the middle pixel and puts the size in w and h. A file that cannot be
// loaded gives 0 and leaves w and h as they were; opaque black is 0xFF000000 and so stays distinct
// from that.
Uint32 PngSize(const fs::path& file, int& w, int& h) {
    SDL_Surface* s = IMG_Load(file.string().c_str());
    if (!s) return 0;
    w = s->w;
    h = s->h;
    // The loaded surface may have another pixel layout; converting makes each pixel one Uint32.
    // The pitch is in bytes, hence the division by 4 below.
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    Uint32 centre = static_cast<Uint32*>(c->pixels)[(h / 2) * (c->pitch / 4) + w / 2];
    SDL_FreeSurface(c);
    SDL_FreeSurface(s);
    return centre;
}

TEST(HeadlessScreenshotTest, ScriptCommandAndEndOfRunWritePngsOfTheScreen) {
    fs::path dir = ScratchDir("shots");
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the app opens it. The folder "mid" is not created here, which leaves that to the
    // screenshot command.
    std::ofstream(dir / "take.script")
        << "wait frames 2\nscreenshot " << (dir / "mid" / "during.png").string() << "\nwait frames 2\n";
    AppOptions o;
    o.headless = true;
    o.quiet = true;
    o.width = 320;
    o.height = 200;
    o.dataDir = (dir / "data").string();
    o.script = (dir / "take.script").string();
    o.screenshot = (dir / "end.png").string();
    int quits = 0;
    {
        // The inner scope destroys this app before the files are checked. The counter is declared
        // outside because the callback holds a reference to it.
        GameApp app(o);
        std::string error;
        ASSERT_TRUE(app.Boot(&error)) << error;
        app.onQuit = [&] { ++quits; };
        EXPECT_EQ(app.RunHeadless(), 0);
        app.NotifyQuit(); // a second notice is not passed on
    }
    EXPECT_EQ(quits, 1);
    for (const char* name : {"mid/during.png", "end.png"}) {
        SCOPED_TRACE(name);
        int w = 0, h = 0;
        Uint32 centre = PngSize(dir / name, w, h);
        EXPECT_EQ(w, 320);
        EXPECT_EQ(h, 200);
        EXPECT_NE(centre, 0u);
    }

    // A screenshot command without a file stops the script with an error.
    std::ofstream(dir / "bad.script") << "screenshot\n";
    o.script = (dir / "bad.script").string();
    // Without an end-of-run picture, the return code of 1 below comes from the script error alone.
    o.screenshot.clear();
    GameApp app(o);
    std::string error;
    ASSERT_TRUE(app.Boot(&error)) << error;
    EXPECT_EQ(app.RunHeadless(), 1);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

} // namespace
} // namespace render_test
