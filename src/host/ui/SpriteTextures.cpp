/*
 * Caches one texture per sprite, keyed by instance id, for a single renderer at a time. A miss in
 * get decodes, uploads and remembers the result; collect later drops entries whose Ref has gone
 * null.
 */
#include "host/ui/SpriteTextures.h"

#include "host/render/Renderer.h"
#include "host/ui/Sprite.h"

namespace host {

TextureId SpriteTextures::get(Renderer* renderer, const Sprite& sprite) {
    if (!renderer) return {};
    if (renderer != _renderer) {
        _textures.clear();
        _renderer = renderer;
    }
    auto it = _textures.find(sprite.instanceId());
    if (it != _textures.end()) return it->second.texture;
    TextureId id;
    const Image& image = sprite.image();
    if (!image.empty()) id = renderer->createTexture(image.width, image.height, image.rgba.data(), true);
    // Must follow the upload: `image` refers to the sprite's own cache, which this call empties.
    sprite.releasePixels();
    // Remembered even when it failed, so a broken sprite is not uploaded again every frame.
    _textures[sprite.instanceId()] = {Ref<const Sprite>(&sprite), id};
    return id;
}

void SpriteTextures::collect() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.sprite) {
            ++it;
            continue;
        }
        // An entry for a broken sprite holds no texture, so there is nothing to destroy.
        if (_renderer && it->second.texture) _renderer->destroyTexture(it->second.texture);
        it = _textures.erase(it);
    }
}

void SpriteTextures::releaseAll() {
    if (_renderer)
        for (auto& [id, e] : _textures)
            if (e.texture) _renderer->destroyTexture(e.texture);
    // The renderer is kept, so a later get on it simply uploads again.
    _textures.clear();
}

}  // namespace host
