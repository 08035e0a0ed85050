#pragma once
// A line-based script of input events and waits for headless runs. One command per line, '#' starts a
// comment. Coordinates are screen pixels, origin lower-left. Built-in commands:
//   wait frames N | wait seconds S      let time pass
//   tap X Y                              touch down and up at a point (finger 0), one frame apart
//   touch down|move|up ID X Y            one touch phase of finger ID
//   mouse down|up X Y [BUTTON]           mouse button (0 left, 1 right, 2 middle)
//   mouse move X Y | wheel DY
//   key down|up NAME | key press NAME    keys by name (a..z, 0..9, space, escape, left, f11, ...)
//   text WORDS...                        typed text
//   pad button NAME down|up|press        a controller button (a, b, x, y, start, dpup, leftshoulder, ...)
//   pad axis NAME VALUE                  a stick (-1..1, y up) or trigger (0..1) axis
//   pad connect|disconnect               plugs the scripted pad in or out (its first use plugs it in)
//   quit                                 end the run here
// Further commands (screenshots, snapshots, presses of named controls) are registered by the program.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Input;

struct ScriptLine {
    int number = 0;
    std::vector<std::string> words;
};

class InputScript {
public:
    // A command handler returns false on bad arguments (the run reports the line and stops).
    using Handler = std::function<bool(const std::vector<std::string>& args)>;

    // Parses script text; returns false with an error naming the line on a syntax problem.
    bool Parse(const std::string& text, std::string* error);
    bool LoadFile(const std::string& path, std::string* error);
    void AddCommand(const std::string& name, Handler h) { commands_[name] = std::move(h); }
    // Commands every script knows (registered once by the program's subsystems).
    static void RegisterGlobalCommand(const std::string& name, Handler h);

    // Runs due commands for this frame, feeding `input`. Call once per frame before the engine step.
    // Returns false when the script ended (or failed: see error()).
    bool RunFrame(Input& input, float frameSeconds);
    bool finished() const { return next_ >= lines_.size() && pendingUps_.empty() && waitFrames_ <= 0 && waitSeconds_ <= 0; }
    bool quitRequested() const { return quit_; }
    const std::string& error() const { return error_; }

private:
    bool Execute(const ScriptLine& line, Input& input);
    std::vector<ScriptLine> lines_;
    size_t next_ = 0;
    int waitFrames_ = 0;
    float waitSeconds_ = 0;
    bool quit_ = false;
    std::string error_;
    std::map<std::string, Handler> commands_;
    struct PendingUp {
        bool mouse;
        int id;
        float x, y;
    };
    std::vector<PendingUp> pendingUps_;
};

}  // namespace engine
