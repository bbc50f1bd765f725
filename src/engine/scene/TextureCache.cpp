#include "engine/scene/TextureCache.h"

#include <cstring>

#include <png.h>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

bool TextureCache::readPngSize(const std::string& bytes, int& width, int& height) {
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 24 || std::memcmp(bytes.data(), sig, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return false;
    auto be32 = [&](size_t at) {
        auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        return static_cast<unsigned>(p[0]) << 24 | static_cast<unsigned>(p[1]) << 16 |
               static_cast<unsigned>(p[2]) << 8 | p[3];
    };
    unsigned w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool TextureCache::decodePng(const std::string& bytes, const std::string& name, int& width, int& height,
                             std::vector<unsigned char>& rgba) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        log("TextureCache: malformed picture '%s': %s", name.c_str(), image.message);
        return false;
    }
    if (image.width == 0 || image.height == 0 || image.width > 16384 || image.height > 16384) {
        log("TextureCache: picture '%s' has an unusable size", name.c_str());
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    rgba.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        log("TextureCache: malformed picture '%s': %s", name.c_str(), image.message);
        rgba.clear();
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    // Premultiply so that blending with (1, 1 - src alpha) is right at soft edges.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        unsigned a = rgba[i + 3];
        for (size_t k = 0; k < 3; ++k)
            rgba[i + k] = static_cast<unsigned char>((rgba[i + k] * a + 127) / 255);
    }
    return true;
}

const std::vector<unsigned char>& Texture2D::getPixels() {
    if (!m_loaded && isValid()) {
        m_loaded = true;
        if (auto bytes = FileUtils::getInstance().readDataFile(m_file)) {
            int w = 0, h = 0;
            if (TextureCache::decodePng(*bytes, m_file, w, h, m_pixels) && (w != m_width || h != m_height)) {
                m_width = w;
                m_height = h;
            }
        }
    }
    return m_pixels;
}

void Texture2D::releasePixels() {
    m_pixels.clear();
    m_pixels.shrink_to_fit();
    m_loaded = false;
}

Texture2D* TextureCache::addImage(const std::string& file) {
    auto it = m_textures.find(file);
    if (it != m_textures.end()) return it->second.get();
    auto* tex = new Texture2D();
    tex->m_file = file;
    if (auto bytes = FileUtils::getInstance().readDataFile(file)) {
        if (!readPngSize(*bytes, tex->m_width, tex->m_height))
            log("TextureCache: malformed picture '%s'", file.c_str());
    }
    RefPtr<Texture2D> holder(tex);
    tex->release(); // the cache's RefPtr holds the only reference
    tex->m_cached = true;
    m_textures.emplace(file, std::move(holder));
    return tex;
}

void TextureCache::removeAllTextures() {
    for (auto& [name, tex] : m_textures)
        tex->m_cached = false;
    m_textures.clear();
}

void TextureUse::add(Texture2D* texture) {
    if (texture) texture->m_seenInLook = m_look;
}

void TextureUse::addTree(const Node* root) {
    if (!root) return;
    root->collectTextures(*this);
    for (const Node* child : root->getChildren())
        addTree(child);
}

void TextureCache::lookAt(const std::vector<const Node*>& roots) {
    TextureUse use(++m_look);
    for (const Node* root : roots)
        use.addTree(root);
}

void TextureCache::removeUnusedTextures(const Node* scene) {
    lookAt({scene});
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        Texture2D* t = it->second.get();
        if (t->isValid() && t->m_seenInLook != m_look) {
            t->m_cached = false;
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

TextureState TextureCache::stateOf(const Texture2D* texture) const {
    if (!texture) return {};
    return {texture->m_cached, m_look != 0 && texture->m_seenInLook == m_look, texture->m_gpuHandle != 0};
}

std::vector<Texture2D*> TextureCache::all() const {
    std::vector<Texture2D*> out;
    for (auto& [name, tex] : m_textures)
        out.push_back(tex.get());
    return out;
}

} // namespace engine
