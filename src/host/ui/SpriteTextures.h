// The textures of sprites on one renderer, uploaded when first drawn and freed when their sprite
// is unloaded. Internal to the UISystem.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "host/core/Object.h"
#include "host/render/RenderFrame.h"

namespace host {

class Renderer;
class Sprite;

class SpriteTextures {
public:
    // The sprite's texture on `renderer`; none without a renderer. A new renderer starts afresh
    // (the old one's textures are its own to free).
    TextureId get(Renderer* renderer, const Sprite& sprite);
    // Frees the textures whose sprites are gone.
    void collect();
    // Frees every texture on the current renderer, which must still be alive.
    void releaseAll();
    std::size_t size() const { return _textures.size(); }

private:
    struct Entry {
        Ref<const Sprite> sprite;
        TextureId texture;
    };
    Renderer* _renderer = nullptr;
    std::unordered_map<std::int64_t, Entry> _textures;  // by the sprite's instance id
};

}  // namespace host
