// SPDX-License-Identifier: Apache-2.0
// Text to pixels, as the platform provides it: the desktop and the simulator set text with
// SDL2_ttf, a phone asks its host, a browser its page. The renderer draws labels through the
// installed one and the engine measures labels with it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace render {

/// A line or block of text as premultiplied RGBA rows, top to bottom, white with coverage in
/// alpha (the renderer tints it).
struct TextImage {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

/// Lays out and rasterises label text.
class TextRenderer {
public:
    virtual ~TextRenderer() = default;
    /// Size the text takes when drawn (0 x 0 for empty text or when no font exists); equal to
    /// the size of what rasterise() makes of the same text, font and size.
    virtual engine::Size measure(const std::string& text, const std::string& font, float size) = 0;
    /// Draws the text. An empty image when nothing can be drawn.
    virtual TextImage rasterise(const std::string& text, const std::string& font, float size) = 0;
};

/// The face of a CJK font that a text's Chinese characters take. One font holds the Chinese,
/// Japanese and Korean shapes of the same characters as faces of its own; a text with Hangul is
/// Korean, one with kana Japanese, one with only Han characters Chinese (Simplified).
enum class CjkFace { None, Chinese, Japanese, Korean };
CjkFace cjkFaceOf(const std::string& utf8);
/// The language tag of a CJK face ("zh-cn", "ja", "ko"; "" for None), as font lists name them.
const char* cjkLanguageTag(CjkFace face);
/// True for the characters a CJK face draws in its own shapes: Han, kana, Hangul, CJK symbols
/// and punctuation, full-width forms.
bool isCjkCharacter(char32_t c);

/// The installed text service, or null when the platform installed none (labels then keep the
/// engine's estimated size and draw nothing).
TextRenderer* textRenderer();
/// Installs the platform's text service (null removes it) and makes it the engine's label
/// measurer.
void setTextRenderer(std::unique_ptr<TextRenderer> text);

} // namespace render
