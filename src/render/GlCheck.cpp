// SPDX-License-Identifier: Apache-2.0
#include "render/GlCheck.h"

#include <GLES2/gl2.h>

#include <cstdio>
#include <mutex>
#include <set>
#include <utility>

#include "engine/base/Log.h"

namespace render {

// Turns GL's pending error flags into one code that callers can test or see logged. Both public
// checks empty the flags through drainErrors, so whichever runs first consumes an error and the
// other no longer sees it.
std::string glErrorName(unsigned error) {
    switch (error) {
    case GL_INVALID_ENUM:
        return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
        return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
        return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
        return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY:
        return "GL_OUT_OF_MEMORY";
    default: {
        char text[16];
        // At most "0x", eight digits and the terminator: 11 of the 16 bytes. 1287 gives "0x0507".
        std::snprintf(text, sizeof text, "0x%04x", error);
        return text;
    }
    }
}

namespace {
// A lost context answers every call with an error and never clears it: stop after this many.
constexpr int kMaxPendingErrors = 16;

unsigned drainErrors() {
    unsigned first = 0;
    for (int i = 0; i < kMaxPendingErrors; ++i) {
        GLenum e = glGetError();
        if (e == GL_NO_ERROR) break;
        // Keeps reading after the first error, so that leftovers are not blamed on a later call.
        if (!first) first = e;
    }
    return first;
}
} // namespace

unsigned checkGlErrors(const char* call, const char* file, int line) {
    unsigned error = drainErrors();
    if (!error) return 0;
    static std::mutex mutex;
    // Keyed by the pointer, not its text: `file` must stay valid, as a __FILE__ literal does.
    static std::set<std::pair<const char*, int>> logged;
    {
        std::lock_guard lock(mutex);
        // A repeat skips only the log; the caller still gets the error.
        if (!logged.emplace(file, line).second) return error;
    }
    engine::log("render: %s after %s at %s:%d", glErrorName(error).c_str(), call, file, line);
    return error;
}

unsigned glUploadFailed() {
    return drainErrors();
}

} // namespace render
