/*
 * Reads single pixels as floats and moves whole images to and from files through stb, reporting
 * failure by return value instead of throwing.
 */
#include "engine/render/Image.h"

#include "engine/base/Log.h"

#include <stb_image.h>
#include <stb_image_write.h>

namespace engine {

// One channel comes out as opaque grey: 51 gives 0.2, 0.2, 0.2, 1.
Rgba Image::ColorAt(int x, int y) const {
    const uint8_t* p = At(x, y);
    if (channels == 1)
        return {p[0] / 255.0f, p[0] / 255.0f, p[0] / 255.0f, 1.0f};
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool WritePng(const std::string& path, const Image& image) {
    if (image.Empty() || image.pixels.size() < size_t(image.width) * image.height * image.channels) {
        LogError("WritePng: empty image for " + path);
        return false;
    }
    // The last argument is the row stride; rows are packed without padding.
    if (!stbi_write_png(path.c_str(), image.width, image.height, image.channels, image.pixels.data(),
                        image.width * image.channels)) {
        LogError("WritePng: cannot write " + path);
        return false;
    }
    return true;
}

Image ReadImage(const std::string& path) {
    int w = 0, h = 0, n = 0;
    // The 4 makes stb expand every file to RGBA; `n` only receives the file's own channel count.
    uint8_t* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data)
        return {};
    Image image(w, h, 4);
    std::copy(data, data + size_t(w) * h * 4, image.pixels.begin());
    stbi_image_free(data);
    return image;
}

} // namespace engine
