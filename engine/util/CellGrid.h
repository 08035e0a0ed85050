#pragma once
// A value per whole-numbered cell of the plane, kept in one flat array over the rectangle of cells
// used so far: a world's blocks fill a compact rectangle, and a look-up is an index, not a hash.
// The rectangle grows to take in new cells (at least doubling along the side it grows, so filling
// it cell by cell stays linear); a cell that would make it larger than kMaxCells is not kept.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

template <class T> class CellGrid {
  public:
    static constexpr int64_t kMaxCells = int64_t{1} << 24;

    // The value of a cell inside the rectangle; null outside it.
    T* Find(int x, int y) {
        int64_t i = Index(x, y);
        return i < 0 ? nullptr : &cells_[static_cast<size_t>(i)];
    }
    const T* Find(int x, int y) const { return const_cast<CellGrid*>(this)->Find(x, y); }

    // The value of a cell (T{} when new), the rectangle grown to hold it; null when it would grow
    // past kMaxCells.
    T* At(int x, int y) {
        if (T* v = Find(x, y)) return v;
        if (!Grow(x, y)) return nullptr;
        return Find(x, y);
    }

    void Clear() {
        cells_.clear();
        cells_.shrink_to_fit();
        w_ = h_ = 0;
    }
    bool empty() const { return w_ == 0; }

  private:
    int64_t Index(int x, int y) const {
        int64_t dx = int64_t{x} - x0_, dy = int64_t{y} - y0_;
        if (dx < 0 || dy < 0 || dx >= w_ || dy >= h_) return -1;
        return dy * w_ + dx;
    }

    bool Grow(int x, int y) {
        int64_t x0 = x, y0 = y, x1 = int64_t{x} + 1, y1 = int64_t{y} + 1; // the new rectangle, end exclusive
        if (w_ > 0) {
            int64_t ox1 = int64_t{x0_} + w_, oy1 = int64_t{y0_} + h_;
            // Doubling along the side it grows on, so a row of new cells does not copy each time.
            if (x < x0_) x0 = std::min<int64_t>(x, int64_t{x0_} - w_);
            else x0 = x0_;
            if (x >= ox1) x1 = std::max<int64_t>(int64_t{x} + 1, ox1 + w_);
            else x1 = ox1;
            if (y < y0_) y0 = std::min<int64_t>(y, int64_t{y0_} - h_);
            else y0 = y0_;
            if (y >= oy1) y1 = std::max<int64_t>(int64_t{y} + 1, oy1 + h_);
            else y1 = oy1;
        }
        int64_t w = x1 - x0, h = y1 - y0;
        if (x0 < INT32_MIN || x1 - 1 > INT32_MAX || y0 < INT32_MIN || y1 - 1 > INT32_MAX) return false;
        if (w * h > kMaxCells) {
            // Doubling went too far: the least rectangle that holds the old one and the cell.
            x0 = w_ > 0 ? std::min<int64_t>(x, x0_) : x;
            y0 = w_ > 0 ? std::min<int64_t>(y, y0_) : y;
            x1 = w_ > 0 ? std::max<int64_t>(int64_t{x} + 1, int64_t{x0_} + w_) : int64_t{x} + 1;
            y1 = w_ > 0 ? std::max<int64_t>(int64_t{y} + 1, int64_t{y0_} + h_) : int64_t{y} + 1;
            w = x1 - x0;
            h = y1 - y0;
            if (w * h > kMaxCells) return false;
        }
        std::vector<T> cells(static_cast<size_t>(w * h));
        for (int64_t row = 0; row < h_; ++row)
            std::copy_n(cells_.begin() + row * w_, w_, cells.begin() + ((y0_ - y0) + row) * w + (x0_ - x0));
        cells_ = std::move(cells);
        x0_ = static_cast<int>(x0);
        y0_ = static_cast<int>(y0);
        w_ = w;
        h_ = h;
        return true;
    }

    std::vector<T> cells_;
    int x0_ = 0, y0_ = 0;
    int64_t w_ = 0, h_ = 0;
};

} // namespace engine
