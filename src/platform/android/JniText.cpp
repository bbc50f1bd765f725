// SPDX-License-Identifier: Apache-2.0
#include "platform/android/JniText.h"

#include <vector>

#include "engine/base/Log.h"

namespace android_host {

namespace {
// Turns text into a white coverage image by calling the Java host through JNI, with two caches in
// front of that call. measure() draws, remembers the size and parks the image; rasterise() takes
// the parked image out, or draws afresh if there is none. Both look up by the same key, and a
// failed draw() returns the image as default-constructed.
constexpr const char* kDrawText = "(Ljava/lang/String;Ljava/lang/String;F)[I";
constexpr size_t kKeptImages = 16;

// The separators keep the fields apart; size 24 becomes "24.000000", so sizes equal to six
// decimals share a key.
std::string keyOf(const std::string& text, const std::string& font, float size) {
    return font + '\x1f' + std::to_string(size) + '\x1f' + text;
}
} // namespace

JniText::JniText(JavaVM* vm, JNIEnv* env, const char* classPath)
    : m_host(std::make_unique<HostClass>(vm, env, classPath)) {}

render::TextImage JniText::draw(const std::string& text, const std::string& font, float size) {
    render::TextImage out;
    if (text.empty()) return out;
    JNIEnv* env = m_host->env();
    if (!env) return out;
    LocalFrame frame(env, 8);
    if (!frame.ok()) return out;
    jvalue args[3];
    args[0].l = frame.string(text);
    args[1].l = frame.string(font);
    args[2].f = size;
    if (!args[0].l || !args[1].l) return out;
    auto answer = static_cast<jintArray>(m_host->callObject(env, "drawText", kDrawText, args));
    if (!answer) return out;
    jsize n = env->GetArrayLength(answer);
    jint head[2] = {0, 0};
    if (n >= 2) env->GetIntArrayRegion(answer, 0, 2, head);
    long w = head[0], h = head[1];
    // The array must hold exactly two sizes plus the pixels: a 3 x 2 image needs n = 8. With n
    // below 2, head stays zero.
    if (clearException(env, "drawText's answer") || n < 2 || w <= 0 || h <= 0 || w * h > kMaxPixels ||
        n - 2 != w * h) {
        engine::log("text: the host's drawText answered a malformed image (%ld x %ld, %ld values) for '%s'",
                    w, h, static_cast<long>(n), text.c_str());
        return out;
    }
    std::vector<jint> argb(static_cast<size_t>(w * h));
    env->GetIntArrayRegion(answer, 2, static_cast<jsize>(w * h), argb.data());
    if (clearException(env, "drawText's answer")) return out;
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    out.rgba.resize(argb.size() * 4);
    // Only the coverage counts: the renderer wants white, premultiplied, and tints it itself.
    for (size_t i = 0; i < argb.size(); ++i) {
        // The top byte is alpha: 0x80112233 gives 0x80 in all four channels, and the colour is
        // dropped.
        auto a = static_cast<unsigned char>(static_cast<uint32_t>(argb[i]) >> 24);
        out.rgba[i * 4] = out.rgba[i * 4 + 1] = out.rgba[i * 4 + 2] = out.rgba[i * 4 + 3] = a;
    }
    return out;
}

engine::Size JniText::measure(const std::string& text, const std::string& font, float size) {
    std::string key = keyOf(text, font, size);
    if (auto it = m_sizes.find(key); it != m_sizes.end()) return it->second;
    render::TextImage img = draw(text, font, size);
    engine::Size s(static_cast<float>(img.width), static_cast<float>(img.height));
    // Clears sizes only; parked images stay usable by rasterise().
    if (m_sizes.size() > 4096) m_sizes.clear();
    m_sizes[key] = s;
    if (img.width > 0) {
        m_measured.emplace_front(key, std::move(img));
        // The oldest image goes but its size stays cached, so a later rasterise() draws that text
        // again.
        if (m_measured.size() > kKeptImages) m_measured.pop_back();
    }
    return s;
}

render::TextImage JniText::rasterise(const std::string& text, const std::string& font, float size) {
    std::string key = keyOf(text, font, size);
    for (auto it = m_measured.begin(); it != m_measured.end(); ++it) {
        if (it->first != key) continue;
        // Move the image out before erase() destroys its list node. Each parked image serves one
        // call.
        render::TextImage img = std::move(it->second);
        m_measured.erase(it);
        return img;
    }
    return draw(text, font, size);
}

} // namespace android_host
