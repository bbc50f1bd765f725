// Known pictures by file name: their sizes at once, their pixels when a renderer asks.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

/// One picture file: its size (0 x 0 when missing or unreadable) and, on demand, its RGBA pixels.
class Texture2D : public Ref {
public:
    const std::string& getFileName() const { return m_file; }
    Size getContentSize() const { return {static_cast<float>(m_width), static_cast<float>(m_height)}; }
    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    bool isValid() const { return m_width > 0 && m_height > 0; }
    /// RGBA rows top to bottom, premultiplied alpha; loaded on first call (empty when invalid).
    const std::vector<unsigned char>& getPixels();
    /// Frees the decoded pixels (the renderer calls it once they are on the GPU); the next
    /// getPixels() decodes the file again.
    void releasePixels();
    /// Renderer-owned handle (a GL texture name); 0 when none. The renderer holds one
    /// reference to the texture for as long as this is set.
    unsigned m_gpuHandle = 0;

private:
    friend class TextureCache;
    std::string m_file;
    int m_width = 0, m_height = 0;
    bool m_loaded = false;
    std::vector<unsigned char> m_pixels;
};

/// Textures by file name. A missing or malformed picture is logged once by name.
class TextureCache {
public:
    static TextureCache& getInstance();
    /// The texture of `file` (never null; an invalid one for a missing file).
    Texture2D* addImage(const std::string& file);
    /// Drops every texture (sprites keep theirs alive until they go).
    void removeAllTextures();
    /// Drops the textures nothing but the cache (and the renderer's upload) holds; pictures that
    /// were missing or malformed stay, so that they are logged once only.
    void removeUnusedTextures();
    size_t size() const { return m_textures.size(); }
    /// Every cached texture (the renderer remakes GPU objects from these).
    std::vector<Texture2D*> all() const;

    /// Reads a PNG's size from its header; false when the bytes are not a PNG.
    static bool readPngSize(const std::string& bytes, int& width, int& height);
    /// Decodes a PNG to RGBA rows, top to bottom; false (and logs `name`) when it is malformed.
    static bool decodePng(const std::string& bytes, const std::string& name, int& width, int& height,
                          std::vector<unsigned char>& rgba);

private:
    std::unordered_map<std::string, RefPtr<Texture2D>> m_textures;
};

} // namespace engine
