// Layout names: design positions and scales computed from My_ScreenSize.
#pragma once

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
