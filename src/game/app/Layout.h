// SPDX-License-Identifier: Apache-2.0
// Layout names: design positions and scales computed from My_ScreenSize.
#pragma once

#include "engine/scene/Node.h"
#include "game/app/Globals.h"

/// W / (W < H ? 768 : 1024).
inline float designScaleX() {
    float w = My_ScreenSize.width, h = My_ScreenSize.height;
    return w / (w < h ? 768.0f : 1024.0f);
}
/// H / (W > H ? 768 : 1024).
inline float designScaleY() {
    float w = My_ScreenSize.width, h = My_ScreenSize.height;
    return h / (w > h ? 768.0f : 1024.0f);
}
inline float designX(float v) {
    return v * designScaleX();
}
inline float designY(float v) {
    return v * designScaleY();
}
/// The mean of the two axis factors.
inline float designScale() {
    return (designScaleX() + designScaleY()) * 0.5f;
}

/// Scales `node` (a caption) down so that it is at most `maxWidth` wide; a narrower one keeps
/// scale 1. Translations differ in length, and a long one must not run into its neighbour.
inline void fitWidth(engine::Node* node, float maxWidth) {
    const float w = node->getContentSize().width;
    node->setScale(w > maxWidth && w > 0 ? maxWidth / w : 1.0f);
}
