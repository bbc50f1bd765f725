// SPDX-License-Identifier: Apache-2.0
// The installed text service, and which face of a CJK font a text takes.
#include "render/TextRenderer.h"

#include "engine/base/Utf8.h"
#include "engine/scene/Label.h"

namespace render {
namespace {
// Keeps one text service in a function-local static that owns it, empty until setTextRenderer()
// fills it; textRenderer() lends the raw pointer, and the engine's label measurer comes back
// through it. Separately, sorts decoded characters by code point range to pick a font face, which
// then maps to a language tag.
std::unique_ptr<TextRenderer>& slot() {
    static std::unique_ptr<TextRenderer> text;
    return text;
}
} // namespace

namespace {
bool isHangul(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xAC00 && c <= 0xD7AF);
}
bool isKana(char32_t c) {
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF);
}
bool isHan(char32_t c) {
    return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF);
}
} // namespace

bool isCjkCharacter(char32_t c) {
    return isHangul(c) || isKana(c) || isHan(c) || (c >= 0x3000 && c <= 0x303F) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}

CjkFace cjkFaceOf(const std::string& utf8) {
    bool han = false, kana = false;
    for (char32_t c : engine::decodeUtf8(utf8)) {
        // Hangul settles the face at once, whatever came before. Kana and Han are only noted,
        // because Japanese mixes both: Han followed by one kana later in the text must still give
        // Japanese.
        if (isHangul(c)) return CjkFace::Korean;
        kana = kana || isKana(c);
        han = han || isHan(c);
    }
    if (kana) return CjkFace::Japanese;
    return han ? CjkFace::Chinese : CjkFace::None;
}

const char* cjkLanguageTag(CjkFace face) {
    switch (face) {
    case CjkFace::Chinese:
        return "zh-cn";
    case CjkFace::Japanese:
        return "ja";
    case CjkFace::Korean:
        return "ko";
    case CjkFace::None:
        break;
    }
    return "";
}

TextRenderer* textRenderer() {
    return slot().get();
}

void setTextRenderer(std::unique_ptr<TextRenderer> text) {
    // Destroys the service held before, so pointers taken earlier from textRenderer() dangle from
    // here on.
    slot() = std::move(text);
    if (!slot()) {
        engine::Label::setMeasurer(nullptr);
        return;
    }
    // Captures nothing and looks the service up at each call, so it cannot keep a replaced one.
    engine::Label::setMeasurer([](const std::string& s, const std::string& font, float size) {
        TextRenderer* t = textRenderer();
        return t ? t->measure(s, font, size) : engine::Size();
    });
}

} // namespace render
