// SPDX-License-Identifier: Apache-2.0
#include "platform/web/WebText.h"

#include <emscripten/emscripten.h>

// clang-format off
// Writes the text's width and height in pixels to size[0], size[1].
EM_JS(void, zb_text_measure, (const char* text, const char* font, float points, int* size), {
    const box = Module.zbHost.text.measure(UTF8ToString(text), UTF8ToString(font), points);
    HEAP32[size >> 2] = box.width;
    HEAP32[(size >> 2) + 1] = box.height;
});
// Draws the text into `rgba` (width x height x 4 bytes); 0 when the drawing has another size.
EM_JS(int, zb_text_draw, (const char* text, const char* font, float points, int width, int height,
                          unsigned char* rgba), {
    const image = Module.zbHost.text.draw(UTF8ToString(text), UTF8ToString(font), points);
    if (image.width !== width || image.height !== height) return 0;
    HEAPU8.set(image.pixels, rgba);
    return 1;
});
// clang-format on

namespace web {

engine::Size WebText::measure(const std::string& text, const std::string& font, float size) {
    if (text.empty()) return {};
    int box[2] = {0, 0};
    zb_text_measure(text.c_str(), font.c_str(), size, box);
    if (box[0] <= 0 || box[1] <= 0) return {};
    return {static_cast<float>(box[0]), static_cast<float>(box[1])};
}

render::TextImage WebText::rasterise(const std::string& text, const std::string& font, float size) {
    engine::Size box = measure(text, font, size);
    render::TextImage image;
    if (box.width <= 0 || box.height <= 0) return image;
    image.width = static_cast<int>(box.width);
    image.height = static_cast<int>(box.height);
    image.rgba.assign(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4, 0);
    if (!zb_text_draw(text.c_str(), font.c_str(), size, image.width, image.height, image.rgba.data()))
        return {};
    return image;
}

} // namespace web
