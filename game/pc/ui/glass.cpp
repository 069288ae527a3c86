#include "game/pc/ui/pc_ui.h"

#include <algorithm>
#include <cmath>

PcMonitorRect pc_monitor_rect(int window_w, int window_h) {
    const float w =
        std::min(0.88f * static_cast<float>(window_w), 4.0f / 3.0f * 0.8f * static_cast<float>(window_h));
    const float h = w * 0.75f;
    return {(static_cast<float>(window_w) - w) / 2,
            (static_cast<float>(window_h) - h) / 2 - static_cast<float>(window_h) / 40, w, h};
}

// The picture bulges outwards: a point at normalised radius r is shown at r * (1 - r^2 * 0.07) / 0.93.
// The pointer is taken back through that by a few fixed-point steps.
void pc_glass_to_screen(const PcMonitorRect& m, float px, float py, int& x, int& y) {
    const float d = (px - (m.left + m.width / 2)) / (m.width / 2);
    const float e = (py - (m.top + m.height / 2)) / (m.height / 2);
    float f = d, g = e;
    for (int i = 0; i < 5; ++i) {
        const float k = 0.93f / (1 - (f * f + g * g) * 0.07f);
        f = d * k;
        g = e * k;
    }
    x = static_cast<int>(std::floor((f + 1) / 2 * kPcScreenW));
    y = static_cast<int>(std::floor((g + 1) / 2 * kPcScreenH));
}

void pc_screen_to_glass(const PcMonitorRect& m, int x, int y, float& px, float& py) {
    const float c = (static_cast<float>(x) + 0.5f) / kPcScreenW * 2 - 1;
    const float d = (static_cast<float>(y) + 0.5f) / kPcScreenH * 2 - 1;
    const float k = (1 - (c * c + d * d) * 0.07f) / 0.93f;
    px = m.left + m.width / 2 + m.width * c * k / 2;
    py = m.top + m.height / 2 + m.height * d * k / 2;
}
