// SPDX-License-Identifier: Apache-2.0
// Text to pixels with SDL2_ttf: a font chain per font name (fontconfig picks the named font or a
// system one, then fonts for every script the text uses), shaped runs, right to left for Arabic.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/TextRenderer.h"

namespace render {

/// The desktop's and the simulator's text service. Fonts stay open for its life; SDL_ttf and
/// fontconfig start on the first text, so a run without labels never loads a font list.
class SdlTextRenderer : public TextRenderer {
public:
    SdlTextRenderer();
    ~SdlTextRenderer() override;
    SdlTextRenderer(const SdlTextRenderer&) = delete;
    SdlTextRenderer& operator=(const SdlTextRenderer&) = delete;

    engine::Size measure(const std::string& text, const std::string& font, float size) override;
    TextImage rasterise(const std::string& text, const std::string& font, float size) override;
    /// File of the first font the name resolves to (for logs and tests).
    std::string primaryFontFile(const std::string& font);

private:
    struct Face;
    struct Chain;
    struct Line;
    bool start();
    /// The faces `font` resolves to; with a CJK language tag, sorted for that language (its own
    /// face of a CJK font first).
    Chain& chainFor(const std::string& font, const char* language = "");
    /// The face's font at `pointSize` (its one font, resized when last used at another size);
    /// null when the face cannot be opened or sized.
    void* openFace(Face& face, int pointSize);
    int faceFor(Chain& chain, char32_t cp);
    /// Splits the text into lines of shaped runs and sizes each run as SDL_ttf will draw it.
    std::vector<Line> layout(const std::string& text, const std::string& font, float size);

    bool m_started = false, m_ready = false;
    std::vector<std::unique_ptr<Face>> m_faces;
    std::map<std::string, int> m_faceByKey; // "file:index" -> m_faces slot
    std::unordered_map<std::string, std::unique_ptr<Chain>> m_chains;
    std::unordered_map<std::string, engine::Size> m_sizes;
};

} // namespace render
