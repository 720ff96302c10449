// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/headless/shot_png.h"

#include <array>
#include <cassert>
#include <cstdlib>
#include <memory>
#include <vector>

#include <spng.h>

namespace quendolin {

namespace {

// The last of deflate's fast levels: shots are written often and read rarely;
// above it each shot takes twice the time for a quarter less size.
constexpr int compressionLevel = 3;

struct ContextDeleter {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};

struct Indexed {
    std::vector<std::uint8_t> rows;  // two pixels a byte, the left one high
    std::array<std::uint32_t, 16> colours{};
    int colourCount = 0;
};

// Palette indices in the order the colours first appear, so the same
// pixels always give the same file.
std::optional<Indexed> indexColours(std::span<const std::uint32_t> rgb) {
    Indexed indexed;
    indexed.rows.assign(rgb.size() / 2, 0);
    std::uint32_t lastColour = 0;
    int lastIndex = -1;
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        if (rgb[i] != lastColour || lastIndex < 0) {
            lastColour = rgb[i];
            lastIndex = 0;
            while (lastIndex < indexed.colourCount && indexed.colours[static_cast<std::size_t>(lastIndex)] != lastColour)
                ++lastIndex;
            if (lastIndex == indexed.colourCount) {
                if (indexed.colourCount == 16) return std::nullopt;
                indexed.colours[static_cast<std::size_t>(indexed.colourCount++)] = lastColour;
            }
        }
        indexed.rows[i / 2] |= static_cast<std::uint8_t>(i % 2 == 0 ? lastIndex << 4 : lastIndex);
    }
    return indexed;
}

}  // namespace

std::optional<std::string> encodeShotPng(std::span<const std::uint32_t> rgb, int width, int height) {
    assert(width > 0 && height > 0 && width % 2 == 0 && rgb.size() == static_cast<std::size_t>(width) * height);
    auto indexed = indexColours(rgb);
    if (!indexed) return std::nullopt;
    const std::unique_ptr<spng_ctx, ContextDeleter> context(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!context) return std::nullopt;
    spng_ihdr header{};
    header.width = static_cast<std::uint32_t>(width);
    header.height = static_cast<std::uint32_t>(height);
    header.bit_depth = 4;
    header.color_type = SPNG_COLOR_TYPE_INDEXED;
    spng_plte palette{};
    palette.n_entries = static_cast<std::uint32_t>(indexed->colourCount);
    for (int i = 0; i < indexed->colourCount; ++i) {
        const std::uint32_t colour = indexed->colours[static_cast<std::size_t>(i)];
        palette.entries[i] = {static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
                              static_cast<std::uint8_t>(colour), 255};
    }
    spng_ctx* png = context.get();
    // Row filters do not help indexed pixels; deflate alone does better.
    if (spng_set_option(png, SPNG_ENCODE_TO_BUFFER, 1) != 0 ||
        spng_set_option(png, SPNG_IMG_COMPRESSION_LEVEL, compressionLevel) != 0 ||
        spng_set_option(png, SPNG_FILTER_CHOICE, SPNG_DISABLE_FILTERING) != 0 || spng_set_ihdr(png, &header) != 0 ||
        spng_set_plte(png, &palette) != 0 ||
        spng_encode_image(png, indexed->rows.data(), indexed->rows.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) != 0)
        return std::nullopt;
    std::size_t length = 0;
    int error = 0;
    void* buffer = spng_get_png_buffer(png, &length, &error);
    if (buffer == nullptr || error != 0) {
        std::free(buffer);
        return std::nullopt;
    }
    std::string file(static_cast<const char*>(buffer), length);
    std::free(buffer);
    return file;
}

}  // namespace quendolin
