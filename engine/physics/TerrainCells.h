#pragma once
// Engine internals: the terrain's solid unit boxes by cell, and those of them kept out of the broad
// phase because they are buried (see PhysicsWorld). Queries find the buried ones here, cell by cell,
// as Box2D's tree finds the others.
#include <box2d/b2_math.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/util/CellGrid.h"

class b2Fixture;

namespace engine {
class Collider2D;
}

namespace engine::physics_detail {

class TerrainCells {
  public:
    // How many boxes a cell holds is the edge map's count (InternalEdgeMap::UnitsAt).
    struct Cell {
        Collider2D* unit = nullptr;   // the box placed here last, while it stays
        b2Fixture* dormant = nullptr; // the buried box of this cell, out of the broad phase
        int layer = -1;               // the unit box's layer, kept here: a build reads every neighbour's
    };
    // How far past a cell's box a query still looks into it: the shape tests decide.
    static constexpr float kMargin = 0.01f;

    void Add(int x, int y, Collider2D* c, int layer) {
        if (Cell* cell = grid_.At(x, y)) {
            cell->unit = c;
            cell->layer = layer;
        }
    }
    // The unit box of a cell moved to another layer where it stands.
    void SetLayer(int x, int y, const Collider2D* c, int layer) {
        if (Cell* cell = grid_.Find(x, y); cell && cell->unit == c) cell->layer = layer;
    }
    const Cell* At(int x, int y) const { return grid_.Find(x, y); }
    void Remove(int x, int y, const Collider2D* c) {
        if (Cell* cell = grid_.Find(x, y); cell && cell->unit == c) cell->unit = nullptr;
    }
    b2Fixture* Dormant(int x, int y) const {
        const Cell* cell = grid_.Find(x, y);
        return cell ? cell->dormant : nullptr;
    }
    // Files or clears (null) the buried fixture of a cell that holds a box.
    void SetDormant(int x, int y, b2Fixture* f) {
        Cell* cell = grid_.Find(x, y);
        if (!cell) return;
        if (!cell->dormant && f) {
            if (dormant_++ == 0) lo_ = hi_ = {x, y};
            lo_ = {std::min(lo_.x, x), std::min(lo_.y, y)};
            hi_ = {std::max(hi_.x, x), std::max(hi_.y, y)};
        } else if (cell->dormant && !f) {
            --dormant_;
        }
        cell->dormant = f;
    }
    size_t dormantCount() const { return dormant_; }

    // The buried fixtures whose boxes may meet the box [lo, hi].
    template <class Fn> bool VisitDormantInBox(b2Vec2 lo, b2Vec2 hi, Fn&& fn) const {
        if (dormant_ == 0) return true;
        int x0 = std::max(lo_.x, CellFrom(lo.x)), x1 = std::min(hi_.x, CellTo(hi.x));
        int y0 = std::max(lo_.y, CellFrom(lo.y)), y1 = std::min(hi_.y, CellTo(hi.y));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (b2Fixture* f = Dormant(x, y); f && !fn(f)) return false;
        return true;
    }
    // The buried fixtures whose boxes may meet the segment from p1 to p2, column by column along it.
    template <class Fn> bool VisitDormantOnSegment(b2Vec2 p1, b2Vec2 p2, Fn&& fn) const {
        if (dormant_ == 0) return true;
        b2Vec2 d = p2 - p1;
        int x0 = std::max(lo_.x, CellFrom(std::min(p1.x, p2.x))), x1 = std::min(hi_.x, CellTo(std::max(p1.x, p2.x)));
        for (int k = 0; k <= x1 - x0; ++k) {
            int x = d.x >= 0 ? x0 + k : x1 - k;
            // Where the segment runs within the column's slab (all of it when it runs along the column).
            float t0 = 0, t1 = 1;
            if (d.x != 0) {
                float ta = (static_cast<float>(x) - 0.5f - kMargin - p1.x) / d.x;
                float tb = (static_cast<float>(x) + 0.5f + kMargin - p1.x) / d.x;
                t0 = std::max(0.0f, std::min(ta, tb));
                t1 = std::min(1.0f, std::max(ta, tb));
                if (t0 > t1) continue;
            }
            float ya = p1.y + d.y * t0, yb = p1.y + d.y * t1;
            int y0 = std::max(lo_.y, CellFrom(std::min(ya, yb))), y1 = std::min(hi_.y, CellTo(std::max(ya, yb)));
            for (int j = 0; j <= y1 - y0; ++j)
                if (b2Fixture* f = Dormant(x, d.y >= 0 ? y0 + j : y1 - j); f && !fn(f)) return false;
        }
        return true;
    }

  private:
    struct Point {
        int x, y;
    };
    // The first and last cell whose box, grown by the margin, reaches past v (clamped to the grid's
    // reach: far values fall outside the dormant cells anyway).
    static int CellFrom(float v) { return Clamp(std::ceil(v - 0.5f - kMargin)); }
    static int CellTo(float v) { return Clamp(std::floor(v + 0.5f + kMargin)); }
    static int Clamp(float v) {
        if (!(v > -1e9f)) return -1000000000;
        if (!(v < 1e9f)) return 1000000000;
        return static_cast<int>(v);
    }

    CellGrid<Cell> grid_;
    size_t dormant_ = 0;
    Point lo_{0, 0}, hi_{-1, -1}; // the cells that have held a buried box since there were none
};

} // namespace engine::physics_detail
