/*
 * Plays a text script of input commands into an Input, frame by frame. Parse splits the text into
 * numbered lines of words, and RunFrame, called once per frame, executes lines until one of them
 * asks to wait, leaves a tap to release, quits or fails. Execute handles the built-in commands
 * itself and passes other names to registered handlers. The waits, the pending releases and the
 * index of the next line carry the state from one call to the next.
 */
#include "engine/input/InputScript.h"

#include <fstream>
#include <sstream>

#include "engine/input/Input.h"
#include "engine/util/TextParse.h"

namespace engine {

namespace {
// A function-local static is built on first use, so commands can be registered from static
// initialisers in other source files, whatever their order.
std::map<std::string, InputScript::Handler>& GlobalCommands() {
    static std::map<std::string, InputScript::Handler> commands;
    return commands;
}
bool ToFloat(const std::string& s, float& out) { return ParseFloat(s, out); }
bool ToInt(const std::string& s, int& out) { return ParseInt(s, out); }
}  // namespace

// Registering a name again replaces its handler.
void InputScript::RegisterGlobalCommand(const std::string& name, Handler h) { GlobalCommands()[name] = std::move(h); }

bool InputScript::Parse(const std::string& text, std::string* error) {
    lines_.clear();
    next_ = 0;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // A hash cuts the line wherever it stands, so a text command cannot contain one.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        ScriptLine sl{number, {}};
        for (std::string w; words >> w;) sl.words.push_back(w);
        // Blank and comment lines are dropped but still counted in number, so errors name the line
        // as seen in an editor. Execute relies on a stored line having at least one word.
        if (sl.words.empty()) continue;
        lines_.push_back(std::move(sl));
    }
    (void)error;
    return true;
}

// An unreadable file leaves the script loaded before untouched. error may be null.
bool InputScript::LoadFile(const std::string& path, std::string* error) {
    std::ifstream f(path);
    if (!f) {
        if (error) *error = "cannot read script " + path;
        return false;
    }
    std::ostringstream ss;
    ss << f.rdbuf();
    return Parse(ss.str(), error);
}

// Returns true while there is more to play. False means the end, a quit or a failed line; after a
// failure error_ holds the line number and reason.
bool InputScript::RunFrame(Input& input, float frameSeconds) {
    // Releases of taps pressed on the previous frame.
    for (auto& u : pendingUps_) {
        if (u.mouse) input.FeedMouseButton(u.id, false, {u.x, u.y});
        else input.FeedTouch(u.id, TouchPhase::Ended, {u.x, u.y});
    }
    pendingUps_.clear();
    // With "wait frames 2" the next two calls just count down, and the line after it runs in the
    // third.
    if (waitFrames_ > 0) {
        --waitFrames_;
        return true;
    }
    if (waitSeconds_ > 0) {
        waitSeconds_ -= frameSeconds;
        // The tolerance keeps rounding residue from costing an extra frame. With "wait seconds
        // 0.05" and frames of 0.02 s the rest goes 0.03, 0.01, -0.01, so the script goes on in the
        // third call; the overshoot is not carried over.
        if (waitSeconds_ > 1e-6f) return true;
        waitSeconds_ = 0;
    }
    // Lines run within one call until something must wait. A pending tap stops the loop too, so
    // its press and release fall into different calls.
    while (next_ < lines_.size() && waitFrames_ <= 0 && waitSeconds_ <= 0 && pendingUps_.empty() && !quit_) {
        // The index moves on before the line runs, because a press command inserts its release at
        // next_.
        const ScriptLine& l = lines_[next_++];
        if (!Execute(l, input)) {
            if (error_.empty()) error_ = "bad command";
            error_ = "script line " + std::to_string(l.number) + ": " + error_;
            return false;
        }
    }
    return !quit_ && !finished();
}

// Returns false with error_ set when a line is malformed. Built-in names are tested before
// handlers, so a handler registered as "tap" is never reached.
bool InputScript::Execute(const ScriptLine& line, Input& input) {
    const auto& w = line.words;
    const std::string& cmd = w[0];
    auto argc = w.size() - 1;
    float x = 0, y = 0;
    int id = 0;
    if (cmd == "wait") {
        if (argc == 2 && w[1] == "frames" && ToInt(w[2], id) && id >= 0) {
            waitFrames_ = id;
            return true;
        }
        if (argc == 2 && w[1] == "seconds" && ToFloat(w[2], x) && x >= 0) {
            waitSeconds_ = x;
            return true;
        }
        error_ = "wait frames N | wait seconds S";
        return false;
    }
    if (cmd == "tap") {
        if (argc == 2 && ToFloat(w[1], x) && ToFloat(w[2], y)) {
            input.FeedTouch(0, TouchPhase::Began, {x, y});
            // RunFrame feeds the release at the start of its next call, at the same place.
            pendingUps_.push_back({false, 0, x, y});
            return true;
        }
        error_ = "tap X Y";
        return false;
    }
    if (cmd == "touch") {
        if (argc == 4 && ToInt(w[2], id) && ToFloat(w[3], x) && ToFloat(w[4], y)) {
            // Any other word maps to Ended here, so the check below must come before the touch is
            // fed.
            TouchPhase p = w[1] == "down" ? TouchPhase::Began : w[1] == "move" ? TouchPhase::Moved : TouchPhase::Ended;
            if (w[1] != "down" && w[1] != "move" && w[1] != "up") {
                error_ = "touch down|move|up ID X Y";
                return false;
            }
            input.FeedTouch(id, p, {x, y});
            return true;
        }
        error_ = "touch down|move|up ID X Y";
        return false;
    }
    if (cmd == "mouse") {
        if (argc >= 3 && ToFloat(w[2], x) && ToFloat(w[3], y)) {
            // The left out button means button 0.
            int button = 0;
            if (argc >= 4 && !ToInt(w[4], button)) {
                error_ = "mouse down|up X Y [BUTTON]";
                return false;
            }
            if (w[1] == "down") input.FeedMouseButton(button, true, {x, y});
            else if (w[1] == "up") input.FeedMouseButton(button, false, {x, y});
            else if (w[1] == "move") input.FeedMouseMove({x, y});
            else {
                error_ = "mouse down|up|move X Y [BUTTON]";
                return false;
            }
            return true;
        }
        error_ = "mouse down|up|move X Y [BUTTON]";
        return false;
    }
    if (cmd == "wheel") {
        if (argc == 1 && ToFloat(w[1], y)) {
            input.FeedMouseWheel(y);
            return true;
        }
        error_ = "wheel DY";
        return false;
    }
    if (cmd == "key") {
        // The name is looked up only with two arguments, as w[2] does not exist otherwise. A wrong
        // argument count thus also ends in the unknown key error.
        Key k = argc == 2 ? KeyFromName(w[2]) : Key::Unknown;
        if (k == Key::Unknown) {
            error_ = "key down|up|press NAME (unknown key)";
            return false;
        }
        if (w[1] == "down") input.FeedKey(k, true);
        else if (w[1] == "up") input.FeedKey(k, false);
        else if (w[1] == "press") {
            // Down now, up on the next frame's input.
            input.FeedKey(k, true);
            waitFrames_ = 0;
            // The release becomes a script line of its own right after this one, with the same
            // number for error messages. The insert may reallocate lines_, so line and w must not
            // be read after it.
            lines_.insert(lines_.begin() + static_cast<long>(next_), ScriptLine{line.number, {"key", "up", w[2]}});
            waitFrames_ = 1;
        } else {
            error_ = "key down|up|press NAME";
            return false;
        }
        return true;
    }
    if (cmd == "pad") {
        // A scripted pad is plugged in by its first use.
        if (argc == 1 && (w[1] == "connect" || w[1] == "disconnect")) {
            input.FeedPadConnected(w[1] == "connect" ? 1 : 0);
            return true;
        }
        if (argc == 3 && w[1] == "button") {
            PadButton b = PadButtonFromName(w[2]);
            const std::string& how = w[3];
            if (b == PadButton::Count || (how != "down" && how != "up" && how != "press")) {
                error_ = "pad button NAME down|up|press (a, b, x, y, start, dpup, leftshoulder, ...)";
                return false;
            }
            // Connects just when no pad is present, so a count already fed stays as it is.
            if (!input.padConnected()) input.FeedPadConnected(1);
            // A press starts like a down; the branch below adds the release.
            input.FeedPadButton(b, how != "up");
            if (how == "press") {
                lines_.insert(lines_.begin() + static_cast<long>(next_),
                              ScriptLine{line.number, {"pad", "button", w[2], "up"}});
                // Ends the loop in RunFrame, so the inserted release cannot run in the same call
                // as the press.
                waitFrames_ = 1;
            }
            return true;
        }
        if (argc == 3 && w[1] == "axis") {
            PadAxis a = PadAxisFromName(w[2]);
            if (a == PadAxis::Count || !ToFloat(w[3], x)) {
                error_ = "pad axis NAME VALUE (leftx, lefty, rightx, righty, lefttrigger, righttrigger)";
                return false;
            }
            if (!input.padConnected()) input.FeedPadConnected(1);
            input.FeedPadAxis(a, x);
            return true;
        }
        error_ = "pad button NAME down|up|press | pad axis NAME VALUE | pad connect|disconnect";
        return false;
    }
    if (cmd == "text") {
        std::string t;
        // The words are joined with single spaces, so longer gaps in the script line collapse.
        for (size_t i = 1; i < w.size(); ++i) t += (i > 1 ? " " : "") + w[i];
        input.FeedText(t);
        return true;
    }
    if (cmd == "quit") {
        // Stops the loop in RunFrame, which then returns false without setting an error.
        quit_ = true;
        return true;
    }
    const Handler* handler = nullptr;
    // A command of this script hides a global one with the same name.
    if (auto it = commands_.find(cmd); it != commands_.end()) handler = &it->second;
    else if (auto g = GlobalCommands().find(cmd); g != GlobalCommands().end()) handler = &g->second;
    if (handler) {
        // The handler gets the words without the command name. If it returns false, a general
        // message is set unless error_ already has one.
        std::vector<std::string> args(w.begin() + 1, w.end());
        if ((*handler)(args)) return true;
        if (error_.empty()) error_ = "bad arguments for " + cmd;
        return false;
    }
    error_ = "unknown command " + cmd;
    return false;
}

}  // namespace engine
