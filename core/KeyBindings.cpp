/*
 * Keeps two key slots for each action, with Key::Unknown marking an empty slot, and answers
 * whether an action's keys are held or pressed. Bind edits one slot and trades keys on a conflict,
 * so that a key stays on one action. ToJson stores only what differs from the defaults, and Apply
 * rebuilds the table from the defaults plus those differences. Both ways of changing keys ask
 * IsReserved, so the debug key setting has to be passed to each.
 */
#include "core/KeyBindings.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/util/Log.h"

using engine::Key;

namespace {
// Indexed by KeyAction, so the order must match the enum. These are also the stored names:
// renaming one makes Apply skip bindings saved under the old name.
const char* const kActionNames[] = {"moveLeft", "moveRight", "climbUp", "climbDown", "jump",
                                    "attack",   "bag",       "eat",     "sleep",     "igniteTNT",
                                    "treasure", "slot1",    "slot2",     "slot3",   "slot4",     "slot5",
                                    "slot6",    "slot7"};
// Catches a missing or extra name, but not two names in the wrong order.
static_assert(sizeof(kActionNames) / sizeof(kActionNames[0]) == kKeyActionCount);
}  // namespace

// KeyAction::Count is not a valid argument, as it would index one past the last name.
const char* KeyActionName(KeyAction a) { return kActionNames[static_cast<size_t>(a)]; }

std::optional<KeyAction> KeyActionFromName(const std::string& name) {
    for (int i = 0; i < kKeyActionCount; ++i)
        if (name == kActionNames[i]) return static_cast<KeyAction>(i);
    return std::nullopt;
}

KeyBindings& KeyBindings::Get() {
    static KeyBindings bindings = Defaults();
    return bindings;
}

KeyBindings KeyBindings::Defaults() {
    KeyBindings b;
    auto set = [&b](KeyAction a, Key k1, Key k2 = Key::Unknown) { b.keys_[static_cast<size_t>(a)] = {k1, k2}; };
    set(KeyAction::MoveLeft, Key::A, Key::Left);
    set(KeyAction::MoveRight, Key::D, Key::Right);
    set(KeyAction::ClimbUp, Key::W, Key::Up);
    set(KeyAction::ClimbDown, Key::S, Key::Down);
    set(KeyAction::Jump, Key::Space);
    set(KeyAction::Attack, Key::F);
    set(KeyAction::Bag, Key::E, Key::Tab);
    set(KeyAction::Eat, Key::Q);
    set(KeyAction::Sleep, Key::B);
    set(KeyAction::IgniteTNT, Key::T);
    set(KeyAction::Treasure, Key::C);
    const Key digits[] = {Key::Num1, Key::Num2, Key::Num3, Key::Num4, Key::Num5, Key::Num6, Key::Num7};
    // Relies on Slot1 to Slot7 being consecutive in the enum: i = 2 gives Slot3 and the key Num3.
    for (int i = 0; i < 7; ++i) set(static_cast<KeyAction>(static_cast<int>(KeyAction::Slot1) + i), digits[i]);
    return b;
}

// Either key is enough. Empty slots are skipped, so Key::Unknown is never asked of the input.
bool KeyBindings::Held(const engine::Input& in, KeyAction a) const {
    for (Key k : keys(a))
        if (k != Key::Unknown && in.GetKey(k)) return true;
    return false;
}

bool KeyBindings::Pressed(const engine::Input& in, KeyAction a) const {
    for (Key k : keys(a))
        if (k != Key::Unknown && in.GetKeyDown(k)) return true;
    return false;
}

// P is reserved only with debug keys on. Key::Unknown counts as reserved, so Bind cannot be used
// to empty a slot. `why` is left untouched when the key is free.
bool KeyBindings::IsReserved(Key k, bool debugKeys, std::string* why) {
    const char* use = nullptr;
    switch (k) {
        case Key::Escape: use = "pause and back"; break;
        case Key::F11: use = "fullscreen"; break;
        case Key::LeftAlt: use = "fullscreen (Alt+Enter)"; break;
        case Key::F12: use = "screenshot"; break;
        case Key::Unknown: use = "no key"; break;
        case Key::P: use = debugKeys ? "debug keys" : nullptr; break;
        default: break;
    }
    if (use && why) *why = use;
    return use != nullptr;
}

std::optional<KeyAction> KeyBindings::ActionOf(Key k, int* slot) const {
    // Empty slots hold Key::Unknown, so without this the search would report the first action with
    // a free slot as its holder.
    if (k == Key::Unknown) return std::nullopt;
    for (int a = 0; a < kKeyActionCount; ++a)
        for (int s = 0; s < kKeysPerAction; ++s)
            if (keys_[static_cast<size_t>(a)][static_cast<size_t>(s)] == k) {
                if (slot) *slot = s;
                return static_cast<KeyAction>(a);
            }
    return std::nullopt;
}

// With the defaults, binding F to Jump's slot 0 gives Attack the Space key: the result is Swapped,
// with other = Attack and otherKey = Space. Binding G there instead finds no holder, so Space
// simply becomes free.
KeyBindings::Change KeyBindings::Bind(KeyAction a, int slot, Key k, bool debugKeys) {
    Change c;
    // A slot out of range or KeyAction::Count changes nothing and reports Unchanged.
    if (slot < 0 || slot >= kKeysPerAction || a == KeyAction::Count) return c;
    if (IsReserved(k, debugKeys)) {
        c.result = Change::Result::Reserved;
        return c;
    }
    Key& mine = keys_[static_cast<size_t>(a)][static_cast<size_t>(slot)];
    // Must come before the search, which would otherwise find this very slot and report a swap of
    // the action with itself.
    if (mine == k) return c;
    int otherSlot = 0;
    if (auto other = ActionOf(k, &otherSlot)) {
        Key& theirs = keys_[static_cast<size_t>(*other)][static_cast<size_t>(otherSlot)];
        // The same action on its other slot: the two slots trade keys, which is still one key each.
        theirs = mine;
        c.result = Change::Result::Swapped;
        c.other = *other;
        c.otherKey = theirs;
    } else {
        c.result = Change::Result::Bound;
    }
    // Written last, because the swap above hands the old value of this slot to the other action.
    mine = k;
    return c;
}

nlohmann::json KeyBindings::ToJson() const {
    nlohmann::json j = nlohmann::json::object();
    KeyBindings d = Defaults();
    for (int a = 0; a < kKeyActionCount; ++a) {
        const Keys& ks = keys_[static_cast<size_t>(a)];
        // Compares both slots in order, so the default pair with its keys exchanged counts as a
        // change and is stored.
        if (ks == d.keys_[static_cast<size_t>(a)]) continue;
        nlohmann::json list = nlohmann::json::array();
        // An empty slot is written as an empty string, which Apply reads back as Key::Unknown;
        // this keeps the second key in its position.
        for (Key k : ks) list.push_back(k == Key::Unknown ? "" : engine::KeyName(k));
        j[kActionNames[a]] = list;
    }
    return j;
}

bool KeyBindings::Apply(const nlohmann::json& j, bool debugKeys) {
    *this = Defaults();
    if (!j.is_object()) {
        engine::Log::Error("settings: the key bindings are not an object; the default keys are used");
        return false;
    }
    bool clean = true;
    // Changes gather in a copy while the table itself already holds the defaults, so the early
    // return on a duplicate key leaves a complete default table.
    KeyBindings wanted = *this;
    for (auto it = j.begin(); it != j.end(); ++it) {
        auto a = KeyActionFromName(it.key());
        if (!a || !it->is_array() || it->size() > kKeysPerAction) {
            engine::Log::Error("settings: key binding {} = {} is not understood; skipped", it.key(), it->dump());
            clean = false;
            continue;
        }
        // A list of one key therefore clears the action's second slot instead of keeping the
        // default there.
        Keys ks{Key::Unknown, Key::Unknown};
        bool ok = true;
        for (size_t s = 0; s < it->size(); ++s) {
            const auto& v = (*it)[s];
            std::string name = v.is_string() ? v.get<std::string>() : "?";
            Key k = name.empty() ? Key::Unknown : engine::KeyFromName(name);
            if ((!name.empty() && k == Key::Unknown) || (k != Key::Unknown && IsReserved(k, debugKeys))) ok = false;
            ks[s] = k;
        }
        // The main key is required: an empty list, or one whose first name is empty, is refused,
        // while an empty second name is fine.
        if (!ok || ks[0] == Key::Unknown) {
            engine::Log::Error("settings: key binding {} = {} names an unknown or reserved key; its default is kept",
                               it.key(), it->dump());
            clean = false;
            continue;
        }
        wanted.keys_[static_cast<size_t>(*a)] = ks;
    }
    // A key on two actions would make one of them unreachable: then the defaults hold for both.
    for (int a = 0; a < kKeyActionCount; ++a)
        for (Key k : wanted.keys_[static_cast<size_t>(a)]) {
            if (k == Key::Unknown) continue;
            int count = 0;
            for (const Keys& other : wanted.keys_)
                for (Key o : other) count += o == k;
            // Counts over the whole merged table, defaults included, so storing only Jump on F
            // collides with Attack's default F. One duplicate discards every stored binding, not
            // just the two involved; the same key in both slots of one action counts too.
            if (count > 1) {
                engine::Log::Error("settings: the key {} is bound to more than one action; the default keys are used",
                                   engine::KeyName(k));
                return false;
            }
        }
    *this = wanted;
    return clean;
}

std::string KeyBindings::DisplayName(Key k) {
    if (k == Key::Unknown) return "-";
    std::string n = engine::KeyName(k);
    if (n.size() == 1) return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(n[0]))));
    // Function keys such as "f5" or "f11"; the length and digit tests keep longer words starting
    // with f out.
    if (n[0] == 'f' && n.size() <= 3 && std::isdigit(static_cast<unsigned char>(n[1]))) return "F" + n.substr(1);
    n[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(n[0])));
    return n;
}

// Joins the filled slots with a slash, main key first, and gives "-" when both are empty.
std::string KeyBindings::Shown(KeyAction a) const {
    std::string s;
    for (Key k : keys(a)) {
        if (k == Key::Unknown) continue;
        if (!s.empty()) s += "/";
        s += DisplayName(k);
    }
    return s.empty() ? "-" : s;
}
