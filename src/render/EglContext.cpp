// SPDX-License-Identifier: Apache-2.0
// EGL set-up without a window system: the surfaceless platform first (no X server needed), a
// pbuffer on the default display as the fallback.
#include "render/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstring>

#include "engine/base/Log.h"
#include "render/Renderer.h"

namespace render {
namespace {

// Sets up one process-wide off-screen GLES2 renderer and the EGL context it draws with. A display
// is opened first, and whether it is surfaceless decides both the config asked for and whether a
// pbuffer is made. The context is already current when the renderer is constructed, and both then
// stay in one static state. Later install calls reuse that pair instead of building another.
EGLDisplay openDisplay(bool& surfaceless) {
    surfaceless = false;
    const char* clientExts = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (clientExts && std::strstr(clientExts, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) {
                surfaceless = true;
                return d;
            }
        }
    }
    // Also reached when the surfaceless display exists but fails to initialise; `surfaceless` is
    // then still false, so create() asks for a pbuffer config.
    EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
    return EGL_NO_DISPLAY;
}

} // namespace

std::unique_ptr<EglContext> EglContext::create() {
    bool surfaceless = false;
    EGLDisplay display = openDisplay(surfaceless);
    if (display == EGL_NO_DISPLAY) {
        engine::log("render: no EGL display (error 0x%x)", eglGetError());
        return nullptr;
    }
    eglBindAPI(EGL_OPENGL_ES_API);
    // The surface type is given even when it is 0, because EGL's default for a missing entry is a
    // window config, which a display without windows may not have.
    const EGLint attribs[] = {EGL_RENDERABLE_TYPE,
                              EGL_OPENGL_ES2_BIT,
                              EGL_SURFACE_TYPE,
                              surfaceless ? 0 : EGL_PBUFFER_BIT,
                              EGL_RED_SIZE,
                              8,
                              EGL_GREEN_SIZE,
                              8,
                              EGL_BLUE_SIZE,
                              8,
                              EGL_ALPHA_SIZE,
                              8,
                              EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig can succeed and still match nothing, so the count is checked as well.
    if (!eglChooseConfig(display, attribs, &config, 1, &count) || count == 0) {
        engine::log("render: no GLES2 EGL config (error 0x%x)", eglGetError());
        return nullptr;
    }
    const EGLint ctxAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext ctx = eglCreateContext(display, config, EGL_NO_CONTEXT, ctxAttribs);
    if (ctx == EGL_NO_CONTEXT) {
        engine::log("render: cannot create a GLES2 context (error 0x%x)", eglGetError());
        return nullptr;
    }
    // From here the object owns the context and surface, so a failed makeCurrent() below frees
    // them through the destructor.
    std::unique_ptr<EglContext> out(new EglContext());
    out->m_display = display;
    out->m_context = ctx;
    if (!surfaceless) {
        const EGLint pb[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
        out->m_surface = eglCreatePbufferSurface(display, config, pb);
    }
    if (!out->makeCurrent()) {
        engine::log("render: cannot make the GLES2 context current (error 0x%x)", eglGetError());
        return nullptr;
    }
    return out;
}

EglContext::~EglContext() {
    auto display = static_cast<EGLDisplay>(m_display);
    if (!display) return;
    // EGL puts off destroying a context while it is current, so it is unbound first, but only if
    // it is this one: another context current on the thread is left alone.
    if (eglGetCurrentContext() == static_cast<EGLContext>(m_context))
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_surface) eglDestroySurface(display, static_cast<EGLSurface>(m_surface));
    if (m_context) eglDestroyContext(display, static_cast<EGLContext>(m_context));
    // The display stays initialised: other contexts of this process may share it.
}

bool EglContext::makeCurrent() {
    // With no pbuffer the context is bound without a draw or read surface.
    auto surface = m_surface ? static_cast<EGLSurface>(m_surface) : EGL_NO_SURFACE;
    return eglMakeCurrent(static_cast<EGLDisplay>(m_display), surface, surface,
                          static_cast<EGLContext>(m_context)) == EGL_TRUE;
}

// Asks whichever context is current on the calling thread, so call makeCurrent() first; with none
// current the result is "".
const char* EglContext::rendererName() const {
    const GLubyte* s = glGetString(GL_RENDERER);
    return s ? reinterpret_cast<const char*>(s) : "";
}

namespace {
// Members are destroyed in reverse order, so the renderer goes before the context it was built on.
struct OffscreenState {
    std::unique_ptr<EglContext> context;
    std::unique_ptr<Renderer> renderer;
};
OffscreenState& offscreen() {
    static OffscreenState state;
    return state;
}
} // namespace

// Safe to repeat: a later call makes the kept context current again and sets the same painter.
// After a failure both pointers are null, so the next call tries from the start.
bool installOffscreenPainter() {
    auto& s = offscreen();
    if (s.renderer) {
        s.context->makeCurrent();
        engine::setOffscreenPainter(s.renderer.get());
        return true;
    }
    s.context = EglContext::create();
    if (!s.context) {
        engine::log("render: off-screen drawing is not available; shots stay empty");
        return false;
    }
    s.renderer = std::make_unique<Renderer>();
    engine::setOffscreenPainter(s.renderer.get());
    return true;
}

// Null until installOffscreenPainter() has succeeded; the static state keeps ownership, so callers
// must not delete it.
Renderer* offscreenRenderer() {
    return offscreen().renderer.get();
}

} // namespace render
