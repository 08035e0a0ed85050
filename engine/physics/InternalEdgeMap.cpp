#include "engine/physics/InternalEdgeMap.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {

int InternalEdgeMap::Quantize(float line) {
    return static_cast<int>(std::lround(line * 1024.0f));
}

void InternalEdgeMap::Spans::Add(Span s) {
    if (count < 2) inline_[count] = s;
    else more.push_back(s);
    ++count;
}

bool InternalEdgeMap::Spans::Remove(Span s) {
    for (uint32_t i = 0; i < count && i < 2; ++i) {
        if (!(inline_[i] == s)) continue;
        // The last one takes its place.
        if (!more.empty()) {
            inline_[i] = more.back();
            more.pop_back();
        } else if (i == 0 && count == 2) {
            inline_[0] = inline_[1];
        }
        --count;
        return true;
    }
    auto it = std::find(more.begin(), more.end(), s);
    if (it == more.end()) return false;
    more.erase(it);
    --count;
    return true;
}

void InternalEdgeMap::Change(Side side, float line, float lo, float hi, bool add) {
    int q = Quantize(line);
    int first = static_cast<int>(std::floor(lo - kTolerance));
    int last = static_cast<int>(std::floor(hi + kTolerance));
    for (int cell = first; cell <= last; ++cell) {
        Key key{side, q, cell};
        if (add) {
            sides_[key].Add({lo, hi});
            continue;
        }
        auto it = sides_.find(key);
        if (it == sides_.end()) continue;
        it->second.Remove({lo, hi});
        if (it->second.count == 0) sides_.erase(it);
    }
}

void InternalEdgeMap::Add(const Rect& r) {
    Change(Left, r.x, r.y, r.y + r.h, true);
    Change(Right, r.x + r.w, r.y, r.y + r.h, true);
    Change(Bottom, r.y, r.x, r.x + r.w, true);
    Change(Top, r.y + r.h, r.x, r.x + r.w, true);
    ++count_;
}

void InternalEdgeMap::Remove(const Rect& r) {
    Change(Left, r.x, r.y, r.y + r.h, false);
    Change(Right, r.x + r.w, r.y, r.y + r.h, false);
    Change(Bottom, r.y, r.x, r.x + r.w, false);
    Change(Top, r.y + r.h, r.x, r.x + r.w, false);
    if (count_ > 0) --count_;
}

bool InternalEdgeMap::Covered(Side side, float line, float t) const {
    auto it = sides_.find(Key{side, Quantize(line), static_cast<int>(std::floor(t))});
    if (it == sides_.end()) return false;
    return it->second.Any([t](const Span& s) { return t >= s.lo - kTolerance && t <= s.hi + kTolerance; });
}

} // namespace engine::physics_detail
