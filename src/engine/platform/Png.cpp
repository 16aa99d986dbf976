#include "engine/platform/Png.h"

#include <climits>

// Debian's libstb holds the compiled implementations; the headers only declare.
#include <stb_image.h>
#include <stb_image_write.h>

namespace engine {

namespace {

void AppendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
}

bool SizeMatches(std::span<const uint8_t> rgba, int width, int height) {
    return width > 0 && height > 0 && width <= INT_MAX / 4 &&
           rgba.size() == std::size_t(width) * std::size_t(height) * 4;
}

}  // namespace

std::optional<std::string> EncodePng(std::span<const uint8_t> rgba, int width, int height) {
    if (!SizeMatches(rgba, width, height)) {
        return std::nullopt;
    }
    std::string bytes;
    if (stbi_write_png_to_func(AppendBytes, &bytes, width, height, 4, rgba.data(), width * 4) ==
        0) {
        return std::nullopt;
    }
    return bytes;
}

WriteResult WritePng(const std::string& path, std::span<const uint8_t> rgba, int width,
                     int height) {
    if (!SizeMatches(rgba, width, height)) {
        return {false, "picture of " + std::to_string(width) + "x" + std::to_string(height) +
                           " pixels does not match its " + std::to_string(rgba.size()) + " bytes"};
    }
    const std::optional<std::string> bytes = EncodePng(rgba, width, height);
    if (!bytes) {
        return {false, "PNG encoding failed"};
    }
    return WriteFileAtomic(path, *bytes);
}

bool DecodePng(std::string_view bytes, Picture& picture, std::string* error) {
    const auto fail = [&](std::string reason) {
        if (error) {
            *error = std::move(reason);
        }
        return false;
    };
    if (bytes.empty()) {
        return fail("no picture data");
    }
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        return fail("picture data too large");
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                              static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!pixels) {
        const char* reason = stbi_failure_reason();
        return fail(std::string("not a readable picture (") + (reason ? reason : "unknown") + ")");
    }
    const std::size_t size = std::size_t(width) * std::size_t(height) * 4;
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(pixels, pixels + size);
    stbi_image_free(pixels);
    return true;
}

}  // namespace engine
