// SPDX-License-Identifier: Apache-2.0
#include "engine/scene/Label.h"

#include <nlohmann/json.hpp>

#include "engine/scene/DrawList.h"

namespace engine {
namespace {
// Counts code points, so that a word in any script gets a plausible width.
size_t codePoints(const std::string& s) {
    size_t n = 0;
    // Bytes of the form 10xxxxxx continue a sequence and are skipped; "é" is two bytes, C3 A9, and
    // counts once.
    for (unsigned char c : s)
        if ((c & 0xc0) != 0x80) ++n;
    return n;
}
Size estimate(const std::string& text, const std::string&, float size) {
    // Ten code points at size 20 give 110 by 24.
    return Size(0.55f * size * static_cast<float>(codePoints(text)), 1.2f * size);
}
Label::Measurer& measurer() {
    // A function-local static is built on first use, so setMeasurer works even during static
    // initialisation.
    static Label::Measurer m = estimate;
    return m;
}
} // namespace

Label::Label() {
    m_anchor = Vec2(0.5f, 0.5f);
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float size) {
    auto* l = new Label();
    l->m_text = text;
    l->m_font = font;
    l->m_fontSize = size;
    // Must follow the three assignments, because the content size is measured from them.
    l->remeasure();
    l->autorelease();
    return l;
}
void Label::setString(const std::string& text) {
    m_text = text;
    remeasure();
}
void Label::setSystemFontSize(float size) {
    m_fontSize = size;
    remeasure();
}
void Label::setMeasurer(Measurer m) {
    // Labels that already exist keep their old size until their text or font size is set again.
    measurer() = m ? std::move(m) : Measurer(estimate);
}
void Label::remeasure() {
    setContentSize(measurer()(m_text, m_font, m_fontSize));
}

void Label::describe(nlohmann::json& out) const {
    out["text"] = m_text;
    out["font"] = m_font;
    out["size"] = m_fontSize;
}

void Label::draw(DrawList& list, const AffineTransform& world, float opacity) const {
    if (m_text.empty()) return;
    DrawQuad& q = list.addRect(world, {0, 0, m_contentSize.width, m_contentSize.height});
    // The quad points into this label's own strings, so the label must stay alive and unchanged
    // until the list has been used.
    q.text = &m_text;
    q.font = &m_font;
    q.fontSize = m_fontSize;
    q.r = m_color.r / 255.0f, q.g = m_color.g / 255.0f, q.b = m_color.b / 255.0f, q.a = opacity;
}

} // namespace engine
