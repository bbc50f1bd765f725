// SPDX-License-Identifier: Apache-2.0
// A line of text in a named system font.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace engine {

/// Text drawn in a system font at a size; its content size comes from the text measurer.
class Label : public Node {
public:
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float size);
    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    const std::string& getSystemFontName() const { return m_font; }
    float getSystemFontSize() const { return m_fontSize; }
    void setSystemFontSize(float size);
    void setTextColor(const Color3B& c) { setColor(c); }

    /// Measures text; the platform's text service installs a real one, the default (and null)
    /// estimates from the size.
    using Measurer = std::function<Size(const std::string& text, const std::string& font, float size)>;
    static void setMeasurer(Measurer m);

    const char* getDescriptionType() const override { return "Label"; }
    void describe(nlohmann::json& out) const override;
    void draw(DrawList& list, const AffineTransform& world, float opacity) const override;

public:
    Label();

protected:
    void remeasure();
    std::string m_text, m_font;
    float m_fontSize = 12;
};

} // namespace engine
