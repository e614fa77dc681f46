// engine/render/Image: pixels in memory (8-bit, 1 or 4 channels, rows top to bottom) and PNG files.
// Owns no GPU texture (RenderResources and the Renderer do). Any thread; no GL.
#pragma once

#include "engine/base/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    int channels = 4; // 1 (coverage/alpha) or 4 (RGBA)
    std::vector<uint8_t> pixels;

    Image() = default;
    Image(int w, int h, int c) : width(w), height(h), channels(c), pixels(size_t(w) * h * c, 0) {}
    bool Empty() const { return width <= 0 || height <= 0; }
    uint8_t* At(int x, int y) { return &pixels[(size_t(y) * width + x) * channels]; }
    const uint8_t* At(int x, int y) const { return &pixels[(size_t(y) * width + x) * channels]; }
    // RGBA of a 4-channel image as 0..1 floats.
    Rgba ColorAt(int x, int y) const;
};

// Writes a PNG; false (and an error logged) when the file cannot be written.
bool WritePng(const std::string& path, const Image& image);
// Reads a PNG (or any format stb_image knows) as RGBA; an empty image when it cannot.
Image ReadImage(const std::string& path);

} // namespace engine
