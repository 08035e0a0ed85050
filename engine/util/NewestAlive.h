#pragma once
// The instances of a class that are alive, oldest first, for classes with a "current" instance (the
// engine, the asset set): when the current one goes, the newest of the others is current, in
// whatever order they are destroyed.
#include <algorithm>
#include <vector>

namespace engine {

template <class T> class NewestAlive {
  public:
    static void Add(T* t) { List().push_back(t); }
    // Takes `t` off the list and answers the newest one left (null when none is).
    static T* Remove(T* t) {
        auto& live = List();
        std::erase(live, t);
        return live.empty() ? nullptr : live.back();
    }

  private:
    // Never destroyed: an instance held by a static (a fuzz harness's) goes at exit, after this list
    // would.
    static std::vector<T*>& List() {
        static auto* live = new std::vector<T*>;
        return *live;
    }
};

}  // namespace engine
