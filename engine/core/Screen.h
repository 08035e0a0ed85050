#pragma once
// Size of the drawing surface in pixels (the window's renderer output, or the headless screen).

namespace engine {

struct Screen {
    static inline int width = 1280;
    static inline int height = 720;
    static void Set(int w, int h) {
        width = w > 0 ? w : 1;
        height = h > 0 ? h : 1;
    }
    static float Aspect() { return static_cast<float>(width) / static_cast<float>(height); }
};

}  // namespace engine
