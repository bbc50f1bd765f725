// SPDX-License-Identifier: Apache-2.0
// Pixel (x, y) covers the square from (x, y) to (x + 1, y + 1); linear filtering lets it colour
// samples less than one pixel from its centre (x + 0.5, y + 0.5) in each axis. The bands are
// found by trying cuts on a grid of rows, keeping for each number of bands the cheapest.
#include "render/Outline.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace render {
namespace {

// Beyond a pixel's reach, how far the outline keeps clear of it: the rasteriser snaps corners to
// a fraction of a target pixel, so a target pixel whose centre lies just outside a band may still
// be drawn, or one just inside left out, and both must sample nothing there.
constexpr double kSlack = 0.25;
constexpr double kReach = 1.0 + kSlack;
// What a band past the first must save, as a part of the rectangle, to pay for its triangles.
constexpr double kBandCost = 0.04;
// Cuts between bands are tried at most this many places.
constexpr int kCutPlaces = 128;

} // namespace

void OutlineFinder::addRows(int y, int rows, const unsigned char* rgba) {
    for (int r = 0; r < rows; ++r) {
        const unsigned char* row = rgba + static_cast<size_t>(r) * static_cast<size_t>(m_width) * 4;
        Row extent;
        for (int x = 0; x < m_width; ++x) {
            const unsigned char* p = row + static_cast<size_t>(x) * 4;
            // Any channel: a pixel that adds light to what is below shows, even without alpha.
            if ((p[0] | p[1] | p[2] | p[3]) == 0) continue;
            if (extent.first < 0) extent.first = x;
            extent.last = x;
        }
        if (extent.first >= 0) extent.y = y + r, m_rows.push_back(extent);
    }
}

Outline OutlineFinder::outline(int height) const {
    Outline result;
    if (m_width <= 0 || height <= 0) return result;
    if (m_rows.empty()) {
        result.kind = Outline::Kind::Nothing;
        return result;
    }
    const auto w = static_cast<double>(m_width), h = static_cast<double>(height);
    // Where bands may start and end: the reach of the first and last visible rows, and rows of a
    // grid between.
    const double top = std::max(0.0, m_rows.front().y + 0.5 - kReach);
    const double bottom = std::min(h, m_rows.back().y + 0.5 + kReach);
    std::vector<double> cuts{top};
    const int step = std::max(1, height / kCutPlaces);
    for (int y = static_cast<int>(std::ceil(top)); y < bottom; y += step)
        if (y > top) cuts.push_back(y);
    cuts.push_back(bottom);
    const size_t n = cuts.size();
    // The columns band [cuts[i], cuts[j]] must cover: what the rows reaching into it colour.
    struct Span {
        double left = 0, right = 0;
        bool empty = true;
    };
    std::vector<Span> span(n * n);
    for (size_t i = 0; i + 1 < n; ++i) {
        Span s;
        size_t r = 0;
        while (r < m_rows.size() && m_rows[r].y + 0.5 + kReach <= cuts[i])
            ++r;
        for (size_t j = i + 1; j < n; ++j) {
            for (; r < m_rows.size() && m_rows[r].y + 0.5 - kReach < cuts[j]; ++r) {
                const double left = std::max(0.0, m_rows[r].first + 0.5 - kReach);
                const double right = std::min(w, m_rows[r].last + 0.5 + kReach);
                s.left = s.empty ? left : std::min(s.left, left);
                s.right = s.empty ? right : std::max(s.right, right);
                s.empty = false;
            }
            span[i * n + j] = s;
        }
    }
    auto area = [&](size_t i, size_t j) {
        const Span& s = span[i * n + j];
        return s.empty ? 0.0 : (s.right - s.left) * (cuts[j] - cuts[i]);
    };
    // cost[k][j]: the least area of k + 1 bands from the top to cuts[j]; from[k][j] the cut before.
    constexpr int kBands = Outline::kMaxBands;
    const double none = std::numeric_limits<double>::infinity();
    std::vector<std::vector<double>> cost(kBands, std::vector<double>(n, none));
    std::vector<std::vector<size_t>> from(kBands, std::vector<size_t>(n, 0));
    for (size_t j = 1; j < n; ++j)
        cost[0][j] = area(0, j);
    for (int k = 1; k < kBands; ++k)
        for (size_t j = 1; j < n; ++j)
            for (size_t i = 1; i < j; ++i)
                if (const double c = cost[k - 1][i] + area(i, j); c < cost[k][j])
                    cost[k][j] = c, from[k][j] = i;
    int best = 0;
    for (int k = 1; k < kBands; ++k)
        if (cost[k][n - 1] + k * kBandCost * w * h < cost[best][n - 1] + best * kBandCost * w * h) best = k;
    if (cost[best][n - 1] >= w * h) return result; // nothing left out
    // Back from the bottom, band by band.
    std::vector<Outline::Band> bands;
    for (size_t j = n - 1, k = static_cast<size_t>(best);; --k) {
        const size_t i = k == 0 ? 0 : from[k][j];
        const Span& s = span[i * n + j];
        if (!s.empty)
            bands.push_back({static_cast<float>(s.left / w), static_cast<float>(cuts[i] / h),
                             static_cast<float>(s.right / w), static_cast<float>(cuts[j] / h)});
        j = i;
        if (k == 0) break;
    }
    std::reverse(bands.begin(), bands.end());
    result.kind = Outline::Kind::Bands;
    result.size = static_cast<uint8_t>(bands.size());
    std::copy(bands.begin(), bands.end(), result.bands.begin());
    return result;
}

} // namespace render
