// SPDX-License-Identifier: Apache-2.0
// An off-screen target: draw nodes into it, read the pixels back, save them as a PNG.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/GLView.h"
#include "engine/scene/Node.h"

namespace engine {

/// Collects nodes between begin() and end(), has the renderer draw them into a target of its
/// size, and keeps the pixels (RGBA, rows top to bottom).
class RenderTexture : public Node {
public:
    static RenderTexture* create(int width, int height);
    void begin();
    /// Draws `node` (and its subtree) into the target at its current transform.
    void visitNode(Node* node);
    void end();
    /// The pixels of the last end(), rows top to bottom; empty without a renderer.
    const std::vector<unsigned char>& getPixels() const { return m_pixels; }
    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    /// Saves the pixels as a PNG with alpha under `fileName` in the writable folder.
    bool saveToFile(const std::string& fileName);
    /// Writes RGBA rows (top to bottom) as a PNG file at `path`.
    static bool writePng(const std::string& path, int width, int height,
                         const std::vector<unsigned char>& rgba);
    const char* getDescriptionType() const override { return "RenderTexture"; }

private:
    int m_width = 0, m_height = 0;
    std::vector<Node*> m_queued;
    std::vector<unsigned char> m_pixels;
};

/// Drawing into pixels; the renderer installs one (the headless core has none).
class OffscreenPainter {
public:
    virtual ~OffscreenPainter() = default;
    /// Draws `nodes` in order into a width x height target, the `design` area stretched over
    /// it (a running scene alone as a whole frame: fitted as on screen); fills RGBA rows top to
    /// bottom.
    virtual bool paint(const std::vector<Node*>& nodes, int width, int height, const DesignArea& design,
                       std::vector<unsigned char>& rgba) = 0;
};
void setOffscreenPainter(OffscreenPainter* painter);
OffscreenPainter* getOffscreenPainter();

} // namespace engine
