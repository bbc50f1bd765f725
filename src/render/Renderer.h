// SPDX-License-Identifier: Apache-2.0
// The OpenGL ES 2.0 renderer: has the scene graph list its quads in drawing order (each node adds
// its own) and draws them as batched textured quads, on screen or into an off-screen framebuffer.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/TextureCache.h"
#include "render/FillCount.h"
#include "render/TextureLedger.h"

namespace engine {
class Node;
} // namespace engine

namespace render {

/// How a quad is drawn over what is already there (both on premultiplied colours). Opaque is
/// for a picture without a transparent pixel under a whole tint: blending it would give its own
/// colour back, so it is written with blending off and nothing below is read.
enum class Blend : uint8_t { Alpha, Additive, Opaque };

/// Draws scenes with GLES2. Needs a current GL context for every call except the constructor's
/// bookkeeping; GL objects are made on first use and again after reloadGLState().
class Renderer : public engine::SceneRenderer, public engine::OffscreenPainter {
public:
    /// The GLSL sources of the renderer's one program (the built-in ones by default).
    struct ShaderSources {
        const char* vertex;
        const char* fragment;
    };
    static ShaderSources builtInShaders();

    explicit Renderer(ShaderSources shaders = builtInShaders());
    ~Renderer() override;

    /// Makes the GL objects in the current context if they are not made yet. False (logged
    /// once per context as "no renderer", with the driver's log) when the program does not
    /// compile or link: nothing is drawn then, and the game goes on.
    bool ensureGL();

    /// Size in pixels of the framebuffer that drawScene() fills.
    void setViewportSize(int width, int height);
    /// The GL framebuffer drawScene() draws into (0, the default, for a window).
    void setTargetFramebuffer(unsigned framebuffer) { m_target = framebuffer; }
    /// Draws `scene` into the target framebuffer, its design area fitted to the viewport.
    void drawScene(engine::Scene* scene, const engine::DesignArea& design) override;
    /// Forgets every GL object (they died with the old context) and makes them again, textures
    /// from the texture cache.
    void reloadGLState() override;
    /// Deletes every GL object this renderer made, in the context that made them, which is
    /// current and still alive (a host that makes its surface again but keeps its context), and
    /// forgets them; the next reloadGLState() makes them again.
    void deleteGLObjects();
    /// Draws `nodes` into an off-screen target and reads it back (rows top to bottom, straight
    /// alpha). The design area is stretched over the target; a running scene alone is the whole
    /// frame, fitted as on screen.
    bool paint(const std::vector<engine::Node*>& nodes, int width, int height,
               const engine::DesignArea& design, std::vector<unsigned char>& rgba) override;

    /// Draw calls issued by the last drawScene() or paint().
    int getDrawCalls() const { return m_lastDrawCalls; }
    /// Quads drawn by the last drawScene() or paint().
    int getQuadCount() const { return m_lastQuads; }
    /// Pixels the quads of the last drawScene() or paint() covered, and the blended part.
    const Fill& getFill() const { return m_lastFill; }
    /// Draws each picture shown whole as its outline (the default: render/Outline.h) or as its
    /// whole rectangle, as a check of the outlines draws it.
    void setTightShapes(bool on) { m_tightShapes = on; }
    /// Writes the opaque cores of a band drawn under a whole tint with blending off, held with
    /// the frame's other opaque quads and kept in order by a depth buffer where the target has
    /// one (the default: render/Outline.h); or, as a check of the cores, draws every quad in
    /// order with no depth buffer and blends whole bands.
    void setOpaqueCores(bool on) { m_opaqueCores = on; }
    /// GPU memory of the textures this renderer made and has not deleted.
    TextureMemory textureMemory() const { return m_ledger.memory(); }

private:
    struct Vertex {
        float x, y, z, u, v;
        uint8_t r, g, b, a;
    };
    /// An opaque quad held until the blended quads around it are drawn.
    struct OpaqueQuad {
        unsigned texture;
        Vertex corners[4];
    };
    struct Tint {
        float r, g, b, a; // 0..1, not yet premultiplied
    };
    using Region = TextureRegion;
    using Page = TextureLedger::Page;
    using Uploaded = TextureLedger::Picture;
    using GpuUse = TextureLedger::Use;

    /// Starts a frame of a target, the design area (its target's size when empty) stretched
    /// over it.
    void beginFrame(int targetWidth, int targetHeight, engine::Size design, float clearAlpha);
    void endFrame();
    /// Turns the frame's draw list into batched quads (and empties it).
    void drawList();
    /// Draws `scene` as the whole frame of a target: the design area where its policy puts it,
    /// and with a kept shape the scene's band fill carried on beside it; nothing else of the
    /// scene reaches the bands.
    void drawFrame(const engine::Node* scene, int targetWidth, int targetHeight,
                   const engine::DesignArea& design);
    /// The band fill's edge rows or columns stretched from the design area to the target's edges.
    void drawBands(const engine::Node* scene, const engine::Rect& area, engine::Size design);
    /// The GL texture of a text's image, made on first use.
    Region labelTexture(const std::string& text, const std::string& font, float size);
    /// Appends one quad; corners in world space BL, BR, TR, TL; uv of BL and TR corners.
    void quad(unsigned texture, Blend blend, const engine::Vec2 corners[4], float u0, float v0, float u1,
              float v1, const Tint& tint);
    /// Appends one quad with the texture coordinates of each corner.
    void quad(unsigned texture, Blend blend, const engine::Vec2 corners[4], const engine::Vec2 uv[4],
              const Tint& tint);
    /// Draws a picture's quad as its outline's bands, each a quad over a part that shows.
    void drawOutline(const Region& tex, Blend blend, const engine::DrawQuad& q);
    /// Draws the part of a picture's quad that shows `part` of the picture (picture coordinates).
    void drawPart(const Region& tex, Blend blend, const engine::DrawQuad& q, const Outline::Band& part);
    /// The corners (world space) and texture coordinates of that part of the quad.
    void placePart(const Region& tex, const engine::DrawQuad& q, const Outline::Band& part,
                   engine::Vec2 corners[4], engine::Vec2 uv[4]);
    /// Draws what the frame holds: its opaque quads, then the open batch.
    void flush();
    /// Draws the opaque quads held, a batch a texture, with depth writes on.
    void flushOpaque();
    /// Moves the depth of the quads that follow (0 without depth order) in front of those before:
    /// once for each quad of the draw list, whose parts share its depth.
    void nextDepth();
    /// Sets GL's blending for `blend` unless it is set already.
    void applyBlend(Blend blend);
    Region textureFor(engine::Texture2D* texture);
    Region upload(engine::Texture2D* texture);
    /// A texture of its own, or 0 (logged with `what`) when the driver refuses the picture; it is
    /// left bound. Not counted in textureMemory() (newTexture() counts).
    unsigned makeTexture(int w, int h, const void* pixels, const char* what, bool rgb565 = false);
    /// Binds `name` to the texture unit unless it is bound already. Every bind goes through here,
    /// so that what the renderer believes is bound is what GL has bound.
    void bindTexture(unsigned name);
    /// Binds again at the next bindTexture(), whatever it names: someone else may have bound.
    void forgetBoundTexture();
    /// Deletes a GL texture; when it was the bound one, GL (and so the cache) binds nothing.
    void deleteGlTexture(unsigned name);
    /// makeTexture() and notes the texture's memory; deleteTexture() deletes it and clears `name`.
    unsigned newTexture(GpuUse use, int w, int h, const void* pixels, const char* what, bool rgb565 = false);
    void deleteTexture(unsigned& name);
    /// Decodes `u`'s picture (w x h) band by band into its place: its page with the gutter, or a
    /// texture of its own (made here). False, with nothing made, when it cannot be read or uploaded.
    bool store(Uploaded& u, int w, int h);
    /// Makes every page's texture, or grows it once, to the rows its places need.
    void fitPages();
    /// Stores `u`'s picture in its place; one that cannot be stored is let go, not drawn.
    void finishUpload(Uploaded& u, int w, int h);
    /// Places the pictures of this frame's list that have no GL copy yet, all at once.
    void uploadNewPictures();
    /// Makes `page`'s texture `rows` tall, with what it held, and moves its pictures' regions.
    void growPage(int page, int rows);
    /// Makes `page`'s texture, cleared, with its white picture.
    unsigned makePageTexture(Page& page);
    /// Lets `u`'s GPU copy go: its place, and the texture that no longer holds anything.
    void release(Uploaded& u);
    /// Drops every GL name without deleting it (the context that held them is gone or they are deleted).
    void forgetGLObjects();
    /// The white texel of the batch's page when it is one (so colour layers do not break the
    /// batch), else of the first page (made when there is none).
    Region white();
    /// Tells the texture cache what the running scene and this frame's nodes show.
    void lookAtScene();
    /// True while a texture may still be drawn: the cache hands it out or the last look found it.
    bool isWanted(const engine::Texture2D* texture) const;
    /// Looks at what the scene shows, then frees every GPU copy whose state `keep` refuses.
    void releaseUploadedUnless(bool (*keep)(engine::TextureState));
    /// Frees every GPU copy `drop` picks, then lets the driver go of their storage.
    void releaseUploadedWhere(const std::function<bool(const Uploaded&)>& drop);
    /// Draws nothing with a texel of its own bound, so that the driver lets go of deleted
    /// textures the last batch still named.
    void unbindDeletedTextures();
    /// Frees the pictures of every page less than half of which is in use.
    void emptySparsePages();
    void collectUnusedTextures();
    /// Frees the GPU copies the new screen does not show, once after each scene change and once
    /// when a transition's outgoing scene leaves, and empties the pages it uses less than half of.
    void releaseAfterSceneChange();

    ShaderSources m_shaders;
    bool m_tightShapes = true;
    bool m_opaqueCores = true;
    bool m_glReady = false, m_glUsable = false;
    unsigned m_program = 0, m_vbo = 0, m_ibo = 0;
    int m_locProjection = -1;
    int m_viewportW = 0, m_viewportH = 0;
    unsigned m_target = 0;

    engine::DrawList m_list;
    std::vector<Vertex> m_vertices;
    /// With depth order (the target has a depth buffer, cores on), opaque quads are held in
    /// m_opaque and drawn before the blended ones, each quad at a depth in front of those before
    /// it: an opaque quad drawn early still hides an earlier blended one, which then fails the
    /// depth test, and batches do not break where blending starts or stops.
    bool m_depthOrder = false;
    int m_depthLevel = 0;
    float m_depth = 0;
    std::vector<OpaqueQuad> m_opaque;
    unsigned m_batchTexture = 0;
    Blend m_batchBlend = Blend::Alpha;
    Blend m_glBlend = Blend::Alpha;
    /// The texture GL has bound, as bindTexture() knows it (kUnknownBinding: not known).
    static constexpr unsigned kUnknownBinding = ~0u;
    unsigned m_boundTexture = kUnknownBinding;
    int m_drawCalls = 0, m_quads = 0;
    int m_lastDrawCalls = 0, m_lastQuads = 0;
    FillCounter m_fill;
    Fill m_lastFill;
    unsigned long m_frame = 0;

    /// Pages, pictures with a GL copy (held until nothing can draw them any more: isWanted())
    /// and the GPU memory of every texture made.
    TextureLedger m_ledger;
    /// The nodes the frame being drawn started from (empty between frames).
    std::vector<const engine::Node*> m_frameRoots;
    /// The screen the last frame showed: the running scene, or the incoming scene of a
    /// transition whose outgoing scene has left (compared, never followed).
    const engine::Scene* m_lastScreen = nullptr;
    struct LabelTexture {
        unsigned name = 0;
        int width = 0, height = 0;
        unsigned long lastUsed = 0;
    };
    /// GL textures of label images, by font, size and text.
    std::unordered_map<std::string, LabelTexture> m_labels;

    unsigned m_fbo = 0, m_fboColor = 0, m_fboDepth = 0;
    unsigned m_unbindTexel = 0; ///< one transparent texel for unbindDeletedTextures(), not counted
    int m_fboW = 0, m_fboH = 0;
};

/// Creates an EGL context with no display (Mesa's surfaceless platform, or a pbuffer) and
/// installs a renderer as the engine's off-screen painter. Returns false, logged, when no
/// context can be had; the game then runs without pictures.
bool installOffscreenPainter();
/// The painter installOffscreenPainter() made, or null.
Renderer* offscreenRenderer();

} // namespace render
