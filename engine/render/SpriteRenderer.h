#pragma once
// Draws a sprite at its object's transform in the world: position is the sprite's pivot, rotation and
// lossy scale apply (a negative x scale mirrors), and the sprite is sorted by sorting layer, then
// sorting order, then creation. Every enabled renderer of an active object sits in one flat list that
// the world pass walks each frame (no scene walk), culled against the main camera's view.
//
// Template fields: "sprite" (name), "color" [r, g, b, a] (0..1, or 0..255 when any value exceeds 1),
// "flipX", "flipY", "sortingLayer" (a name from SortingLayers()), "sortingOrder" (-32768..32767),
// "size" [w, h] in world units (default: sprite pixels / pixelsPerUnit), "drawMode": "simple" | "tiled".
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Renderer;
struct Sprite;

enum class SpriteDrawMode { Simple, Tiled };

class SpriteRenderer : public Component {
  public:
    BW_COMPONENT(SpriteRenderer)
    BW_CLONEABLE(SpriteRenderer)
    SpriteRenderer();
    // Copies the settings; the copy is a new renderer (own creation serial, not yet drawn).
    SpriteRenderer(const SpriteRenderer& other);
    ~SpriteRenderer() override;

    // Sorting layers, back to front. The last, "UI", is not drawn by the world: renderers on it belong
    // to a figure shown inside the interface, which draws them itself.
    static const std::vector<std::string>& SortingLayers();
    static constexpr const char* kInterfaceLayer = "UI";
    static int SortingLayerIndex(const std::string& name); // -1 when unknown

    void Deserialize(const nlohmann::json& j) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void SetSprite(const std::string& name);
    const std::string& sprite() const { return spriteName_; }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    int sortingLayer() const { return sortingLayer_; }
    const std::string& sortingLayerName() const;
    // Unknown names log an error and keep the current layer.
    void SetSortingLayer(const std::string& name);
    // Sets a world size; a size of 0 x 0 goes back to the sprite's own size.
    void SetSize(Vec2 worldSize) { size_ = worldSize; }
    Vec2 size() const { return size_; }

    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;

    // The sprite drawn, resolved through (and cached per) renderer; none when it does not exist.
    const Sprite* ResolveSprite(Renderer& r);
    // Creation counter: the last sort key, so equal layers and orders keep a stable order.
    uint32_t serial() const { return serial_; }

    // Every enabled renderer on an active object that is not filed as standing still.
    static const std::vector<SpriteRenderer*>& Active();

    // A renderer whose object stands still (a block of the world) is filed by where it stands, so the
    // world pass only looks at those near the view instead of visiting every one. Whoever moves such an
    // object calls SetStatic(true) again after the move (it is filed anew) or SetStatic(false) first;
    // disabling the renderer clears the mark. Its sprite must lie within kStaticReach of its object's
    // position (the world pass checks, and puts one that does not back into the flat list).
    void SetStatic(bool on);
    bool isStatic() const { return static_; }
    static constexpr float kStaticReach = 2.0f;
    static constexpr float kStaticCell = 8.0f;
    // Appends the enabled static renderers filed in the cells that `area`, grown by kStaticReach,
    // touches (a superset of those that can overlap it).
    static void StaticNear(const Rect& area, std::vector<SpriteRenderer*>& out);
    static size_t StaticCount();

  private:
    void Register();
    void Unregister();

    std::string spriteName_;
    Color color_ = Color::White();
    int sortingLayer_ = 2; // "Default"
    Vec2 size_{0, 0};
    uint32_t serial_;
    size_t registryIndex_ = static_cast<size_t>(-1); // in the flat list, or in its cell's list
    int64_t cellKey_ = 0;
    bool static_ = false;
    bool filed_ = false; // registered in a cell rather than in the flat list
    const Sprite* cached_ = nullptr;
    uint64_t cachedFor_ = 0; // renderer instance id the cache belongs to
};

} // namespace engine
