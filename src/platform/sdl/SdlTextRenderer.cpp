// SPDX-License-Identifier: Apache-2.0
// Label text: fontconfig resolves a font name to a sorted chain of faces, each code point takes
// the first face that has it, runs of one face and script are shaped by SDL2_ttf (HarfBuzz) and
// set side by side, in reverse order when the paragraph is right to left.
#include "platform/sdl/SdlTextRenderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"

namespace render {

struct SdlTextRenderer::Face {
    std::string file;
    int index = 0;
    FcCharSet* charset = nullptr;
    bool broken = false;
    // One open font a face, set to the size last asked for: a font opened anew at every size
    // would keep each size's copy of the face's tables for as long as the game runs.
    TTF_Font* font = nullptr;
    int pointSize = 0;
};

// The faces to try for one font name, as slots of m_faces in fontconfig's order of preference.
// byCodePoint remembers what faceFor() picked; it is kept per chain because another chain may
// order the faces differently.
struct SdlTextRenderer::Chain {
    std::vector<int> faces;
    std::unordered_map<char32_t, int> byCodePoint;
};

namespace {

enum class Script { Neutral, Latin, Cyrillic, Arabic, Devanagari, Han, Kana, Hangul };

// Sorts a code point into the script its run is shaped with. The tests take whole ranges, so the
// letter U+00E9 and the sign U+00D7 both count as Latin. What no range covers is Neutral, and
// layout() attaches it to a neighbouring run where it can.
Script scriptOf(char32_t c) {
    if (c < 0x80) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return Script::Latin;
        return Script::Neutral;
    }
    if (c >= 0x00C0 && c <= 0x024F) return Script::Latin;
    if (c >= 0x0400 && c <= 0x052F) return Script::Cyrillic;
    // Arabic-Indic digits read left to right like any number, so they are shaped as such.
    if ((c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9)) return Script::Latin;
    // Has to follow the digit test: U+0661 also lies in 0x0600 to 0x06FF and would otherwise count
    // as Arabic.
    if ((c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) ||
        (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF))
        return Script::Arabic;
    if (c >= 0x0900 && c <= 0x097F) return Script::Devanagari;
    if ((c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xAC00 && c <= 0xD7AF))
        return Script::Hangul;
    if (c >= 0x3040 && c <= 0x30FF) return Script::Kana;
    if ((c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF))
        return Script::Han;
    return Script::Neutral;
}

// Gives the four-letter ISO 15924 tag for shaping. Neutral falls to the default, so a run of only
// spaces or punctuation is shaped as Latin.
const char* scriptTag(Script s) {
    switch (s) {
    case Script::Cyrillic:
        return "Cyrl";
    case Script::Arabic:
        return "Arab";
    case Script::Devanagari:
        return "Deva";
    case Script::Han:
        return "Hani";
    case Script::Kana:
        return "Kana";
    case Script::Hangul:
        return "Hang";
    default:
        return "Latn";
    }
}

bool containsNoCase(const std::string& hay, const char* needle) {
    std::string h = hay, n = needle;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which the bytes of a non-ASCII name can be.
    for (auto& c : h)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (auto& c : n)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return h.find(n) != std::string::npos;
}

struct Run {
    int face;
    Script script;
    std::string text;
};

} // namespace

/// A line as SDL_ttf sets it: its runs in drawing order, each with the size SDL_ttf gives it.
struct SdlTextRenderer::Line {
    // font is borrowed from Face::fonts and stays open until the renderer is destroyed. width,
    // height and ascent are pixels and fix the box rasterise() draws into.
    struct Piece {
        TTF_Font* font;
        Script script;
        std::string text;
        int width, height, ascent;
    };
    std::vector<Piece> pieces;
    int width = 0, height = 0, ascent = 0;
    bool rtl = false;
};

namespace {
// Sets the direction and script SDL_ttf shapes the next size or render of `font` with.
void prepare(TTF_Font* font, Script script) {
    // Both settings stay on the TTF_Font, which pieces of different scripts may share, so they are
    // made again before each size and each render.
    TTF_SetFontDirection(font, script == Script::Arabic ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(font, scriptTag(script));
}
} // namespace

SdlTextRenderer::SdlTextRenderer() = default;

SdlTextRenderer::~SdlTextRenderer() {
    for (auto& face : m_faces) {
        if (face->font) TTF_CloseFont(face->font);
        if (face->charset) FcCharSetDestroy(face->charset);
    }
    if (m_started && TTF_WasInit()) TTF_Quit();
}

// m_started is set before anything is tried, so a failure is logged a single time and later calls
// just return false through m_ready.
bool SdlTextRenderer::start() {
    if (m_started) return m_ready;
    m_started = true;
    if (TTF_Init() != 0) {
        engine::log("text: SDL_ttf could not start: %s", TTF_GetError());
        return false;
    }
    if (!FcInit()) {
        engine::log("text: fontconfig could not start; labels draw nothing");
        return false;
    }
    m_ready = true;
    return true;
}

SdlTextRenderer::Chain& SdlTextRenderer::chainFor(const std::string& font, const char* language) {
    const std::string key = font + '\x1f' + language;
    auto it = m_chains.find(key);
    if (it != m_chains.end()) return *it->second;
    auto chain = std::make_unique<Chain>();
    if (start()) {
        FcPattern* pat = FcPatternCreate();
        FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(font.c_str()));
        if (*language) FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>(language));
        // A name such as "Arial Rounded Mt Bold" says its weight; keep it when falling back.
        if (containsNoCase(font, "bold")) FcPatternAddInteger(pat, FC_WEIGHT, FC_WEIGHT_BOLD);
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult result;
        FcFontSet* set = FcFontSort(nullptr, pat, FcTrue, nullptr, &result);
        if (set) {
            for (int i = 0; i < set->nfont; ++i) {
                FcPattern* p = set->fonts[i];
                FcChar8* file = nullptr;
                int index = 0;
                FcCharSet* cs = nullptr;
                if (FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch) continue;
                FcPatternGetInteger(p, FC_INDEX, 0, &index);
                FcPatternGetCharSet(p, FC_CHARSET, 0, &cs);
                std::string key = std::string(reinterpret_cast<char*>(file)) + ":" + std::to_string(index);
                auto found = m_faceByKey.find(key);
                int id;
                if (found != m_faceByKey.end()) {
                    id = found->second;
                } else {
                    auto face = std::make_unique<Face>();
                    face->file = reinterpret_cast<char*>(file);
                    face->index = index;
                    face->charset = cs ? FcCharSetCopy(cs) : nullptr;
                    id = static_cast<int>(m_faces.size());
                    m_faces.push_back(std::move(face));
                    m_faceByKey[key] = id;
                }
                chain->faces.push_back(id);
            }
            FcFontSetDestroy(set);
        }
        FcPatternDestroy(pat);
        if (chain->faces.empty()) engine::log("text: no font found for '%s'", font.c_str());
    }
    auto& ref = *chain;
    m_chains[key] = std::move(chain);
    return ref;
}

std::string SdlTextRenderer::primaryFontFile(const std::string& font) {
    Chain& chain = chainFor(font);
    return chain.faces.empty() ? std::string() : m_faces[chain.faces[0]]->file;
}

void* SdlTextRenderer::openFace(Face& face, int pointSize) {
    if (face.broken) return nullptr;
    if (face.font && face.pointSize == pointSize) return face.font;
    if (face.font) {
        if (TTF_SetFontSize(face.font, pointSize) == 0) {
            face.pointSize = pointSize;
            return face.font;
        }
        engine::log("text: cannot size font '%s' at %d: %s", face.file.c_str(), pointSize, TTF_GetError());
        return nullptr;
    }
    face.font = TTF_OpenFontIndex(face.file.c_str(), pointSize, face.index);
    if (!face.font) {
        engine::log("text: cannot open font '%s': %s", face.file.c_str(), TTF_GetError());
        face.broken = true;
        return nullptr;
    }
    face.pointSize = pointSize;
    return face.font;
}

// Picks the first usable face in the chain that covers the code point. If none does, the first
// face is taken and shows whatever it has for a missing glyph; -1 comes back only for an empty
// chain.
int SdlTextRenderer::faceFor(Chain& chain, char32_t cp) {
    auto it = chain.byCodePoint.find(cp);
    if (it != chain.byCodePoint.end()) return it->second;
    int pick = chain.faces.empty() ? -1 : chain.faces[0];
    for (int id : chain.faces) {
        Face& f = *m_faces[id];
        if (!f.broken && f.charset && FcCharSetHasChar(f.charset, cp)) {
            pick = id;
            break;
        }
    }
    chain.byCodePoint[cp] = pick;
    return pick;
}

std::vector<SdlTextRenderer::Line> SdlTextRenderer::layout(const std::string& text, const std::string& font,
                                                           float size) {
    std::vector<Line> lines;
    if (text.empty()) return lines;
    Chain& chain = chainFor(font);
    if (chain.faces.empty()) return lines;
    // Chinese, Japanese and Korean characters take their language's face of a CJK font (the
    // plain list would give them its first face, the Japanese shapes); the rest of the text
    // keeps the plain list.
    const CjkFace cjk = cjkFaceOf(text);
    Chain* cjkChain = cjk == CjkFace::None ? nullptr : &chainFor(font, cjkLanguageTag(cjk));
    if (cjkChain && cjkChain->faces.empty()) cjkChain = nullptr;
    int pt = std::max(1, static_cast<int>(std::lround(size)));
    if (pt > 512) pt = 512; // a runaway size would ask for a huge surface

    // Split into lines, each into runs of one face and script.
    std::vector<char32_t> cps = engine::decodeUtf8(text);
    size_t start = 0;
    while (start <= cps.size()) {
        size_t end = start;
        while (end < cps.size() && cps[end] != U'\n')
            ++end;
        std::vector<Run> runs;
        bool rtl = false, sawStrong = false;
        for (size_t i = start; i < end; ++i) {
            char32_t cp = cps[i];
            if (cp == U'\r') continue;
            Script sc = scriptOf(cp);
            if (!sawStrong && sc != Script::Neutral) {
                sawStrong = true;
                rtl = sc == Script::Arabic;
            }
            int face = faceFor(cjkChain && isCjkCharacter(cp) ? *cjkChain : chain, cp);
            if (!runs.empty()) {
                Run& last = runs.back();
                bool sameFace = last.face == face;
                bool lastHas = last.face >= 0 && m_faces[last.face]->charset &&
                               FcCharSetHasChar(m_faces[last.face]->charset, cp);
                // Neutral characters (spaces, punctuation) stay in the run they follow, except
                // after a left-to-right run in a right-to-left line, where they belong between
                // the runs.
                bool neutralJoins = sc == Script::Neutral && lastHas &&
                                    (!rtl || last.script == Script::Arabic || last.script == Script::Neutral);
                if (neutralJoins || (sameFace && (sc == last.script || last.script == Script::Neutral))) {
                    if (last.script == Script::Neutral) last.script = sc;
                    engine::appendUtf8(last.text, cp);
                    continue;
                }
            }
            Run r{face, sc, {}};
            engine::appendUtf8(r.text, cp);
            runs.push_back(std::move(r));
        }
        if (rtl) std::reverse(runs.begin(), runs.end());

        // Size each run as it will be drawn and set them on a common baseline.
        Line line;
        line.rtl = rtl;
        int descent = 0;
        for (auto& run : runs) {
            auto* f = static_cast<TTF_Font*>(run.face >= 0 ? openFace(*m_faces[run.face], pt) : nullptr);
            if (!f) continue;
            prepare(f, run.script);
            int w = 0, h = 0;
            if (TTF_SizeUTF8(f, run.text.c_str(), &w, &h) != 0 || w <= 0 || h <= 0) continue;
            int a = TTF_FontAscent(f);
            line.ascent = std::max(line.ascent, a);
            descent = std::max(descent, h - a);
            line.width += w;
            line.pieces.push_back({f, run.script, std::move(run.text), w, h, a});
        }
        if (!line.pieces.empty()) {
            line.height = line.ascent + descent;
        } else if (auto* f = static_cast<TTF_Font*>(openFace(*m_faces[chain.faces[0]], pt))) {
            // An empty line still takes the height of the first face.
            line.height = TTF_FontHeight(f);
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// Takes the widest line and the sum of the line heights from layout(). Results are cached by font,
// size and text, with '\x1f' between them so the parts do not run together. Text without any width
// gives a default Size, even where its lines have a height.
engine::Size SdlTextRenderer::measure(const std::string& text, const std::string& font, float size) {
    std::string key = font + '\x1f' + std::to_string(size) + '\x1f' + text;
    auto it = m_sizes.find(key);
    if (it != m_sizes.end()) return it->second;
    int width = 0, height = 0;
    for (const Line& l : layout(text, font, size)) {
        width = std::max(width, l.width);
        height += l.height;
    }
    engine::Size s;
    if (width > 0 && height > 0) s = engine::Size(static_cast<float>(width), static_cast<float>(height));
    // Ever-changing text would let the cache grow without end, so it is emptied whole once it
    // holds more than 4096 sizes.
    if (m_sizes.size() > 4096) m_sizes.clear();
    m_sizes[key] = s;
    return s;
}

// Works from the same layout() as measure(), which keeps the two in agreement. The image is rows
// from top to bottom, four bytes a pixel, transparent at first; text without width gives an empty
// image.
TextImage SdlTextRenderer::rasterise(const std::string& text, const std::string& font, float size) {
    TextImage out;
    std::vector<Line> lines = layout(text, font, size);
    for (const Line& l : lines) {
        out.width = std::max(out.width, l.width);
        out.height += l.height;
    }
    if (out.width <= 0 || out.height <= 0) return TextImage{};
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    // Each run is drawn into the box layout() gave it, so the image has exactly the measured
    // size whatever the drawn surface's own size.
    int y = 0;
    for (const Line& l : lines) {
        // Right-to-left lines sit flush right: a line of 60 pixels in an image of 100 starts at
        // 40.
        int x = l.rtl ? out.width - l.width : 0;
        for (const auto& p : l.pieces) {
            prepare(p.font, p.script);
            SDL_Surface* s = TTF_RenderUTF8_Blended(p.font, p.text.c_str(), SDL_Color{255, 255, 255, 255});
            SDL_Surface* conv = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
            if (s) SDL_FreeSurface(s);
            if (conv) {
                SDL_LockSurface(conv);
                // Lowers a piece with a smaller ascent onto the shared baseline: line ascent 20
                // and piece ascent 16 put its top row 4 pixels below the line's top.
                int y0 = y + l.ascent - p.ascent;
                // Cutting the surface to the measured box keeps the writes inside the image and
                // off the next piece.
                int rows = std::min(conv->h, p.height), cols = std::min(conv->w, p.width);
                for (int sy = 0; sy < rows; ++sy) {
                    int ty = y0 + sy;
                    if (ty < y || ty >= y + l.height) continue;
                    auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(conv->pixels) +
                                                                  static_cast<size_t>(sy) * conv->pitch);
                    unsigned char* dst = &out.rgba[(static_cast<size_t>(ty) * out.width + x) * 4];
                    for (int px = 0; px < cols; ++px) {
                        auto a = static_cast<unsigned char>(row[px] >> 24);
                        unsigned char* d = dst + px * 4;
                        // The text is white, so storing the coverage in all four bytes gives white
                        // with premultiplied alpha: coverage 128 becomes 128, 128, 128, 128.
                        if (a > d[3]) d[0] = d[1] = d[2] = d[3] = a;
                    }
                }
                SDL_UnlockSurface(conv);
                SDL_FreeSurface(conv);
            }
            // Advances even when the run could not be rendered, so the runs after it keep their
            // measured places.
            x += p.width;
        }
        y += l.height;
    }
    return out;
}

} // namespace render
