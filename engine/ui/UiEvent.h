#pragma once
// A list of listeners for an interface event (a click, a new toggle value, the end of an edit).
// A listener added with a life token is skipped once its owner is gone.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

template <class... Args>
class UiEvent {
public:
    using Fn = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Fn fn) {
        int id = ++lastId_;
        listeners_.push_back({id, std::move(fn), {}, true});
        return id;
    }
    // A listener that lives as long as its owner.
    int AddListener(Fn fn, LifeToken owner) {
        int id = ++lastId_;
        listeners_.push_back({id, std::move(fn), std::move(owner), false});
        return id;
    }
    void RemoveListener(int id) { std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; }); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t Count() const { return listeners_.size(); }

    void Invoke(Args... args) {
        // A listener may add or remove listeners; run the ones present now.
        auto snapshot = listeners_;
        for (auto& e : snapshot) {
            if (!e.unowned && e.owner.expired()) continue;
            if (e.fn) e.fn(args...);
        }
        std::erase_if(listeners_, [](const Entry& e) { return !e.unowned && e.owner.expired(); });
    }

private:
    struct Entry {
        int id;
        Fn fn;
        LifeToken owner;
        bool unowned;  // added without a token: always called
    };
    std::vector<Entry> listeners_;
    int lastId_ = 0;
};

}  // namespace engine
