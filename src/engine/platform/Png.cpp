#include "engine/platform/Png.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <vector>

// Debian's libstb holds the compiled implementation; the header only declares.
#include <stb_image.h>

namespace engine {

namespace {

void AppendBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

// A chunk: its length, type and data, then the CRC of type and data.
void AppendChunk(std::string& out, const char (&type)[5], std::string_view data) {
    AppendBigEndian(out, static_cast<uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.append(type, 4);
    out.append(data);
    const auto* crcd = reinterpret_cast<const Bytef*>(out.data() + typeAt);
    AppendBigEndian(out, static_cast<uint32_t>(crc32(0, crcd, static_cast<uInt>(4 + data.size()))));
}

// Bytes of `current` minus those of `above`, each on its own (no borrow from its neighbour),
// eight at a time: the filter runs on every byte of every screenshot.
void SubtractRow(const uint8_t* current, const uint8_t* above, uint8_t* out, std::size_t count) {
    constexpr uint64_t HIGH = 0x8080808080808080ull;
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        uint64_t a = 0;
        uint64_t b = 0;
        std::memcpy(&a, current + i, 8);
        std::memcpy(&b, above + i, 8);
        const uint64_t difference = ((a | HIGH) - (b & ~HIGH)) ^ ((a ^ ~b) & HIGH);
        std::memcpy(out + i, &difference, 8);
    }
    for (; i < count; ++i) {
        out[i] = static_cast<uint8_t>(current[i] - above[i]);
    }
}

// Each row as its difference from the row above ("up" filter), through a fast zlib level: a
// screenshot encodes several times faster than with a filter search and a slow deflate, at a
// similar size. Row by row, so a picture needs no second copy of itself in memory.
std::optional<std::string> DeflateRows(std::span<const uint8_t> rgba, int width, int height) {
    constexpr int LEVEL = 3;
    // zlib's hash tables at a sixteenth of their usual size: a quarter fewer instructions on a
    // game frame, for a file about 1% larger.
    constexpr int MEMORY_LEVEL = 4;
    constexpr int WINDOW_BITS = 15;
    constexpr uint8_t FILTER_UP = 2;
    z_stream stream{};
    if (deflateInit2(&stream, LEVEL, Z_DEFLATED, WINDOW_BITS, MEMORY_LEVEL, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        return std::nullopt;
    }
    const std::size_t rowBytes = std::size_t(width) * 4;
    std::vector<uint8_t> row(rowBytes + 1);
    std::array<uint8_t, 1 << 16> chunk;
    std::string out;
    bool ok = true;
    for (int y = 0; y < height && ok; ++y) {
        const uint8_t* current = rgba.data() + std::size_t(y) * rowBytes;
        row[0] = FILTER_UP;
        if (y == 0) {
            std::copy_n(current, rowBytes, row.begin() + 1);
        } else {
            SubtractRow(current, current - rowBytes, row.data() + 1, rowBytes);
        }
        const int flush = y == height - 1 ? Z_FINISH : Z_NO_FLUSH;
        stream.next_in = row.data();
        stream.avail_in = static_cast<uInt>(row.size());
        do {
            stream.next_out = chunk.data();
            stream.avail_out = static_cast<uInt>(chunk.size());
            if (deflate(&stream, flush) == Z_STREAM_ERROR) {
                ok = false;
                break;
            }
            out.append(reinterpret_cast<const char*>(chunk.data()),
                       chunk.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    if (!ok) {
        return std::nullopt;
    }
    return out;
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
    const std::optional<std::string> pixels = DeflateRows(rgba, width, height);
    if (!pixels) {
        return std::nullopt;
    }
    std::string header;
    AppendBigEndian(header, static_cast<uint32_t>(width));
    AppendBigEndian(header, static_cast<uint32_t>(height));
    // 8 bits per channel, RGBA, deflate, adaptive filters, no interlacing.
    header += std::string_view("\x08\x06\x00\x00\x00", 5);
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    bytes.reserve(pixels->size() + 64);
    AppendChunk(bytes, "IHDR", header);
    AppendChunk(bytes, "IDAT", *pixels);
    AppendChunk(bytes, "IEND", {});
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
