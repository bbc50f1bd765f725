// SPDX-License-Identifier: Apache-2.0
// Known pictures by file name: their sizes at once, their pixels band by band when a renderer asks.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace render {
class Renderer;
}

namespace engine {

class Node;

/// A band of a picture's rows: the first row's index, the rows, and their RGBA pixels.
using PngBand = std::function<void(int y, int rows, const unsigned char* rgba)>;

/// One picture file: its size (0 x 0 when missing or unreadable) and, on demand, its RGBA pixels.
class Texture2D : public Ref {
public:
    const std::string& getFileName() const { return m_file; }
    Size getContentSize() const { return {static_cast<float>(m_width), static_cast<float>(m_height)}; }
    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    bool isValid() const { return m_width > 0 && m_height > 0; }
    /// Decodes the file a band of `bandRows` rows at a time (RGBA, premultiplied alpha, top to
    /// bottom) and hands each band to `band`: the whole picture is never held. False, logged,
    /// when the file is missing, malformed or not the size its header gave (bands already
    /// handed over are then not the whole picture).
    bool readRows(int bandRows, const PngBand& band) const;
    /// The renderer's handle of its GPU copy (a GL texture name); 0 while there is none.
    unsigned getGpuHandle() const { return m_gpuHandle; }

private:
    friend class TextureCache;
    friend class TextureUse;
    friend class render::Renderer; // the only one that makes and drops GPU copies
    unsigned m_gpuHandle = 0;
    std::string m_file;
    int m_width = 0, m_height = 0;
    bool m_cached = false;
    unsigned long m_seenInLook = 0; // the cache's look that last found a node showing it
};

/// The pictures a tree of nodes shows, gathered by TextureCache::lookAt().
class TextureUse {
public:
    /// Counts `texture` as shown (null is ignored).
    void add(Texture2D* texture);
    /// Counts every picture of `root` and its subtree, hidden nodes included.
    void addTree(const Node* root);

private:
    friend class TextureCache;
    explicit TextureUse(unsigned long look) : m_look(look) {}
    unsigned long m_look;
};

/// What the cache knows of one texture; the renderer and the cache decide what to free by it.
struct TextureState {
    bool cached = false;   ///< the cache's table holds it (addImage() hands it out)
    bool inUse = false;    ///< a node under the trees of the last lookAt() shows it
    bool uploaded = false; ///< a renderer holds a GPU copy
};

/// Textures by file name. A missing or malformed picture is logged once by name.
class TextureCache {
public:
    /// The most pixels a picture may have on a side, what nearly every phone's GPU takes (the
    /// game's largest picture is 1112 x 1344). A larger one is refused from its header, before
    /// any decoding, and logged: decoding is done without GL, so the GPU cannot be asked.
    static constexpr int kMaxPictureSide = 4096;

    static TextureCache& getInstance();
    /// The texture of `file` (never null; an invalid one for a missing file).
    Texture2D* addImage(const std::string& file);
    /// Drops every texture (sprites keep theirs alive until they go).
    void removeAllTextures();
    /// Notes which textures the nodes under `roots` show (hidden ones and both scenes of a
    /// transition included): those are in use until the next look, every other one is not.
    void lookAt(const std::vector<const Node*>& roots);
    /// Looks at `scene` and drops the textures none of its nodes shows; pictures that were
    /// missing or malformed stay, so that they are logged once only.
    void removeUnusedTextures(const Node* scene);
    TextureState stateOf(const Texture2D* texture) const;
    size_t size() const { return m_textures.size(); }
    /// Every cached texture (the renderer remakes GPU objects from these).
    std::vector<Texture2D*> all() const;

    /// Reads a PNG's size from its header; false when the bytes are not a PNG (any size it
    /// gives is at least 1 and at most 2^31 - 1 on a side).
    static bool readPngSize(const std::string& bytes, int& width, int& height);
    /// Decodes a PNG to RGBA rows, top to bottom; false (and logs `name`) when it is malformed
    /// or larger than kMaxPictureSide on a side.
    static bool decodePng(const std::string& bytes, const std::string& name, int& width, int& height,
                          std::vector<unsigned char>& rgba);

private:
    std::unordered_map<std::string, RefPtr<Texture2D>> m_textures;
    unsigned long m_look = 0;
};

} // namespace engine
