// Label text: fontconfig resolves a font name to a sorted chain of faces, each code point takes
// the first face that has it, runs of one face and script are shaped by SDL2_ttf (HarfBuzz) and
// set side by side, in reverse order when the paragraph is right to left.
#include "render/TextRenderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include "engine/base/Log.h"
#include "engine/scene/Label.h"

namespace render {

struct TextRenderer::Face {
    std::string file;
    int index = 0;
    FcCharSet* charset = nullptr;
    bool broken = false;
    std::map<int, TTF_Font*> fonts; // by point size
};

struct TextRenderer::Chain {
    std::vector<int> faces;
    std::unordered_map<char32_t, int> byCodePoint;
};

namespace {

enum class Script { Neutral, Latin, Cyrillic, Arabic, Devanagari, Han, Kana, Hangul };

Script scriptOf(char32_t c) {
    if (c < 0x80) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return Script::Latin;
        return Script::Neutral;
    }
    if (c >= 0x00C0 && c <= 0x024F) return Script::Latin;
    if (c >= 0x0400 && c <= 0x052F) return Script::Cyrillic;
    // Arabic-Indic digits read left to right like any number, so they are shaped as such.
    if ((c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9)) return Script::Latin;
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

// Decodes UTF-8, turning malformed bytes into U+FFFD so that bad text still draws something.
std::vector<char32_t> decodeUtf8(const std::string& s) {
    std::vector<char32_t> out;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? c : c & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (d & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool containsNoCase(const std::string& hay, const char* needle) {
    std::string h = hay, n = needle;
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

struct LineImage {
    int width = 0, height = 0;
    std::vector<unsigned char> alpha; // coverage, rows top to bottom
    bool rtl = false;
};

} // namespace

TextRenderer& TextRenderer::shared() {
    static TextRenderer instance;
    return instance;
}

TextRenderer::TextRenderer() {
    if (TTF_Init() != 0) {
        engine::log("text: SDL_ttf could not start: %s", TTF_GetError());
        return;
    }
    if (!FcInit()) {
        engine::log("text: fontconfig could not start; labels draw nothing");
        return;
    }
    m_ready = true;
}

TextRenderer::~TextRenderer() {
    for (auto& face : m_faces) {
        for (auto& [size, font] : face->fonts)
            if (font) TTF_CloseFont(font);
        if (face->charset) FcCharSetDestroy(face->charset);
    }
}

void TextRenderer::installMeasurer() {
    engine::Label::setMeasurer([](const std::string& text, const std::string& font, float size) {
        return TextRenderer::shared().measure(text, font, size);
    });
}

TextRenderer::Chain& TextRenderer::chainFor(const std::string& font) {
    auto it = m_chains.find(font);
    if (it != m_chains.end()) return *it->second;
    auto chain = std::make_unique<Chain>();
    if (m_ready) {
        FcPattern* pat = FcPatternCreate();
        FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(font.c_str()));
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
    m_chains[font] = std::move(chain);
    return ref;
}

std::string TextRenderer::primaryFontFile(const std::string& font) {
    Chain& chain = chainFor(font);
    return chain.faces.empty() ? std::string() : m_faces[chain.faces[0]]->file;
}

void* TextRenderer::openFace(Face& face, int pointSize) {
    if (face.broken) return nullptr;
    auto it = face.fonts.find(pointSize);
    if (it != face.fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFontIndex(face.file.c_str(), pointSize, face.index);
    if (!f) {
        engine::log("text: cannot open font '%s': %s", face.file.c_str(), TTF_GetError());
        face.broken = true;
        return nullptr;
    }
    face.fonts[pointSize] = f;
    return f;
}

int TextRenderer::faceFor(Chain& chain, char32_t cp) {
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

engine::Size TextRenderer::measure(const std::string& text, const std::string& font, float size) {
    std::string key = font + '\x1f' + std::to_string(size) + '\x1f' + text;
    auto it = m_sizes.find(key);
    if (it != m_sizes.end()) return it->second;
    TextImage img = rasterise(text, font, size);
    engine::Size s(static_cast<float>(img.width), static_cast<float>(img.height));
    if (m_sizes.size() > 4096) m_sizes.clear();
    m_sizes[key] = s;
    return s;
}

TextImage TextRenderer::rasterise(const std::string& text, const std::string& font, float size) {
    TextImage out;
    if (!m_ready || text.empty()) return out;
    Chain& chain = chainFor(font);
    if (chain.faces.empty()) return out;
    int pt = std::max(1, static_cast<int>(std::lround(size)));
    if (pt > 512) pt = 512; // a runaway size would ask for a huge surface

    // Split into lines, each into runs of one face and script.
    std::vector<char32_t> cps = decodeUtf8(text);
    std::vector<LineImage> lines;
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
            int face = faceFor(chain, cp);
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
                    appendUtf8(last.text, cp);
                    continue;
                }
            }
            Run r{face, sc, {}};
            appendUtf8(r.text, cp);
            runs.push_back(std::move(r));
        }
        if (rtl) std::reverse(runs.begin(), runs.end());

        // Render each run and set them on a common baseline.
        struct Piece {
            SDL_Surface* surface;
            int ascent;
        };
        std::vector<Piece> pieces;
        int ascent = 0, descent = 0, width = 0;
        for (auto& run : runs) {
            auto* f = static_cast<TTF_Font*>(run.face >= 0 ? openFace(*m_faces[run.face], pt) : nullptr);
            if (!f) continue;
            bool arabic = run.script == Script::Arabic;
            TTF_SetFontDirection(f, arabic ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
            TTF_SetFontScriptName(f, scriptTag(run.script));
            SDL_Surface* s = TTF_RenderUTF8_Blended(f, run.text.c_str(), SDL_Color{255, 255, 255, 255});
            if (!s) continue;
            SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
            if (!conv) continue;
            int a = TTF_FontAscent(f);
            ascent = std::max(ascent, a);
            descent = std::max(descent, conv->h - a);
            width += conv->w;
            pieces.push_back({conv, a});
        }
        LineImage line;
        line.rtl = rtl;
        if (!pieces.empty()) {
            line.width = width;
            line.height = ascent + descent;
            line.alpha.assign(static_cast<size_t>(line.width) * line.height, 0);
            int x = 0;
            for (auto& p : pieces) {
                SDL_LockSurface(p.surface);
                int y0 = ascent - p.ascent;
                for (int y = 0; y < p.surface->h; ++y) {
                    int ty = y0 + y;
                    if (ty < 0 || ty >= line.height) continue;
                    auto* row =
                        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(p.surface->pixels) +
                                                          static_cast<size_t>(y) * p.surface->pitch);
                    unsigned char* dst = &line.alpha[static_cast<size_t>(ty) * line.width + x];
                    for (int px = 0; px < p.surface->w; ++px) {
                        unsigned char a = static_cast<unsigned char>(row[px] >> 24);
                        dst[px] = std::max(dst[px], a);
                    }
                }
                SDL_UnlockSurface(p.surface);
                x += p.surface->w;
                SDL_FreeSurface(p.surface);
            }
        } else {
            // An empty line still takes the height of the first face.
            if (auto* f = static_cast<TTF_Font*>(openFace(*m_faces[chain.faces[0]], pt)))
                line.height = TTF_FontHeight(f);
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }

    for (auto& l : lines) {
        out.width = std::max(out.width, l.width);
        out.height += l.height;
    }
    if (out.width <= 0 || out.height <= 0) return TextImage{};
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    int y = 0;
    for (auto& l : lines) {
        int x0 = l.rtl ? out.width - l.width : 0;
        for (int ly = 0; ly < l.height && l.width > 0; ++ly) {
            for (int lx = 0; lx < l.width; ++lx) {
                unsigned char a = l.alpha[static_cast<size_t>(ly) * l.width + lx];
                unsigned char* d = &out.rgba[(static_cast<size_t>(y + ly) * out.width + x0 + lx) * 4];
                d[0] = d[1] = d[2] = d[3] = a;
            }
        }
        y += l.height;
    }
    return out;
}

} // namespace render
