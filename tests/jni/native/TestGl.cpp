// SPDX-License-Identifier: Apache-2.0
// Test-only: an off-screen GLES2 context current on the calling thread, on a pbuffer surface
// that has a framebuffer 0 to read back (Mesa's surfaceless mode has none), as a phone's
// GLSurfaceView makes one current on its GL thread. Built only into libzumbalo_jnitest.so.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <jni.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// What the Java side holds as a long. makeContext() allocates it and destroyContext() deletes it,
// so a handle is dead after that call.
struct Context {
    EGLDisplay display;
    EGLContext context;
    EGLSurface surface;
};

// Opens the display once and keeps it for later contexts. A failure is not remembered, so the next
// call tries both ways again.
EGLDisplay openDisplay() {
    static EGLDisplay display = EGL_NO_DISPLAY;
    if (display != EGL_NO_DISPLAY) return display;
    // Asked without a display, EGL lists its client extensions. It returns null where it cannot do
    // that, hence the check of exts below.
    const char* exts = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // Mesa's surfaceless platform needs no window system and still makes pbuffers.
    if (exts && std::strstr(exts, "EGL_MESA_platform_surfaceless") && getPlatformDisplay) {
        EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        // The static is set only after eglInitialize() succeeded, so a display that could not be
        // initialised is never handed out later.
        if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return display = d;
    }
    // The fallback where the surfaceless platform is absent or did not start: the system's default
    // display.
    EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return display = d;
    return EGL_NO_DISPLAY;
}

// Returns a handle for destroyContext(), or 0 after a line on stderr. On success the context is
// current on the calling thread, so readPixels() and finish() belong on that same thread.
jlong JNICALL makeContext(JNIEnv*, jclass, jint width, jint height) {
    EGLDisplay display = openDisplay();
    if (display == EGL_NO_DISPLAY) {
        std::fprintf(stderr, "TestGl: no EGL display (0x%x)\n", eglGetError());
        return 0;
    }
    // eglCreateContext() makes a context for the API bound on this thread, so this comes before
    // it.
    eglBindAPI(EGL_OPENGL_ES_API);
    // The colour sizes are minimums. With 8 bits in each channel, readPixels() gets back the full
    // byte range, alpha included.
    const EGLint attribs[] = {EGL_RENDERABLE_TYPE,
                              EGL_OPENGL_ES2_BIT,
                              EGL_SURFACE_TYPE,
                              EGL_PBUFFER_BIT,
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
    // eglChooseConfig() also succeeds when nothing matches and then reports 0 configs, so the
    // count needs its own check.
    if (!eglChooseConfig(display, attribs, &config, 1, &count) || count == 0) {
        std::fprintf(stderr, "TestGl: no GLES2 pbuffer config (0x%x)\n", eglGetError());
        return 0;
    }
    const EGLint surfaceAttribs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttribs);
    // Without a version EGL would make an ES 1 context, which has no shaders.
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    // The order matters: eglMakeCurrent() is tried only when both the surface and the context
    // exist.
    if (surface == EGL_NO_SURFACE || context == EGL_NO_CONTEXT ||
        !eglMakeCurrent(display, surface, surface, context)) {
        std::fprintf(stderr, "TestGl: cannot make a %dx%d pbuffer context current (0x%x)\n", width, height,
                     eglGetError());
        return 0;
    }
    // The pointer itself is the handle, so a real context is never 0.
    return reinterpret_cast<jlong>(new Context{display, context, surface});
}

// Must run on the thread where the context is current, since EGL can unbind it only there. A
// handle of 0, as a failed makeContext() gives, is ignored.
void JNICALL destroyContext(JNIEnv*, jclass, jlong handle) {
    auto* c = reinterpret_cast<Context*>(handle);
    if (!c) return;
    // EGL puts off destroying a surface or context that is still current, so both are let go
    // first.
    eglMakeCurrent(c->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroySurface(c->display, c->surface);
    eglDestroyContext(c->display, c->context);
    delete c;
}

// Framebuffer 0's pixels as RGBA rows, top to bottom.
jbyteArray JNICALL readPixels(JNIEnv* env, jclass, jint width, jint height) {
    // Four bytes a pixel, so 64 x 32 needs 8192. Widening width first makes the whole product a
    // size_t. The second buffer, of the same size, takes the rows in turned order.
    std::vector<unsigned char> raw(static_cast<size_t>(width) * height * 4), rows(raw.size());
    // Reads the surface even if the caller last drew into a texture. The binding stays at 0
    // afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // No padding at row ends, so each row is exactly stride bytes long.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    size_t stride = static_cast<size_t>(width) * 4;
    // GL gives the bottom row first. With height 3, output row 0 comes from raw row 2, row 1 from
    // row 1 and row 2 from row 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(&rows[static_cast<size_t>(y) * stride],
                    &raw[static_cast<size_t>(height - 1 - y) * stride], stride);
    jbyteArray out = env->NewByteArray(static_cast<jsize>(rows.size()));
    // On failure the VM has an OutOfMemoryError pending, which Java sees when this returns.
    if (!out) return nullptr;
    env->SetByteArrayRegion(out, 0, static_cast<jsize>(rows.size()),
                            reinterpret_cast<const jbyte*>(rows.data()));
    return out;
}

// Waits until the GPU has finished every command so far (frame times include the drawing).
void JNICALL finish(JNIEnv*, jclass) {
    glFinish();
}

} // namespace

void zbRegisterTestGlNatives(JNIEnv* env) {
    // Java's TestGl class is optional: if it is not found, the pending exception is cleared and
    // nothing is bound.
    jclass cls = env->FindClass("org/zumbalo/test/TestGl");
    if (!cls) {
        env->ExceptionClear();
        return;
    }
    JNINativeMethod methods[] = {
        {const_cast<char*>("makeContext"), const_cast<char*>("(II)J"), reinterpret_cast<void*>(makeContext)},
        {const_cast<char*>("destroyContext"), const_cast<char*>("(J)V"),
         reinterpret_cast<void*>(destroyContext)},
        {const_cast<char*>("readPixels"), const_cast<char*>("(II)[B"), reinterpret_cast<void*>(readPixels)},
        {const_cast<char*>("finish"), const_cast<char*>("()V"), reinterpret_cast<void*>(finish)}};
    // The count must equal the number of entries above. A larger one would read past the array,
    // and a smaller one would leave Java methods unbound.
    env->RegisterNatives(cls, methods, 4);
    // A signature that does not match the Java class leaves an exception pending, and it is
    // cleared so the caller can go on making JNI calls.
    if (env->ExceptionCheck()) env->ExceptionClear();
    env->DeleteLocalRef(cls);
}
