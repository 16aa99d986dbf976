#pragma once
// PNG pictures: screenshots out (zlib), textures in (stb_image).
//
// Pixels are RGBA8 rows from top to bottom, as in engine::Texture and RenderBackend::ReadPixels.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Files.h"

namespace engine {

// A decoded picture: RGBA8 rows from top to bottom.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// The picture as PNG file bytes; nothing when the size does not match the pixels.
[[nodiscard]] std::optional<std::string> EncodePng(std::span<const uint8_t> rgba, int width,
                                                   int height);

// Writes the picture as a PNG file, replacing the old one as a whole (a temporary file in the
// same folder renamed over it): a reader never sees half a picture.
[[nodiscard]] WriteResult WritePng(const std::string& path, std::span<const uint8_t> rgba,
                                   int width, int height);

// Decodes PNG bytes into `picture`. On failure the picture is left as it was and the reason
// goes to `error`. (engine/render/PngTexture.h decodes straight into a texture.)
[[nodiscard]] bool DecodePng(std::string_view bytes, Picture& picture,
                             std::string* error = nullptr);

}  // namespace engine
