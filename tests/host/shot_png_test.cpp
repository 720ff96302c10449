// SPDX-License-Identifier: GPL-3.0-or-later
// Shots as palette PNG files: the same pixels back, at 4 bits a pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <stb_image.h>

#include "host/screen/frame_render.h"
#include "host/headless/shot_png.h"

namespace quendolin {
namespace {

std::vector<std::uint32_t> decoded(const std::string& png, int& width, int& height) {
    int channels = 0;
    unsigned char* data = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(png.data()),
                                                static_cast<int>(png.size()), &width, &height, &channels, 3);
    if (data == nullptr) return {};
    std::vector<std::uint32_t> rgb(static_cast<std::size_t>(width * height));
    for (std::size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = (std::uint32_t{data[3 * i]} << 16) | (std::uint32_t{data[3 * i + 1]} << 8) | data[3 * i + 2];
    stbi_image_free(data);
    return rgb;
}

TEST(ShotPng, SixteenColoursComeBackPixelForPixelAtFourBits) {
    // Every EGA colour, in stripes, blocks and single pixels at odd columns.
    constexpr int width = 640;
    constexpr int height = 350;
    std::vector<std::uint32_t> rgb(width * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rgb[static_cast<std::size_t>(y * width + x)] = egaRgb((x * 7 + y / 3 + (x % 3 == 1 ? 5 : 0)) % 16 * 4 % 64);
    const auto png = encodeShotPng(rgb, width, height);
    ASSERT_TRUE(png);
    ASSERT_GT(png->size(), 33u);
    EXPECT_EQ(png->substr(1, 3), "PNG");
    EXPECT_EQ(static_cast<int>((*png)[24]), 4) << "bit depth";
    EXPECT_EQ(static_cast<int>((*png)[25]), 3) << "colour type: palette";
    int decodedWidth = 0;
    int decodedHeight = 0;
    EXPECT_EQ(decoded(*png, decodedWidth, decodedHeight), rgb);
    EXPECT_EQ(decodedWidth, width);
    EXPECT_EQ(decodedHeight, height);
    EXPECT_EQ(encodeShotPng(rgb, width, height), png) << "the same pixels, the same bytes";
}

TEST(ShotPng, SeventeenColoursAreNoPaletteShot) {
    std::vector<std::uint32_t> rgb(32 * 2, 0);
    for (std::uint32_t i = 0; i < 17; ++i) rgb[i] = i * 0x010101;
    EXPECT_FALSE(encodeShotPng(rgb, 32, 2));
    rgb[16] = rgb[15];
    EXPECT_TRUE(encodeShotPng(rgb, 32, 2));
}

}  // namespace
}  // namespace quendolin
