#pragma once
// Engine internals: the sides of static solid boxes, so the physics world can tell a side that two
// neighbouring terrain boxes share (inside solid ground, never really touched) from an open one.
#include <cstdint>
#include <memory_resource>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/util/CellGrid.h"

namespace engine::physics_detail {

class InternalEdgeMap {
  public:
    enum Side { Left = 0, Right = 1, Bottom = 2, Top = 3 };
    // How far past a box's corner a contact point may lie and still count as on its side.
    static constexpr float kTolerance = 0.05f;

    void Add(const Rect& r);
    void Remove(const Rect& r);
    // Is there a box whose `side` lies on the line (x = line for Left/Right, y = line for
    // Bottom/Top) and spans the coordinate `t` along it?
    bool Covered(Side side, float line, float t) const;
    size_t size() const { return count_; }
    // The unit boxes counted in a cell.
    uint16_t UnitsAt(int x, int y) const {
        const uint16_t* n = units_.Find(x, y);
        return n ? *n : 0;
    }
    // A unit box centred on a whole cell (a terrain block): its cell, when r is one.
    static bool UnitCell(const Rect& r, int& x, int& y);

  private:
    struct Key {
        int side, line, cell;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            uint64_t h = static_cast<uint32_t>(k.line) * 0x9E3779B97F4A7C15ull;
            h ^= (static_cast<uint64_t>(static_cast<uint32_t>(k.cell)) << 2 | static_cast<uint64_t>(k.side)) +
                 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
            return static_cast<size_t>(h);
        }
    };
    struct Span {
        float lo, hi;
        bool operator==(const Span&) const = default;
    };
    // The boxes whose side lies on one line in one cell: nearly always one or two (the terrain's
    // unit blocks), so those are kept inline; a world builds thousands of these at once.
    struct Spans {
        Span inline_[2];
        uint32_t count = 0;
        std::vector<Span> more;
        void Add(Span s);
        bool Remove(Span s); // true when it held s
        template <class Fn>
        bool Any(Fn fn) const {
            for (uint32_t i = 0; i < count && i < 2; ++i)
                if (fn(inline_[i])) return true;
            for (const Span& s : more)
                if (fn(s)) return true;
            return false;
        }
    };
    static int Quantize(float line);
    static int CellOf(float v);
    void Change(Side side, float line, float lo, float hi, bool add);
    bool CoveredByUnit(Side side, float line, float t) const;

    // Unit boxes centred on whole cells, nearly every box of a world, are counted per cell: their
    // four sides follow from the cell. Every other box is filed side by side in the map below.
    CellGrid<uint16_t> units_;

    // Nodes come from a pool: adding a world's blocks is then no longer a heap allocation per side.
    std::pmr::unsynchronized_pool_resource pool_;
    std::pmr::unordered_map<Key, Spans, KeyHash> sides_{&pool_};
    size_t count_ = 0;
};

} // namespace engine::physics_detail
