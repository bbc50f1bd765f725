// SPDX-License-Identifier: Apache-2.0
// The GLES2 scene renderer: one shader, one streaming vertex buffer, quads batched until the
// texture or the blend mode changes. Small pictures share atlas pages, so that sprites of
// different pictures drawn one after another still make one batch.
#include "render/Renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <unordered_set>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "render/GlCheck.h"
#include "render/TextRenderer.h"

namespace render {
namespace {

constexpr int kMaxQuads = 16384; // 4 vertices each fit 16-bit indices
constexpr unsigned long kCollectEvery = 120;
constexpr size_t kMaxLabelTextures = 512;
constexpr int kPageSize = 2048; // atlas pages are this many pixels on each side, where GL can
constexpr int kBandRows = 64;   // pictures are decoded and uploaded this many rows at a time
// Depths a frame hands out before it draws what it holds and clears its depth buffer: each a
// whole step of a 16-bit buffer (a step of 2^-16 in window depth rounds to a level of its own).
constexpr int kDepthLevels = 32000;

const char* kVertexShader = R"(
attribute vec3 a_pos;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec4 u_projection;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_pos.xy * u_projection.xy + u_projection.zw, a_pos.z, 1.0);
}
)";

// Texture coordinates on a 2048-pixel page need more than mediump's 11 bits where it has them.
const char* kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_uv) * v_color;
}
)";

// Drops the line ends drivers leave after their log.
void trimEnd(char* text) {
    size_t n = std::strlen(text);
    while (n > 0 && std::isspace(static_cast<unsigned char>(text[n - 1])))
        text[--n] = 0;
}

// The compiled shader, or 0 with the driver's log in `error`.
GLuint compile(GLenum type, const char* source, std::string& error) {
    GLuint s = ZB_GL(glCreateShader(type));
    ZB_GL(glShaderSource(s, 1, &source, nullptr));
    ZB_GL(glCompileShader(s));
    GLint ok = 0;
    ZB_GL(glGetShaderiv(s, GL_COMPILE_STATUS, &ok));
    if (!ok) {
        char info[1024] = {};
        ZB_GL(glGetShaderInfoLog(s, sizeof info, nullptr, info));
        trimEnd(info);
        error = std::string(type == GL_VERTEX_SHADER ? "the vertex" : "the fragment") +
                " shader does not compile: " + info;
        ZB_GL(glDeleteShader(s));
        return 0;
    }
    return s;
}

// True when every one of the RGBA pixels is opaque.
bool allOpaque(const unsigned char* rgba, size_t pixels) {
    for (size_t i = 0; i < pixels; ++i)
        if (rgba[i * 4 + 3] != 255) return false;
    return true;
}

// Opaque RGBA pixels as 16-bit 5-6-5 ones, each channel rounded to the nearest level (at most 4
// off in 8 bits, less than the step between the game's flat colours).
void toRgb565(const unsigned char* rgba, size_t pixels, std::vector<uint16_t>& out) {
    out.resize(pixels);
    for (size_t i = 0; i < pixels; ++i) {
        const unsigned char* p = &rgba[i * 4];
        unsigned r = (p[0] * 31u + 127) / 255, g = (p[1] * 63u + 127) / 255, b = (p[2] * 31u + 127) / 255;
        out[i] = static_cast<uint16_t>(r << 11 | g << 5 | b);
    }
}

// True when the quad shows its whole picture, either way round in each direction.
bool showsWhole(const engine::DrawQuad& q) {
    auto whole = [](float a, float b) { return (a == 0 && b == 1) || (a == 1 && b == 0); };
    return whole(q.u0, q.u1) && whole(q.v0, q.v1);
}

// True when the quad shows its w x h picture pixel for pixel: upright (or at a quarter turn) and
// as many target pixels (`perUnit` to a design unit) across and up as the picture has.
bool atOwnSize(const engine::DrawQuad& q, engine::Vec2 perUnit, int w, int h) {
    const engine::Vec2* c = q.corners;
    auto is = [](float pixels, int want) {
        return std::fabs(std::fabs(pixels) - static_cast<float>(want)) <= 1e-5f * static_cast<float>(want);
    };
    const bool upright = c[0].y == c[1].y && c[0].x == c[3].x && c[2].y == c[3].y && c[2].x == c[1].x;
    const bool quarterTurn = c[0].x == c[1].x && c[0].y == c[3].y && c[2].x == c[3].x && c[2].y == c[1].y;
    if (upright) return is((c[1].x - c[0].x) * perUnit.x, w) && is((c[3].y - c[0].y) * perUnit.y, h);
    if (quarterTurn) return is((c[1].y - c[0].y) * perUnit.y, w) && is((c[3].x - c[0].x) * perUnit.x, h);
    return false;
}

// a of the way from x to y, exactly x at 0, y at 1, and x wherever x equals y.
float lerp(float x, float y, float a) {
    return a <= 0.5f ? x + (y - x) * a : y - (y - x) * (1 - a);
}

// The point a of the way across the quad (BL, BR, TR, TL) and b of the way up; its corners
// exactly at (0, 0), (1, 0), (1, 1) and (0, 1), and on an upright quad's sides exactly.
engine::Vec2 pointOnQuad(const engine::Vec2 corners[4], float a, float b) {
    const engine::Vec2 bottom{lerp(corners[0].x, corners[1].x, a), lerp(corners[0].y, corners[1].y, a)};
    const engine::Vec2 top{lerp(corners[3].x, corners[2].x, a), lerp(corners[3].y, corners[2].y, a)};
    return {lerp(bottom.x, top.x, b), lerp(bottom.y, top.y, b)};
}

uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// How a quad of a picture is drawn: an opaque picture under a tint whose alpha comes out whole
// covers what is below completely, so blending would only give its own colour back.
Blend blendFor(bool opaquePicture, float tintAlpha, bool additive) {
    if (additive) return Blend::Additive;
    return opaquePicture && toByte(tintAlpha) == 255 ? Blend::Opaque : Blend::Alpha;
}

} // namespace

Renderer::ShaderSources Renderer::builtInShaders() {
    return {kVertexShader, kFragmentShader};
}

Renderer::Renderer(ShaderSources shaders) : m_shaders(shaders) {
    m_vertices.reserve(static_cast<size_t>(kMaxQuads) * 4);
}

Renderer::~Renderer() {
    // GL names die with their context; only the engine-side handles are cleared here.
    for (auto& [texture, u] : m_ledger.pictures())
        texture->m_gpuHandle = 0;
    if (engine::getOffscreenPainter() == this) engine::setOffscreenPainter(nullptr);
}

void Renderer::setViewportSize(int width, int height) {
    m_viewportW = width;
    m_viewportH = height;
}

bool Renderer::ensureGL() {
    if (m_glReady) return m_glUsable;
    m_glReady = true;
    m_glUsable = false;
    std::string error;
    GLuint vs = compile(GL_VERTEX_SHADER, m_shaders.vertex, error);
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, m_shaders.fragment, error) : 0;
    if (vs && fs) {
        m_program = ZB_GL(glCreateProgram());
        ZB_GL(glAttachShader(m_program, vs));
        ZB_GL(glAttachShader(m_program, fs));
        ZB_GL(glBindAttribLocation(m_program, 0, "a_pos"));
        ZB_GL(glBindAttribLocation(m_program, 1, "a_uv"));
        ZB_GL(glBindAttribLocation(m_program, 2, "a_color"));
        ZB_GL(glLinkProgram(m_program));
        GLint ok = 0;
        ZB_GL(glGetProgramiv(m_program, GL_LINK_STATUS, &ok));
        if (!ok) {
            char info[1024] = {};
            ZB_GL(glGetProgramInfoLog(m_program, sizeof info, nullptr, info));
            trimEnd(info);
            error = std::string("the shader program does not link: ") + info;
            ZB_GL(glDeleteProgram(m_program));
            m_program = 0;
        }
    }
    if (vs) ZB_GL(glDeleteShader(vs));
    if (fs) ZB_GL(glDeleteShader(fs));
    // The one program is made: the shader compiler's own tables (a software GL keeps several
    // MB of them) are let go until a new context compiles again.
    ZB_GL(glReleaseShaderCompiler());
    if (!m_program) {
        // Without its program nothing can be drawn: the game goes on without pictures.
        engine::log("render: no renderer: %s", error.c_str());
        return false;
    }
    m_glUsable = true;
    m_locProjection = ZB_GL(glGetUniformLocation(m_program, "u_projection"));
    ZB_GL(glUseProgram(m_program));
    ZB_GL(glUniform1i(ZB_GL(glGetUniformLocation(m_program, "u_texture")), 0));

    std::vector<uint16_t> indices(static_cast<size_t>(kMaxQuads) * 6);
    for (int q = 0; q < kMaxQuads; ++q) {
        auto base = static_cast<uint16_t>(q * 4);
        uint16_t* i = &indices[static_cast<size_t>(q) * 6];
        i[0] = base, i[1] = static_cast<uint16_t>(base + 1), i[2] = static_cast<uint16_t>(base + 2);
        i[3] = base, i[4] = static_cast<uint16_t>(base + 2), i[5] = static_cast<uint16_t>(base + 3);
    }
    ZB_GL(glGenBuffers(1, &m_ibo));
    ZB_GL(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo));
    ZB_GL(glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                       indices.data(), GL_STATIC_DRAW));
    ZB_GL(glGenBuffers(1, &m_vbo));
    ZB_GL(glBindBuffer(GL_ARRAY_BUFFER, m_vbo));
    ZB_GL(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(Vertex) * kMaxQuads * 4), nullptr,
                       GL_STREAM_DRAW));
    GLint maxSize = 0;
    ZB_GL(glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize));
    // Pages keep their size for the renderer's life, so that a new context finds every place.
    m_ledger.setPageSize(std::min(kPageSize, std::max(64, static_cast<int>(maxSize))));
    return true;
}

void Renderer::deleteGLObjects() {
    // A context made anew at the old one's address holds none of these names: nothing to delete.
    if (!m_glReady || !m_program || !ZB_GL(glIsProgram(m_program))) return forgetGLObjects();
    for (unsigned name : m_ledger.textureNames())
        ZB_GL(glDeleteTextures(1, &name));
    if (m_unbindTexel) ZB_GL(glDeleteTextures(1, &m_unbindTexel));
    if (m_fbo) ZB_GL(glDeleteFramebuffers(1, &m_fbo));
    if (m_fboDepth) ZB_GL(glDeleteRenderbuffers(1, &m_fboDepth));
    if (m_vbo) ZB_GL(glDeleteBuffers(1, &m_vbo));
    if (m_ibo) ZB_GL(glDeleteBuffers(1, &m_ibo));
    if (m_program) ZB_GL(glDeleteProgram(m_program));
    forgetGLObjects();
}

void Renderer::forgetGLObjects() {
    m_glReady = false;
    m_program = m_vbo = m_ibo = 0;
    m_fbo = m_fboColor = m_fboDepth = m_unbindTexel = 0;
    m_fboW = m_fboH = 0;
    forgetBoundTexture();
    m_labels.clear();
    m_ledger.forgetNames();
}

void Renderer::reloadGLState() {
    // The old context and every name in it are gone: forget them without deleting.
    forgetGLObjects();
    ensureGL();
    lookAtScene();
    // Pages are made again with every picture in the place it had, so that they draw the
    // same pixels; a picture only this renderer still holds is let go.
    for (auto& page : m_ledger.pages())
        if (page && page->rows > 0) makePageTexture(*page);
    auto& pictures = m_ledger.pictures();
    for (auto it = pictures.begin(); it != pictures.end();) {
        Uploaded& u = it->second;
        u.texture->m_gpuHandle = 0;
        bool keep = isWanted(u.texture.get()) && u.texture->isValid();
        if (keep) {
            int w = u.texture->getPixelsWide(), h = u.texture->getPixelsHigh();
            bool fits = u.page < 0 || (u.place.w == w + 2 && u.place.h == h + 2);
            keep = fits && store(u, w, h);
        }
        if (keep) {
            u.texture->m_gpuHandle = u.region.name;
            ++it;
        } else {
            release(u);
            it = pictures.erase(it);
        }
    }
    for (engine::Texture2D* t : engine::TextureCache::getInstance().all())
        if (t && t->isValid() && !t->m_gpuHandle) upload(t);
}

unsigned Renderer::makePageTexture(Page& page) {
    const int pageSize = m_ledger.pageSize();
    page.name = newTexture(GpuUse::Page, pageSize, page.rows, nullptr, "an atlas page");
    if (!page.name) return 0;
    // Cleared to transparent a band at a time, so that no page-sized buffer is needed.
    constexpr int kBand = 64;
    std::vector<unsigned char> clear(static_cast<size_t>(pageSize) * kBand * 4, 0);
    for (int y = 0; y < page.rows; y += kBand)
        ZB_GL(glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, pageSize, std::min(kBand, page.rows - y), GL_RGBA,
                              GL_UNSIGNED_BYTE, clear.data()));
    // A white 1 x 1 picture in its own gutter at the page's first place.
    const unsigned char white[9 * 4] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                        255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                        255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    ZB_GL(glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 3, 3, GL_RGBA, GL_UNSIGNED_BYTE, white));
    if (unsigned error = glUploadFailed())
        engine::log("render: cannot clear an atlas page: %s", glErrorName(error).c_str());
    return page.name;
}

bool Renderer::store(Uploaded& u, int w, int h) {
    engine::Texture2D* texture = u.texture.get();
    const char* file = texture->getFileName().c_str();
    // The picture is decoded a band of rows at a time, each band written where it goes: the
    // whole picture is never held apart from its GPU copy.
    unsigned name = 0;
    if (u.page < 0) {
        name = newTexture(GpuUse::Picture, w, h, nullptr, file, u.rgb565);
        u.region = {name, 0, 0, 1, 1};
    } else {
        name = m_ledger.page(u.page)->name;
    }
    if (!name) return false;
    glUploadFailed(); // errors of earlier calls are not this upload's
    bindTexture(name);
    ZB_GL(glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
    std::vector<unsigned char> padded;
    std::vector<uint16_t> packed;
    const int pw = w + 2;
    u.opaque = true;
    OutlineFinder outline(w);
    auto ownBand = [&](int y, int rows, const unsigned char* rgba) {
        u.opaque = u.opaque && allOpaque(rgba, static_cast<size_t>(w) * static_cast<size_t>(rows));
        outline.addRows(y, rows, rgba);
        if (!u.rgb565) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, w, rows, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
            return;
        }
        toRgb565(rgba, static_cast<size_t>(w) * static_cast<size_t>(rows), packed);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, w, rows, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, packed.data());
    };
    // On a page the picture lies inside a one-pixel ring of copies of its edge pixels: sampling
    // at its very edge blends only with itself, as clamping to the edge of a texture of its own
    // would. The first and last rows are written once more as the ring's top and bottom.
    auto pageBand = [&](int y, int rows, const unsigned char* rgba) {
        u.opaque = u.opaque && allOpaque(rgba, static_cast<size_t>(w) * static_cast<size_t>(rows));
        outline.addRows(y, rows, rgba);
        const size_t stride = static_cast<size_t>(w) * 4, padStride = static_cast<size_t>(pw) * 4;
        padded.resize(padStride * static_cast<size_t>(rows));
        for (int r = 0; r < rows; ++r) {
            const unsigned char* src = rgba + static_cast<size_t>(r) * stride;
            unsigned char* dst = &padded[static_cast<size_t>(r) * padStride];
            std::memcpy(dst, src, 4);
            std::memcpy(dst + 4, src, stride);
            std::memcpy(dst + padStride - 4, src + stride - 4, 4);
        }
        const int x = u.place.x, top = u.place.y;
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, top + 1 + y, pw, rows, GL_RGBA, GL_UNSIGNED_BYTE, padded.data());
        if (y == 0)
            glTexSubImage2D(GL_TEXTURE_2D, 0, x, top, pw, 1, GL_RGBA, GL_UNSIGNED_BYTE, padded.data());
        if (y + rows == h)
            glTexSubImage2D(GL_TEXTURE_2D, 0, x, top + h + 1, pw, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                            &padded[static_cast<size_t>(rows - 1) * padStride]);
    };
    bool read = u.page < 0 ? texture->readRows(kBandRows, ownBand) : texture->readRows(kBandRows, pageBand);
    unsigned error = glUploadFailed();
    if (error)
        engine::log("render: cannot upload %s (%dx%d)%s: %s; it is not drawn", file, w, h,
                    u.page < 0 ? "" : " into its atlas page", glErrorName(error).c_str());
    if (!read || error) {
        if (u.page < 0) deleteTexture(u.region.name);
        return false;
    }
    u.outline = outline.outline(h);
    if (u.page >= 0) u.region = m_ledger.regionOnPage(u);
    u.region.opaque = u.opaque;
    u.region.outline = u.outline;
    return true;
}

void Renderer::release(Uploaded& u) {
    u.texture->m_gpuHandle = 0;
    unsigned unused = m_ledger.release(u);
    deleteTexture(unused);
}

unsigned Renderer::makeTexture(int w, int h, const void* pixels, const char* what, bool rgb565) {
    GLuint t = 0;
    glUploadFailed(); // errors of earlier calls are not this upload's
    ZB_GL(glGenTextures(1, &t));
    bindTexture(t);
    ZB_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
    ZB_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
    ZB_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
    ZB_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
    ZB_GL(glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
    if (rgb565)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, w, h, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, pixels);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    if (unsigned error = glUploadFailed()) {
        engine::log("render: cannot upload %s (%dx%d): %s; it is not drawn", what, w, h,
                    glErrorName(error).c_str());
        deleteGlTexture(t);
        return 0;
    }
    return t;
}

void Renderer::bindTexture(unsigned name) {
    if (name == m_boundTexture) return;
    ZB_GL(glBindTexture(GL_TEXTURE_2D, name));
    m_boundTexture = name;
}

void Renderer::forgetBoundTexture() {
    m_boundTexture = kUnknownBinding;
}

void Renderer::deleteGlTexture(unsigned name) {
    ZB_GL(glDeleteTextures(1, &name));
    // GL binds nothing in place of a bound texture that is deleted.
    if (m_boundTexture == name) m_boundTexture = 0;
}

unsigned Renderer::newTexture(GpuUse use, int w, int h, const void* pixels, const char* what, bool rgb565) {
    unsigned name = makeTexture(w, h, pixels, what, rgb565);
    m_ledger.noteTexture(name, use, w, h, rgb565);
    return name;
}

void Renderer::deleteTexture(unsigned& name) {
    if (!name) return;
    deleteGlTexture(name);
    m_ledger.forgetTexture(name);
    name = 0;
}

void Renderer::growPage(int index, int rows) {
    Page& page = *m_ledger.page(index);
    flush(); // quads batched so far still name the old texture
    unsigned old = page.name;
    int oldRows = page.rows;
    page.rows = rows;
    makePageTexture(page);
    if (old && page.name) {
        // What the page held is copied over on the GPU: read from the old texture through a
        // framebuffer of its own.
        GLint previous = 0;
        ZB_GL(glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous));
        GLuint fbo = 0;
        ZB_GL(glGenFramebuffers(1, &fbo));
        ZB_GL(glBindFramebuffer(GL_FRAMEBUFFER, fbo));
        ZB_GL(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, old, 0));
        bool copied = ZB_GL(glCheckFramebufferStatus(GL_FRAMEBUFFER)) == GL_FRAMEBUFFER_COMPLETE;
        if (copied) {
            bindTexture(page.name);
            ZB_GL(glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, m_ledger.pageSize(), oldRows));
        }
        ZB_GL(glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous)));
        ZB_GL(glDeleteFramebuffers(1, &fbo));
        if (!copied)
            engine::log("render: an atlas page could not be copied; its pictures are uploaded again");
        deleteTexture(old);
        for (auto& [texture, u] : m_ledger.pictures()) {
            if (u.page != index || !u.region.name) continue;
            if (copied) {
                u.region = m_ledger.regionOnPage(u);
            } else {
                store(u, texture->getPixelsWide(), texture->getPixelsHigh());
            }
            texture->m_gpuHandle = u.region.name;
        }
    }
}

void Renderer::fitPages() {
    const auto& pages = m_ledger.pages();
    for (size_t i = 0; i < pages.size(); ++i) {
        Page* page = pages[i].get();
        if (!page || !page->needsTexture()) continue;
        if (page->rows == 0) {
            page->rows = page->rowsWanted;
            makePageTexture(*page);
        } else {
            growPage(static_cast<int>(i), page->rowsWanted);
        }
    }
}

void Renderer::finishUpload(Uploaded& u, int w, int h) {
    engine::Texture2D* texture = u.texture.get();
    // A file that does not decode (or not to the size its header gave) is not drawn, and not
    // tried again until the next context (reloadGLState).
    if (!store(u, w, h)) {
        release(u);
        u.page = -1;
    }
    // The GL copy is the one drawn; a lost context decodes the file again (reloadGLState).
    texture->m_gpuHandle = u.region.name;
}

Renderer::Region Renderer::upload(engine::Texture2D* texture) {
    int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
    Uploaded& u = m_ledger.entry(texture);
    if (m_ledger.placeOnPage(u, w, h)) {
        fitPages();
    } else {
        // An opaque picture too large for a page (a tall phone's background, a curtain) needs
        // no alpha and shows no banding in 16 bits at the game's flat colours: its texture of
        // its own is 5-6-5, half the size. (Smaller ones stay on their page, where they batch
        // with the sprites drawn over them.) Whether it is opaque is read from its pixels first,
        // a band at a time, before its texture is made.
        bool opaque = true;
        bool read = texture->readRows(kBandRows, [&](int, int rows, const unsigned char* rgba) {
            opaque = opaque && allOpaque(rgba, static_cast<size_t>(w) * static_cast<size_t>(rows));
        });
        u.rgb565 = read && opaque;
    }
    finishUpload(u, w, h);
    return u.region;
}

void Renderer::uploadNewPictures() {
    // The pictures this frame shows for the first time are placed together, tallest first, and
    // each page is then made or grown once to what it holds, before any pixels are written:
    // no page is copied into a larger one picture by picture.
    std::vector<engine::Texture2D*> fresh;
    for (const engine::DrawQuad& q : m_list.quads()) {
        engine::Texture2D* t = q.texture;
        if (!t || !t->isValid() || t->m_gpuHandle || m_ledger.find(t)) continue;
        if (std::find(fresh.begin(), fresh.end(), t) == fresh.end()) fresh.push_back(t);
    }
    if (fresh.size() < 2) return;
    std::stable_sort(fresh.begin(), fresh.end(), [](const engine::Texture2D* a, const engine::Texture2D* b) {
        return a->getPixelsHigh() > b->getPixelsHigh();
    });
    std::vector<engine::Texture2D*> placed;
    for (engine::Texture2D* t : fresh) {
        Uploaded u;
        u.texture = t;
        if (!m_ledger.placeOnPage(u, t->getPixelsWide(), t->getPixelsHigh())) continue;
        m_ledger.pictures()[t] = std::move(u);
        placed.push_back(t);
    }
    fitPages();
    for (engine::Texture2D* t : placed)
        finishUpload(*m_ledger.find(t), t->getPixelsWide(), t->getPixelsHigh());
}

Renderer::Region Renderer::textureFor(engine::Texture2D* texture) {
    if (!texture || !texture->isValid()) return {};
    // A texture whose upload failed keeps its entry with no name: it is not tried every frame.
    if (const Uploaded* u = m_ledger.find(texture)) return u->region;
    if (texture->m_gpuHandle) return {texture->m_gpuHandle, 0, 0, 1, 1};
    return upload(texture);
}

Renderer::Region Renderer::white() {
    const Page* first = nullptr;
    for (const auto& page : m_ledger.pages()) {
        if (!page) continue;
        if (page->name == m_batchTexture && !m_vertices.empty()) return m_ledger.whiteOf(*page);
        if (!first) first = page.get();
    }
    if (!first) {
        first = m_ledger.page(m_ledger.newPage(3));
        fitPages();
    }
    return m_ledger.whiteOf(*first);
}

void Renderer::lookAtScene() {
    std::vector<const engine::Node*> roots = m_frameRoots;
    if (auto* d = engine::Director::existingInstance())
        if (d->getRunningScene()) roots.push_back(d->getRunningScene());
    engine::TextureCache::getInstance().lookAt(roots);
}

void Renderer::releaseUploadedUnless(bool (*keep)(engine::TextureState)) {
    lookAtScene();
    releaseUploadedWhere([keep](const Uploaded& up) {
        return !keep(engine::TextureCache::getInstance().stateOf(up.texture.get()));
    });
}

void Renderer::releaseUploadedWhere(const std::function<bool(const Uploaded&)>& drop) {
    size_t held = m_ledger.textureCount();
    auto dropped = [&drop](const Uploaded& up) {
        if (!drop(up)) return false;
        up.texture->m_gpuHandle = 0;
        return true;
    };
    for (unsigned name : m_ledger.releaseWhere(dropped))
        deleteTexture(name);
    if (m_ledger.textureCount() < held) unbindDeletedTextures();
}

void Renderer::emptySparsePages() {
    // A page the old screen filled and the new one uses less than half of would stay that tall
    // for a few shared pictures: it is emptied, and its pictures are placed again with the new
    // screen's, tallest first, on pages as tall as they need. (Pages the new screen fills keep
    // their pictures: nothing is uploaded twice at the end of a transition.)
    const std::vector<bool> sparse = m_ledger.sparsePages();
    releaseUploadedWhere(
        [&sparse](const Uploaded& up) { return up.page >= 0 && sparse[static_cast<size_t>(up.page)]; });
}

void Renderer::unbindDeletedTextures() {
    // The driver keeps a deleted texture's storage while its draw state still names it, which
    // the last batch drawn does until a draw binds another texture. One empty quad (its four
    // corners on one point: no pixel) over a texel of its own lets the freed textures go now,
    // before the next pictures are made, instead of at the next batch.
    if (!m_unbindTexel) {
        const unsigned char clear[4] = {0, 0, 0, 0};
        m_unbindTexel = makeTexture(1, 1, clear, "the unbinding texel");
        if (!m_unbindTexel) return;
    }
    bindTexture(m_unbindTexel);
    const Vertex none[4] = {};
    ZB_GL(glBufferData(GL_ARRAY_BUFFER, sizeof none, none, GL_STREAM_DRAW));
    ZB_GL(glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr));
    ++m_drawCalls;
}

bool Renderer::isWanted(const engine::Texture2D* texture) const {
    engine::TextureState state = engine::TextureCache::getInstance().stateOf(texture);
    return state.cached || state.inUse;
}

void Renderer::releaseAfterSceneChange() {
    auto* director = engine::Director::existingInstance();
    const engine::Scene* running = director ? director->getRunningScene() : nullptr;
    // Past its middle a transition shows only its incoming scene: the outgoing one has gone.
    const engine::Scene* screen = running ? running->getSceneOnShow() : nullptr;
    if (screen == m_lastScreen) return;
    m_lastScreen = screen;
    // The screen that went is not drawn again: before the new one uploads its pictures, the
    // GPU copies of all that neither it nor this frame's nodes show are freed, cached or not
    // (the cache lets most of them go after this frame; a picture shown again is uploaded
    // again), so that the two screens' pictures are not held at once.
    releaseUploadedUnless([](engine::TextureState state) { return state.inUse; });
    emptySparsePages();
#if defined(__GLIBC__)
    // A software GL keeps textures in the process's own heap: what the screen that went freed
    // goes back to the system instead of staying resident for the next screen's pieces.
    malloc_trim(0);
#endif
}

void Renderer::collectUnusedTextures() {
    // A texture that is neither in the cache nor shown by the scene (or by what this frame
    // drew) can no longer be drawn: free its place.
    releaseUploadedUnless([](engine::TextureState state) { return state.cached || state.inUse; });
    auto& labels = m_labels;
    for (auto l = labels.begin(); l != labels.end();) {
        if (m_frame - l->second.lastUsed > kCollectEvery * 4) {
            deleteTexture(l->second.name);
            l = labels.erase(l);
        } else {
            ++l;
        }
    }
}

void Renderer::beginFrame(int targetWidth, int targetHeight, engine::Size design, float clearAlpha) {
    ++m_frame;
    m_drawCalls = m_quads = 0;
    m_fill.begin();
    m_vertices.clear();
    m_opaque.clear();
    m_batchTexture = 0;
    ZB_GL(glViewport(0, 0, targetWidth, targetHeight));
    ZB_GL(glDisable(GL_CULL_FACE));
    ZB_GL(glDisable(GL_SCISSOR_TEST));
    ZB_GL(glClearColor(0, 0, 0, clearAlpha));
    GLint depthBits = 0;
    ZB_GL(glGetIntegerv(GL_DEPTH_BITS, &depthBits));
    m_depthOrder = m_opaqueCores && depthBits >= 16;
    m_depthLevel = 0;
    m_depth = 0;
    if (m_depthOrder) {
        ZB_GL(glEnable(GL_DEPTH_TEST));
        ZB_GL(glDepthFunc(GL_LESS));
        ZB_GL(glDepthMask(GL_TRUE));
        ZB_GL(glClearDepthf(1.0f));
        ZB_GL(glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
    } else {
        ZB_GL(glDisable(GL_DEPTH_TEST));
        ZB_GL(glClear(GL_COLOR_BUFFER_BIT));
    }
    ZB_GL(glUseProgram(m_program));
    if (design.width <= 0) design.width = static_cast<float>(targetWidth);
    if (design.height <= 0) design.height = static_cast<float>(targetHeight);
    ZB_GL(glUniform4f(m_locProjection, 2.0f / design.width, 2.0f / design.height, -1.0f, -1.0f));
    const engine::Rect target(0, 0, static_cast<float>(targetWidth), static_cast<float>(targetHeight));
    m_fill.setMapping({targetWidth / design.width, targetHeight / design.height}, {0, 0}, target);
    ZB_GL(glBindBuffer(GL_ARRAY_BUFFER, m_vbo));
    ZB_GL(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo));
    ZB_GL(glEnableVertexAttribArray(0));
    ZB_GL(glEnableVertexAttribArray(1));
    ZB_GL(glEnableVertexAttribArray(2));
    ZB_GL(glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0)));
    ZB_GL(glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(12)));
    ZB_GL(
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(20)));
    ZB_GL(glActiveTexture(GL_TEXTURE0));
    ZB_GL(glEnable(GL_BLEND));
    ZB_GL(glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA));
    m_glBlend = Blend::Alpha;
    // Another renderer on the same context, or the host, may have bound any texture since.
    forgetBoundTexture();
}

void Renderer::endFrame() {
    flush();
    if (m_depthOrder) ZB_GL(glDisable(GL_DEPTH_TEST)), ZB_GL(glDepthMask(GL_TRUE));
    m_depthOrder = false;
    m_lastDrawCalls = m_drawCalls;
    m_lastQuads = m_quads;
    m_lastFill = m_fill.fill();
    if (m_frame % kCollectEvery == 0) collectUnusedTextures();
    m_frameRoots.clear();
}

void Renderer::flush() {
    flushOpaque();
    if (m_vertices.empty()) return;
    bindTexture(m_batchTexture);
    applyBlend(m_batchBlend);
    if (m_depthOrder) ZB_GL(glDepthMask(GL_FALSE));
    // A fresh store each batch: the driver need not wait for the previous draw to finish
    // reading the old one.
    ZB_GL(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertices.size() * sizeof(Vertex)),
                       m_vertices.data(), GL_STREAM_DRAW));
    auto quads = static_cast<GLsizei>(m_vertices.size() / 4);
    ZB_GL(glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_SHORT, nullptr));
    ++m_drawCalls;
    m_quads += quads;
    m_vertices.clear();
}

void Renderer::flushOpaque() {
    if (m_opaque.empty()) return;
    applyBlend(Blend::Opaque);
    ZB_GL(glDepthMask(GL_TRUE));
    // Texture by texture, the last drawn first: a pixel a later quad covers fails the depth test
    // in the quads drawn after it, before its picture is sampled.
    std::vector<unsigned> textures;
    for (const OpaqueQuad& q : m_opaque)
        if (std::find(textures.begin(), textures.end(), q.texture) == textures.end())
            textures.push_back(q.texture);
    std::vector<Vertex> vertices;
    for (unsigned texture : textures) {
        vertices.clear();
        for (auto q = m_opaque.rbegin(); q != m_opaque.rend(); ++q)
            if (q->texture == texture) vertices.insert(vertices.end(), q->corners, q->corners + 4);
        bindTexture(texture);
        for (size_t first = 0; first < vertices.size(); first += static_cast<size_t>(kMaxQuads) * 4) {
            const size_t count = std::min(vertices.size() - first, static_cast<size_t>(kMaxQuads) * 4);
            ZB_GL(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Vertex)),
                               vertices.data() + first, GL_STREAM_DRAW));
            ZB_GL(glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count / 4 * 6), GL_UNSIGNED_SHORT,
                                 nullptr));
            ++m_drawCalls;
            m_quads += static_cast<int>(count / 4);
        }
    }
    m_opaque.clear();
}

void Renderer::nextDepth() {
    if (!m_depthOrder) return;
    if (m_depthLevel == kDepthLevels) {
        // Out of depths: what the frame holds is drawn, and the rest starts again in front of it.
        flush();
        ZB_GL(glDepthMask(GL_TRUE));
        ZB_GL(glClear(GL_DEPTH_BUFFER_BIT));
        m_depthLevel = 0;
    }
    ++m_depthLevel;
    // Window depth 1 - level / 2^16: exact in a float, a level of its own in 16 bits or more.
    m_depth = 1.0f - static_cast<float>(m_depthLevel) / 32768.0f;
}

void Renderer::applyBlend(Blend blend) {
    if (blend == m_glBlend) return;
    if (blend == Blend::Opaque) {
        ZB_GL(glDisable(GL_BLEND));
    } else {
        if (m_glBlend == Blend::Opaque) ZB_GL(glEnable(GL_BLEND));
        if (blend == Blend::Additive)
            ZB_GL(glBlendFunc(GL_ONE, GL_ONE));
        else
            ZB_GL(glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA));
    }
    m_glBlend = blend;
}

void Renderer::quad(unsigned texture, Blend blend, const engine::Vec2 corners[4], float u0, float v0,
                    float u1, float v1, const Tint& tint) {
    const engine::Vec2 uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    quad(texture, blend, corners, uv, tint);
}

void Renderer::quad(unsigned texture, Blend blend, const engine::Vec2 corners[4], const engine::Vec2 uv[4],
                    const Tint& tint) {
    if (tint.a <= 0.0f || texture == 0) return;
    // Premultiplied colour: the texture is premultiplied, so the tint must be too.
    uint8_t a = toByte(tint.a);
    uint8_t r = toByte(tint.r * tint.a), g = toByte(tint.g * tint.a), b = toByte(tint.b * tint.a);
    m_fill.add(corners, blend != Blend::Opaque);
    const float z = m_depth;
    if (m_depthOrder && blend == Blend::Opaque) {
        // Drawn before the blended quads it is held with; the depth test keeps the order.
        OpaqueQuad& o = m_opaque.emplace_back();
        o.texture = texture;
        for (int i = 0; i < 4; ++i)
            o.corners[i] = {corners[i].x, corners[i].y, z, uv[i].x, uv[i].y, r, g, b, a};
        return;
    }
    if (!m_vertices.empty() && (texture != m_batchTexture || blend != m_batchBlend)) flush();
    if (m_vertices.size() >= static_cast<size_t>(kMaxQuads) * 4) flush();
    m_batchTexture = texture;
    m_batchBlend = blend;
    for (int i = 0; i < 4; ++i)
        m_vertices.push_back({corners[i].x, corners[i].y, z, uv[i].x, uv[i].y, r, g, b, a});
}

void Renderer::drawOutline(const Region& tex, Blend blend, const engine::DrawQuad& q) {
    // A core is written without blending only under a whole tint: then its samples, alpha 1,
    // blend to themselves.
    const bool cores = m_depthOrder && blend == Blend::Alpha && toByte(q.a) == 255;
    for (size_t i = 0; i < tex.outline.size; ++i) {
        const Outline::Band& band = tex.outline.bands[i];
        if (!cores || tex.outline.coreCount[i] == 0) {
            drawPart(tex, blend, q, band);
            continue;
        }
        // The cores write their depth, the picture's; the whole band, blended at the same
        // depth, then fails the depth test over them and blends only what is around them.
        for (size_t k = 0; k < tex.outline.coreCount[i]; ++k)
            drawPart(tex, Blend::Opaque, q, tex.outline.cores[i][k]);
        drawPart(tex, blend, q, band);
        for (size_t k = 0; k < tex.outline.coreCount[i]; ++k) {
            engine::Vec2 corners[4], uv[4];
            placePart(tex, q, tex.outline.cores[i][k], corners, uv);
            m_fill.uncount(corners);
        }
    }
}

void Renderer::drawPart(const Region& tex, Blend blend, const engine::DrawQuad& q,
                        const Outline::Band& part) {
    engine::Vec2 corners[4], uv[4];
    placePart(tex, q, part, corners, uv);
    quad(tex.name, blend, corners, uv, {q.r, q.g, q.b, q.a});
}

void Renderer::placePart(const Region& tex, const engine::DrawQuad& q, const Outline::Band& part,
                         engine::Vec2 corners[4], engine::Vec2 uv[4]) {
    // Picture point (s, t) lies (s - u0) / (u1 - u0) of the way across the quad from its left
    // side and (v1 - t) / (v1 - v0) of the way up from its bottom: BL shows (u0, v1).
    auto across = [&](float s) { return (s - q.u0) / (q.u1 - q.u0); };
    auto up = [&](float t) { return (q.v1 - t) / (q.v1 - q.v0); };
    // The part's sides in the quad's own order: its left and bottom first.
    float s0 = part.x0, s1 = part.x1, t0 = part.y1, t1 = part.y0;
    if (across(s0) > across(s1)) std::swap(s0, s1);
    if (up(t0) > up(t1)) std::swap(t0, t1);
    const float a0 = across(s0), a1 = across(s1), b0 = up(t0), b1 = up(t1);
    corners[0] = pointOnQuad(q.corners, a0, b0), corners[1] = pointOnQuad(q.corners, a1, b0);
    corners[2] = pointOnQuad(q.corners, a1, b1), corners[3] = pointOnQuad(q.corners, a0, b1);
    uv[0] = {tex.u(s0), tex.v(t0)}, uv[1] = {tex.u(s1), tex.v(t0)};
    uv[2] = {tex.u(s1), tex.v(t1)}, uv[3] = {tex.u(s0), tex.v(t1)};
}

// --- scenes ---------------------------------------------------------------------------------

void Renderer::drawScene(engine::Scene* scene, const engine::DesignArea& design) {
    if (!scene || !ensureGL()) return;
    ZB_GL(glBindFramebuffer(GL_FRAMEBUFFER, m_target));
    beginFrame(m_viewportW, m_viewportH, design.size, 1.0f);
    m_frameRoots = {scene};
    releaseAfterSceneChange();
    drawFrame(scene, m_viewportW, m_viewportH, design);
    endFrame();
}

void Renderer::drawFrame(const engine::Node* scene, int targetWidth, int targetHeight,
                         const engine::DesignArea& design) {
    const float designWidth = design.size.width, designHeight = design.size.height;
    const float tw = static_cast<float>(targetWidth), th = static_cast<float>(targetHeight);
    const engine::Rect area = engine::GLView::fit(design.size, engine::Size(tw, th), design.policy);
    const bool bands =
        designWidth > 0 && designHeight > 0 && (area.size.width < tw - 0.5f || area.size.height < th - 0.5f);
    if (bands) {
        // Design units onto the fitted area; points beyond the design area land in the bands.
        ZB_GL(glUniform4f(m_locProjection, 2.0f * area.size.width / (designWidth * tw),
                          2.0f * area.size.height / (designHeight * th), 2.0f * area.getMinX() / tw - 1.0f,
                          2.0f * area.getMinY() / th - 1.0f));
        const engine::Vec2 scale{area.size.width / designWidth, area.size.height / designHeight};
        m_fill.setMapping(scale, area.origin, engine::Rect(0, 0, tw, th));
        drawBands(scene, area, design.size);
        flush();
        ZB_GL(glEnable(GL_SCISSOR_TEST));
        // Both edges rounded on their own, so that the pixels the bands leave (their centres
        // inside the area) are the scene's: a rounded width could fall a pixel short of the right edge.
        const GLint x0 = static_cast<GLint>(std::lround(area.getMinX()));
        const GLint y0 = static_cast<GLint>(std::lround(area.getMinY()));
        const auto x1 = static_cast<GLint>(std::lround(area.getMaxX()));
        const auto y1 = static_cast<GLint>(std::lround(area.getMaxY()));
        ZB_GL(glScissor(x0, y0, x1 - x0, y1 - y0));
        m_fill.setMapping(scale, area.origin,
                          engine::Rect(static_cast<float>(x0), static_cast<float>(y0),
                                       static_cast<float>(x1 - x0), static_cast<float>(y1 - y0)));
    }
    m_list.visit(scene, engine::AffineTransform{}, 1.0f, false);
    drawList();
    if (bands) {
        flush();
        ZB_GL(glDisable(GL_SCISSOR_TEST));
    }
}

void Renderer::drawBands(const engine::Node* scene, const engine::Rect& area, engine::Size design) {
    engine::Sprite* fill = scene->getBandFill();
    if (!fill || !fill->isVisible()) return;
    Region tex = textureFor(fill->getTexture());
    if (!tex.name) return;
    const engine::Size s = fill->getContentSize();
    const engine::AffineTransform world = fill->getNodeToWorldTransform();
    const engine::Vec2 a = world.apply({0, 0}), b = world.apply({s.width, s.height});
    const float left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const float bottom = std::min(a.y, b.y), top = std::max(a.y, b.y);
    // The target's edges in design units.
    const float perX = design.width / area.size.width, perY = design.height / area.size.height;
    const float edgeL = -area.getMinX() * perX, edgeR = design.width + area.getMinX() * perX;
    const float edgeB = -area.getMinY() * perY, edgeT = design.height + area.getMinY() * perY;
    const auto& c = fill->getColor();
    const Tint tint{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, fill->getDisplayedOpacity() / 255.0f};
    auto band = [&](float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
        if (x1 <= x0 || y1 <= y0) return;
        nextDepth();
        const engine::Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        quad(tex.name, blendFor(tex.opaque, tint.a, false), corners, u0, v0, u1, v1, tint);
    };
    if (area.getMinX() > 0) {
        band(edgeL, bottom, left, top, tex.u0, tex.v0, tex.u0, tex.v1);  // its left column
        band(right, bottom, edgeR, top, tex.u1, tex.v0, tex.u1, tex.v1); // its right column
    }
    if (area.getMinY() > 0) {
        band(left, edgeB, right, bottom, tex.u0, tex.v1, tex.u1, tex.v1); // its bottom row
        band(left, top, right, edgeT, tex.u0, tex.v0, tex.u1, tex.v0);    // its top row
    }
}

void Renderer::drawList() {
    uploadNewPictures();
    // Consecutive quads of one picture look its place up once.
    const engine::Texture2D* lastTexture = nullptr;
    Region picture;
    for (const engine::DrawQuad& q : m_list.quads()) {
        nextDepth();
        Region tex;
        if (q.text) {
            tex = labelTexture(*q.text, *q.font, q.fontSize);
        } else if (q.texture) {
            if (q.texture != lastTexture) picture = textureFor(q.texture), lastTexture = q.texture;
            tex = picture;
        } else {
            Region w = white();
            quad(w.name, blendFor(w.opaque, q.a, false), q.corners, w.u0, w.v0, w.u1, w.v1,
                 {q.r, q.g, q.b, q.a});
            continue;
        }
        if (!tex.name) continue;
        const Blend blend = blendFor(tex.opaque, q.a, q.additive);
        if (m_tightShapes && showsWhole(q)) {
            // Blending or adding a picture none of whose pixels shows leaves what is there.
            if (tex.outline.kind == Outline::Kind::Nothing) continue;
            // Only where the picture lands pixel for pixel are its bands interpolated as its
            // quad is, to the bit (docs/architecture.md, "Drawing").
            if (tex.outline.kind == Outline::Kind::Bands &&
                atOwnSize(q, m_fill.scale(), q.texture->getPixelsWide(), q.texture->getPixelsHigh())) {
                drawOutline(tex, blend, q);
                continue;
            }
        }
        quad(tex.name, blend, q.corners, tex.u(q.u0), tex.v(q.v0), tex.u(q.u1), tex.v(q.v1),
             {q.r, q.g, q.b, q.a});
    }
    m_list.clear();
}

Renderer::Region Renderer::labelTexture(const std::string& text, const std::string& font, float size) {
    std::string key = font + '\x1f' + std::to_string(size) + '\x1f' + text;
    auto& cache = m_labels;
    auto it = cache.find(key);
    if (it == cache.end()) {
        TextImage img;
        if (TextRenderer* renderer = textRenderer()) img = renderer->rasterise(text, font, size);
        LabelTexture e;
        if (img.width > 0 && img.height > 0) {
            e.name = newTexture(GpuUse::Label, img.width, img.height, img.rgba.data(), "a label's text");
            e.width = img.width;
            e.height = img.height;
        }
        if (cache.size() >= kMaxLabelTextures) {
            // Too many texts at once: drop the least recently drawn.
            auto oldest = std::min_element(cache.begin(), cache.end(), [](const auto& a, const auto& b) {
                return a.second.lastUsed < b.second.lastUsed;
            });
            flush();
            deleteTexture(oldest->second.name);
            cache.erase(oldest);
        }
        it = cache.emplace(key, e).first;
    }
    it->second.lastUsed = m_frame;
    return {it->second.name, 0, 0, 1, 1};
}

// --- off-screen ---------------------------------------------------------------------------

bool Renderer::paint(const std::vector<engine::Node*>& nodes, int width, int height,
                     const engine::DesignArea& design, std::vector<unsigned char>& rgba) {
    if (width <= 0 || height <= 0 || !ensureGL()) return false;
    if (!m_fbo || m_fboW != width || m_fboH != height) {
        if (m_fbo) ZB_GL(glDeleteFramebuffers(1, &m_fbo));
        deleteTexture(m_fboColor);
        m_fboColor = newTexture(GpuUse::Target, width, height, nullptr, "the off-screen target");
        ZB_GL(glGenFramebuffers(1, &m_fbo));
        ZB_GL(glBindFramebuffer(GL_FRAMEBUFFER, m_fbo));
        ZB_GL(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_fboColor, 0));
        // A depth buffer keeps the draw order while opaque cores are drawn apart (drawOutline).
        if (!m_fboDepth) ZB_GL(glGenRenderbuffers(1, &m_fboDepth));
        ZB_GL(glBindRenderbuffer(GL_RENDERBUFFER, m_fboDepth));
        ZB_GL(glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height));
        ZB_GL(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_fboDepth));
        GLenum status = m_fboColor ? ZB_GL(glCheckFramebufferStatus(GL_FRAMEBUFFER)) : 0;
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            engine::log("render: off-screen target %dx%d is not usable (framebuffer status 0x%04x)", width,
                        height, status);
            ZB_GL(glBindFramebuffer(GL_FRAMEBUFFER, m_target));
            ZB_GL(glDeleteFramebuffers(1, &m_fbo));
            deleteTexture(m_fboColor);
            m_fbo = 0;
            return false;
        }
        m_fboW = width;
        m_fboH = height;
    }
    ZB_GL(glBindFramebuffer(GL_FRAMEBUFFER, m_fbo));
    beginFrame(width, height, design.size, 0.0f);
    m_frameRoots.assign(nodes.begin(), nodes.end());
    releaseAfterSceneChange();
    // A running scene alone is a picture of the whole frame, laid out as on screen.
    const engine::Node* frame = nodes.size() == 1 ? nodes.front() : nullptr;
    if (frame && (!frame->isScreenRoot() || frame->getParent())) frame = nullptr;
    if (frame) drawFrame(frame, width, height, design);
    for (engine::Node* node : nodes) {
        if (frame) break;
        if (!node) continue;
        // Drawn where it stands: under its parents' transform and cascaded opacity.
        engine::Node* parent = node->getParent();
        engine::AffineTransform base = parent ? parent->getNodeToWorldTransform() : engine::AffineTransform{};
        float parentOpacity = parent ? parent->getDisplayedOpacity() / 255.0f : 1.0f;
        m_list.visit(node, base, parentOpacity, parent && parent->isCascadeOpacityEnabled());
    }
    if (!frame) drawList();
    endFrame();
    // Read straight into the caller's rows, then turned over and unpremultiplied in place: no
    // second picture-sized buffer.
    const size_t stride = static_cast<size_t>(width) * 4;
    rgba.resize(stride * static_cast<size_t>(height));
    ZB_GL(glPixelStorei(GL_PACK_ALIGNMENT, 1));
    ZB_GL(glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data()));
    ZB_GL(glBindFramebuffer(GL_FRAMEBUFFER, m_target));
    if (m_viewportW > 0 && m_viewportH > 0) ZB_GL(glViewport(0, 0, m_viewportW, m_viewportH));
    // GL rows run bottom to top and hold premultiplied colour; PNG wants the opposite of both.
    std::vector<unsigned char> row(stride);
    for (int y = 0; y < height / 2; ++y) {
        unsigned char* top = rgba.data() + static_cast<size_t>(y) * stride;
        unsigned char* bottom = rgba.data() + static_cast<size_t>(height - 1 - y) * stride;
        std::memcpy(row.data(), top, stride);
        std::memcpy(top, bottom, stride);
        std::memcpy(bottom, row.data(), stride);
    }
    for (size_t i = 0; i < rgba.size(); i += 4) {
        unsigned a = rgba[i + 3];
        if (a == 255 || a == 0) continue;
        for (size_t k = 0; k < 3; ++k)
            rgba[i + k] = static_cast<unsigned char>(std::min(255u, (rgba[i + k] * 255u + a / 2) / a));
    }
    return true;
}

} // namespace render
