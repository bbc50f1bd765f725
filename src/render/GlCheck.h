// SPDX-License-Identifier: Apache-2.0
// GL failures made visible. ZB_GL(call) wraps one GL call: in debug builds a GL error it leaves
// is logged with the call, the error, the file and the line (once per place in the code); in
// release builds it is the bare call. glUploadFailed() is checked in every build, after the
// uploads whose failure leaves a picture missing.
#pragma once

#include <string>

namespace render {

/// The GL error's name ("GL_OUT_OF_MEMORY"), or its number for one GLES2 does not name.
std::string glErrorName(unsigned error);

/// Reads every pending GL error; logs the first with `call`, `file` and `line` once per place.
/// Returns the first error, 0 for none.
unsigned checkGlErrors(const char* call, const char* file, int line);

/// Reads every pending GL error; the first, or 0 when the last uploads went well.
unsigned glUploadFailed();

namespace detail {
/// Checks for GL errors when it goes out of scope: at the end of the wrapped call's statement.
struct GlCallCheck {
    const char* call;
    const char* file;
    int line;
    ~GlCallCheck() { checkGlErrors(call, file, line); }
};
} // namespace detail

} // namespace render

#ifdef NDEBUG
#define ZB_GL(call) (call)
#else
#define ZB_GL(call) (::render::detail::GlCallCheck{#call, __FILE__, __LINE__}, call)
#endif
