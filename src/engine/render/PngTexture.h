#pragma once
// PNG bytes straight into a texture the renderer can draw.
#include <string>
#include <string_view>

#include "engine/platform/Png.h"
#include "engine/render/Texture.h"

namespace engine {

// Decodes PNG bytes into `texture`, which takes the picture's size. On failure the texture is
// left as it was and the reason goes to `error`.
[[nodiscard]] inline bool DecodePng(std::string_view bytes, Texture& texture,
                                    std::string* error = nullptr) {
    Picture picture;
    if (!DecodePng(bytes, picture, error)) {
        return false;
    }
    texture.width = picture.width;
    texture.height = picture.height;
    texture.pixels = std::move(picture.pixels);
    texture.MarkChanged();
    return true;
}

}  // namespace engine
