// SPDX-License-Identifier: Apache-2.0
// Text on the page: lines drawn by the page's host script with the Canvas 2D API.
#pragma once

#include "render/TextRenderer.h"

namespace web {

/// Asks the page's text painter (Module.zbHost.text in host.js) to measure and draw; the
/// browser's fonts cover every language the game speaks, Arabic laid out right to left.
class WebText : public render::TextRenderer {
public:
    engine::Size measure(const std::string& text, const std::string& font, float size) override;
    render::TextImage rasterise(const std::string& text, const std::string& font, float size) override;
};

} // namespace web
