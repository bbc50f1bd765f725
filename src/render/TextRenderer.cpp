// The installed text service.
#include "render/TextRenderer.h"

#include "engine/scene/Label.h"

namespace render {
namespace {
// The static is built on first use and owns the installed renderer.
std::unique_ptr<TextRenderer>& slot() {
    static std::unique_ptr<TextRenderer> text;
    return text;
}
} // namespace

TextRenderer* textRenderer() {
    return slot().get();
}

void setTextRenderer(std::unique_ptr<TextRenderer> text) {
    slot() = std::move(text);
    if (!slot()) {
        engine::Label::setMeasurer(nullptr);
        return;
    }
    // The callback asks for the service on each call rather than capturing a pointer, so replacing
    // the renderer leaves no dangling one.
    engine::Label::setMeasurer([](const std::string& s, const std::string& font, float size) {
        TextRenderer* t = textRenderer();
        return t ? t->measure(s, font, size) : engine::Size();
    });
}

} // namespace render
