// SPDX-License-Identifier: Apache-2.0
#include "engine/scene/RenderTexture.h"

#include "engine/scene/Director.h"

#include <cstring>

#include <png.h>

#include "engine/base/FileSystem.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace engine {
namespace {
// Collects nodes, has an installed painter turn them into RGBA pixels, and saves those as a PNG.
// The calls go begin, visitNode for each node, end, then saveToFile. Painting happens in end, so
// nodes are painted as they stand then, not as they were when queued. The painter is one shared
// pointer that is not owned here; without it the pixels stay empty and saving fails.
OffscreenPainter* g_painter = nullptr;
}
void setOffscreenPainter(OffscreenPainter* painter) {
    g_painter = painter;
}
OffscreenPainter* getOffscreenPainter() {
    return g_painter;
}

RenderTexture* RenderTexture::create(int width, int height) {
    auto* rt = new RenderTexture();
    // A negative size becomes 0, for which end paints nothing and writePng refuses to save.
    rt->m_width = width > 0 ? width : 0;
    rt->m_height = height > 0 ? height : 0;
    rt->setContentSize(Size(static_cast<float>(rt->m_width), static_cast<float>(rt->m_height)));
    rt->autorelease();
    return rt;
}
void RenderTexture::begin() {
    m_queued.clear();
}
void RenderTexture::visitNode(Node* node) {
    if (node) m_queued.push_back(node);
}
void RenderTexture::end() {
    m_pixels.clear();
    if (g_painter && m_width > 0 && m_height > 0) {
        const Director* director = Director::existingInstance();
        const DesignArea design = director ? director->getDesignArea() : DesignArea{};
        // A failed paint may leave part of a picture, so the pixels are dropped and a later save
        // fails.
        if (!g_painter->paint(m_queued, m_width, m_height, design, m_pixels)) m_pixels.clear();
    }
    m_queued.clear();
}

bool RenderTexture::writePng(const std::string& path, int width, int height,
                             const std::vector<unsigned char>& rgba) {
    // Needs exactly four bytes a pixel, so 4 x 2 takes 32. The factors are widened before
    // multiplying to keep the product out of int range limits.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        log("RenderTexture: nothing to save to '%s'", path.c_str());
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed; the second call does the writing.
    // Row stride 0 means rows are packed without gaps.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) {
        log("RenderTexture: could not write '%s': %s", path.c_str(), image.message);
        return false;
    }
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr)) {
        log("RenderTexture: could not write '%s': %s", path.c_str(), image.message);
        return false;
    }
    // The second call sets size to the bytes really written, so any excess is cut off.
    bytes.resize(size);
    // Beside the file, then renamed over it: a reader never sees half a picture.
    FileSystem& files = fileSystem();
    const std::string tmp = path + ".tmp";
    FileStatus status = files.write(tmp, bytes);
    // Renames only after a full write, so a failed write leaves an earlier picture at path
    // untouched.
    if (status.ok()) status = files.rename(tmp, path);
    if (!status.ok()) {
        log("RenderTexture: could not write '%s': %s", path.c_str(), status.cause.c_str());
        files.remove(tmp);
        return false;
    }
    return true;
}

bool RenderTexture::saveToFile(const std::string& fileName) {
    // The name is checked before it is joined to the writable path, and a rejected one writes
    // nothing.
    if (!FileUtils::isSafeRelativeName(fileName)) {
        log("RenderTexture: refusing unsafe file name '%s'", fileName.c_str());
        return false;
    }
    return writePng(FileUtils::getInstance().getWritablePath() + fileName, m_width, m_height, m_pixels);
}

} // namespace engine
