// SPDX-License-Identifier: Apache-2.0
// Text to pixels on a phone: the host draws a line of text with the platform's fonts.
#pragma once

#include <jni.h>

#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/android/JniHostBridge.h"
#include "render/TextRenderer.h"

namespace android_host {

/// Asks the host's text class to draw text (static drawText(text, font, size), answering
/// {width, height, then width x height ARGB pixels} or null). Measuring takes the size of the
/// host's image and keeps the image for the frame that draws the label, so each text is drawn
/// by the host once and its measured size is its drawn size.
class JniText : public render::TextRenderer {
public:
    JniText(JavaVM* vm, JNIEnv* env, const char* classPath);

    engine::Size measure(const std::string& text, const std::string& font, float size) override;
    render::TextImage rasterise(const std::string& text, const std::string& font, float size) override;

    /// Largest image taken from the host, in pixels (a bigger answer is refused, logged).
    static constexpr long kMaxPixels = 4096L * 4096L;

private:
    render::TextImage draw(const std::string& text, const std::string& font, float size);

    std::unique_ptr<HostClass> m_host;
    std::unordered_map<std::string, engine::Size> m_sizes;
    /// Images measured and not drawn yet, newest first (a few: labels draw the frame after).
    std::list<std::pair<std::string, render::TextImage>> m_measured;
};

} // namespace android_host
