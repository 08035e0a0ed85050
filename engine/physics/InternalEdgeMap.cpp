#include "engine/physics/InternalEdgeMap.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {

int InternalEdgeMap::Quantize(float line) {
    return static_cast<int>(std::lround(line * 1024.0f));
}

void InternalEdgeMap::Change(Side side, float line, float lo, float hi, bool add) {
    int q = Quantize(line);
    int first = static_cast<int>(std::floor(lo - kTolerance));
    int last = static_cast<int>(std::floor(hi + kTolerance));
    for (int cell = first; cell <= last; ++cell) {
        Key key{side, q, cell};
        if (add) {
            sides_[key].push_back({lo, hi});
            continue;
        }
        auto it = sides_.find(key);
        if (it == sides_.end()) continue;
        auto& spans = it->second;
        auto s =
            std::find_if(spans.begin(), spans.end(), [&](const Span& x) { return x.lo == lo && x.hi == hi; });
        if (s != spans.end()) spans.erase(s);
        if (spans.empty()) sides_.erase(it);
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
    for (const Span& s : it->second)
        if (t >= s.lo - kTolerance && t <= s.hi + kTolerance) return true;
    return false;
}

} // namespace engine::physics_detail
