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
    // Filed in the cells the span itself covers; Covered looks into the neighbouring cell when the
    // point lies near a cell's edge. Cells are centred on whole coordinates, as the blocks are, so a
    // unit block's side sits in one cell.
    int first = CellOf(lo);
    int last = std::max(first, static_cast<int>(std::ceil(hi + 0.5f)) - 1);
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

bool InternalEdgeMap::UnitCell(const Rect& r, int& x, int& y) {
    if (r.w != 1.0f || r.h != 1.0f || !(std::fabs(r.x) < 1e6f) || !(std::fabs(r.y) < 1e6f)) return false;
    float cx = r.x + 0.5f, cy = r.y + 0.5f;
    if (cx != std::floor(cx) || cy != std::floor(cy) || cx - 0.5f != r.x || cy - 0.5f != r.y) return false;
    x = static_cast<int>(cx);
    y = static_cast<int>(cy);
    return true;
}

void InternalEdgeMap::Add(const Rect& r) {
    int x, y;
    if (UnitCell(r, x, y))
        if (uint16_t* n = units_.At(x, y); n && *n < UINT16_MAX) {
            ++*n;
            ++count_;
            return;
        }
    Change(Left, r.x, r.y, r.y + r.h, true);
    Change(Right, r.x + r.w, r.y, r.y + r.h, true);
    Change(Bottom, r.y, r.x, r.x + r.w, true);
    Change(Top, r.y + r.h, r.x, r.x + r.w, true);
    ++count_;
}

void InternalEdgeMap::Remove(const Rect& r) {
    int x, y;
    if (UnitCell(r, x, y))
        if (uint16_t* n = units_.Find(x, y); n && *n > 0) {
            --*n;
            if (count_ > 0) --count_;
            return;
        }
    Change(Left, r.x, r.y, r.y + r.h, false);
    Change(Right, r.x + r.w, r.y, r.y + r.h, false);
    Change(Bottom, r.y, r.x, r.x + r.w, false);
    Change(Top, r.y + r.h, r.x, r.x + r.w, false);
    if (count_ > 0) --count_;
}

int InternalEdgeMap::CellOf(float v) {
    return static_cast<int>(std::floor(v + 0.5f));
}

// The unit boxes that could have `side` on `line`: one column (Left, Right) or row (Bottom, Top) of
// cells, whose side quantizes as the line does; along it the cells whose span, grown by the
// tolerance, holds t. The same floats as a filed side's, so the answer is the map's.
bool InternalEdgeMap::CoveredByUnit(Side side, float line, float t) const {
    if (units_.empty() || !(std::fabs(line) < 1e6f) || !(std::fabs(t) < 1e6f)) return false;
    bool low = side == Left || side == Bottom; // the side at the cell's lower coordinate
    int across = static_cast<int>(std::lround(low ? line + 0.5f : line - 0.5f));
    float sideLine = low ? static_cast<float>(across) - 0.5f : (static_cast<float>(across) - 0.5f) + 1.0f;
    if (Quantize(sideLine) != Quantize(line)) return false;
    int mid = static_cast<int>(std::lround(t));
    for (int along = mid - 1; along <= mid + 1; ++along) {
        float lo = static_cast<float>(along) - 0.5f, hi = lo + 1.0f;
        if (!(t >= lo - kTolerance && t <= hi + kTolerance)) continue;
        const uint16_t* n = side == Left || side == Right ? units_.Find(across, along) : units_.Find(along, across);
        if (n && *n > 0) return true;
    }
    return false;
}

bool InternalEdgeMap::Covered(Side side, float line, float t) const {
    if (CoveredByUnit(side, line, t)) return true;
    if (sides_.empty()) return false;
    int q = Quantize(line);
    // A span within the tolerance of t is filed in a cell that [t - tolerance, t + tolerance] touches
    // (a little more below, for a span ending exactly on a cell's edge).
    int first = CellOf(t - kTolerance - 1e-3f), last = CellOf(t + kTolerance);
    for (int cell = first; cell <= last; ++cell) {
        auto it = sides_.find(Key{side, q, cell});
        if (it == sides_.end()) continue;
        if (it->second.Any([t](const Span& s) { return t >= s.lo - kTolerance && t <= s.hi + kTolerance; }))
            return true;
    }
    return false;
}

} // namespace engine::physics_detail
