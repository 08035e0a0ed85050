#include "world/BlockCells.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "world/BaseBlock.h"

void BlockCells::Begin() {
    heads_.Clear();
    filed_.clear();
    tracking_ = true;
}

void BlockCells::End() {
    // Blocks outlive the filing, so their indices are reset; entries already unlinked hold null.
    for (const Filed& f : filed_)
        if (f.block) f.block->filedAt_ = -1;
    heads_.Clear();
    filed_.clear();
    filed_.shrink_to_fit();
    tracking_ = false;
}

namespace {
bool WholeCell(float v, int& cell) {
    // In range, the cast is exact for a whole number and nothing else comes back unchanged (no call
    // to floor, which this machine baseline cannot do inline).
    if (!(std::fabs(v) < 1e6f)) return false;
    cell = static_cast<int>(v);
    return static_cast<float>(cell) == v;
}
// The object's parents all stand at the origin (no -0 there), unturned and unscaled: its world
// pose is its own (the parents' zeros added once, as the walks up them come out).
bool PlainParents(const engine::GameObject& obj) {
    for (const engine::GameObject* a = obj.parent(); a; a = a->parent()) {
        engine::Vec3 p = a->localPosition();
        if (p != engine::Vec3{} || std::signbit(p.x) || std::signbit(p.y) || std::signbit(p.z) ||
            a->localRotation() != 0 || a->localScale() != engine::Vec3{1, 1, 1})
            return false;
    }
    return true;
}
} // namespace

bool BlockCells::Enter(BaseBlock* block, bool clear) {
    if (!tracking_) return false;
    engine::GameObject* obj = block->gameObject();
    engine::Collider2D* c = block->blockCollider;
    // A block straight under the world's root (which stands at the origin) needs no walk up it.
    bool plain = PlainParents(*obj);
    engine::Vec3 p = plain ? obj->localPosition() + engine::Vec3{} : obj->position();
    int x, y;
    // What the query would find of this block: an enabled collider on a block layer.
    bool findable = c && c->isActiveAndEnabled() && obj->layer() >= 0 && obj->layer() < 32 &&
                    ((kLayers >> obj->layer()) & 1u);
    // With plain parents and the collider on the block's own object, local values are enough for
    // the point test; otherwise the collider does it.
    auto holds = [&] {
        if (!plain || c->gameObject() != obj) return c->OverlapPoint(p.xy());
        return c->ContainsPointAt(p.xy(), (obj->ToParentSpace(engine::Vec3(c->offset())) + engine::Vec3{}).xy(),
                                  obj->localRotation() + 0.0f, obj->localScale());
    };
    if (!WholeCell(p.x, x) || !WholeCell(p.y, y) || (findable && !holds())) {
        End();
        return false;
    }
    // Heads hold the entry index plus one, so zero means an empty cell. A first block at index 0
    // stores 1; a second at index 1 stores 2 and chains to 0.
    int32_t* head = heads_.At(x, y);
    if (!head) {
        End();
        return false;
    }
    // A block entered again leaves its old cell first. The index counts only if that entry still
    // names this block.
    if (block->filedAt_ >= 0 && static_cast<size_t>(block->filedAt_) < filed_.size() &&
        filed_[static_cast<size_t>(block->filedAt_)].block == block)
        Unlink(block->filedAt_);
    if (clear) {
        // Breaking one unlinks it: collect them first.
        std::vector<BaseBlock*> others;
        for (int32_t i = *head - 1; i >= 0; i = filed_[static_cast<size_t>(i)].next)
            if (filed_[static_cast<size_t>(i)].block != block) others.push_back(filed_[static_cast<size_t>(i)].block);
        for (BaseBlock* other : others)
            other->BlockOnDestroy(false);
        head = heads_.Find(x, y);
    }
    // A block the query could not find is left unfiled, though it has still cleared the cell.
    if (findable) {
        block->filedAt_ = static_cast<int32_t>(filed_.size());
        filed_.push_back({block, x, y, *head - 1});
        *head = block->filedAt_ + 1;
    }
    return true;
}

// The slot is emptied, not erased, so the other indices stay valid. With a chain 2, 1, 0, removing
// 1 makes entry 2 point to 0.
void BlockCells::Unlink(int32_t index) {
    Filed& f = filed_[static_cast<size_t>(index)];
    int32_t* head = heads_.Find(f.x, f.y);
    if (head) {
        if (*head - 1 == index) {
            *head = f.next + 1;
        } else {
            for (int32_t i = *head - 1; i >= 0; i = filed_[static_cast<size_t>(i)].next)
                if (filed_[static_cast<size_t>(i)].next == index) {
                    filed_[static_cast<size_t>(i)].next = f.next;
                    break;
                }
        }
    }
    f.block->filedAt_ = -1;
    f.block = nullptr;
}

void BlockCells::Leave(BaseBlock* block) {
    if (!tracking_ || block->filedAt_ < 0 || static_cast<size_t>(block->filedAt_) >= filed_.size() ||
        filed_[static_cast<size_t>(block->filedAt_)].block != block)
        return;
    Unlink(block->filedAt_);
}
