// Text to pixels with SDL2_ttf: a font chain per font name (fontconfig picks the named font or a
// system one, then fonts for every script the text uses), shaped runs, right to left for Arabic.
#pragma once

#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"

namespace render {

/// A line or block of text as premultiplied RGBA rows, top to bottom, white with coverage in
/// alpha (the renderer tints it).
struct TextImage {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

/// Lays out and rasterises label text. One per process (fonts stay open).
class TextRenderer {
public:
    /// The process's text renderer.
    static TextRenderer& shared();
    ~TextRenderer();

    /// Size the text takes when drawn (0 x 0 for empty text or when no font exists).
    engine::Size measure(const std::string& text, const std::string& font, float size);
    /// Draws the text; the image has exactly the measured size.
    TextImage rasterise(const std::string& text, const std::string& font, float size);
    /// Installs measure() as the engine's label measurer.
    void installMeasurer();
    /// File of the first font the name resolves to (for logs and tests).
    std::string primaryFontFile(const std::string& font);

private:
    TextRenderer();
    struct Face;
    struct Chain;
    Chain& chainFor(const std::string& font);
    void* openFace(Face& face, int pointSize);
    int faceFor(Chain& chain, char32_t cp);

    bool m_ready = false;
    std::vector<std::unique_ptr<Face>> m_faces;
    std::map<std::string, int> m_faceByKey; // "file:index" -> m_faces slot
    std::unordered_map<std::string, std::unique_ptr<Chain>> m_chains;
    std::unordered_map<std::string, engine::Size> m_sizes;
};

} // namespace render
