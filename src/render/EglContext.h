// SPDX-License-Identifier: Apache-2.0
// A GLES2 context with no window: Mesa's surfaceless EGL platform, or a small pbuffer on the
// default display. Used for simulator shots, tests and benchmarks.
#pragma once

#include <memory>

namespace render {

/// An EGL display, config and GLES2 context; current on the calling thread after create().
class EglContext {
public:
    /// A new context made current, or null (logged) when EGL offers none.
    static std::unique_ptr<EglContext> create();
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    /// Makes this context current on the calling thread.
    bool makeCurrent();
    /// The GL renderer string (for example "llvmpipe (LLVM 15.0.7, 256 bits)").
    const char* rendererName() const;

private:
    EglContext() = default;
    void* m_display = nullptr;
    void* m_context = nullptr;
    void* m_surface = nullptr;
    bool m_ownsDisplay = false;
};

} // namespace render
