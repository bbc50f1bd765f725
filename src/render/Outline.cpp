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
// What an opaque core must cover, as a part of the rectangle, to pay for its two triangles and
// for the band's pass over it (measured on a software rasteriser: a block's two small cores of a
// tenth each made it slower; its large one alone, much faster).
constexpr double kCoreCost = 0.12;
// Cuts between bands are tried at most this many places.
constexpr int kCutPlaces = 128;

} // namespace

void OutlineFinder::addRows(int y, int rows, const unsigned char* rgba) {
    for (int r = 0; r < rows; ++r) {
        const unsigned char* row = rgba + static_cast<size_t>(r) * static_cast<size_t>(m_width) * 4;
        Row extent;
        int run = 0; // opaque pixels up to x
        for (int x = 0; x < m_width; ++x) {
            const unsigned char* p = row + static_cast<size_t>(x) * 4;
            run = p[3] == 255 ? run + 1 : 0;
            if (run > extent.opaqueLast - extent.opaqueFirst + 1)
                extent.opaqueFirst = x - run + 1, extent.opaqueLast = x;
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
    const std::vector<std::pair<int, int>> runs = opaqueRuns(height);
    for (size_t b = 0; b < bands.size(); ++b) {
        const int left = static_cast<int>(std::ceil(bands[b].x0 * w)),
                  right = static_cast<int>(std::floor(bands[b].x1 * w));
        const int top = static_cast<int>(std::ceil(bands[b].y0 * h)),
                  bottom = static_cast<int>(std::floor(bands[b].y1 * h));
        const std::vector<Outline::Band> found = coresIn(runs, left, right, top, bottom);
        for (const Outline::Band& c : found)
            result.cores[b][result.coreCount[b]++] = {
                static_cast<float>(c.x0 / w), static_cast<float>(c.y0 / h), static_cast<float>(c.x1 / w),
                static_cast<float>(c.y1 / h)};
    }
    return result;
}

std::vector<std::pair<int, int>> OutlineFinder::opaqueRuns(int height) const {
    std::vector<std::pair<int, int>> runs(static_cast<size_t>(height), {0, -1});
    for (const Row& r : m_rows)
        runs[static_cast<size_t>(r.y)] = {r.opaqueFirst, r.opaqueLast};
    return runs;
}

// A core [x0, x1] x [y0, y1] on pixel edges is sampled at most kSlack beyond its sides, so
// filtering reads columns x0 - 1 to x1 and rows y0 - 1 to y1 (a picture's edge pixel stands for
// the one beyond it: clamped, or its copy in the page's gutter). Those must all be opaque. The
// band's rows are cut on a grid into stretches, each either a core as wide as all its rows allow
// or blended, choosing the cores of greatest area, each paying for its triangles.
std::vector<Outline::Band> OutlineFinder::coresIn(const std::vector<std::pair<int, int>>& runs, int left,
                                                  int right, int top, int bottom) const {
    if (bottom <= top) return {};
    const int height = static_cast<int>(runs.size());
    auto run = [&](int y) { return runs[static_cast<size_t>(std::clamp(y, 0, height - 1))]; };
    std::vector<int> cuts;
    const int step = std::max(1, (bottom - top) / kCutPlaces);
    for (int y = top; y < bottom; y += step)
        cuts.push_back(y);
    cuts.push_back(bottom);
    const size_t n = cuts.size();
    // core[i * n + j]: the core of the rows from cuts[i] to cuts[j] (empty when none).
    std::vector<Outline::Band> core(n * n, Outline::Band{0, 0, 0, 0});
    for (size_t i = 0; i + 1 < n; ++i) {
        int first = run(cuts[i] - 1).first, last = run(cuts[i] - 1).second;
        for (size_t j = i + 1; j < n; ++j) {
            for (int y = cuts[j - 1]; y < cuts[j]; ++y)
                first = std::max(first, run(y).first), last = std::min(last, run(y).second);
            // The row below the core is read too.
            const int f = std::max(first, run(cuts[j]).first), l = std::min(last, run(cuts[j]).second);
            if (l < f) break;
            const int x0 = std::max(left, f == 0 ? 0 : f + 1),
                      x1 = std::min(right, l == m_width - 1 ? m_width : l);
            if (x1 > x0) core[i * n + j] = {float(x0), float(cuts[i]), float(x1), float(cuts[j])};
        }
    }
    const double cost = kCoreCost * m_width * height;
    auto gain = [&](size_t i, size_t j) {
        const Outline::Band& c = core[i * n + j];
        return (c.x1 - c.x0) * (c.y1 - c.y0) - cost;
    };
    // best[k][j]: the most core area, less the cores' cost, of the rows down to cuts[j] with at
    // most k cores; from[k][j] where the last core starts (n: row j - 1 to j is blended).
    constexpr int kCores = Outline::kMaxCores;
    std::vector<std::vector<double>> best(kCores + 1, std::vector<double>(n, 0));
    std::vector<std::vector<size_t>> from(kCores + 1, std::vector<size_t>(n, n));
    for (int k = 1; k <= kCores; ++k)
        for (size_t j = 1; j < n; ++j) {
            best[k][j] = best[k][j - 1];
            for (size_t i = 0; i < j; ++i)
                if (const double g = best[k - 1][i] + gain(i, j); g > best[k][j])
                    best[k][j] = g, from[k][j] = i;
        }
    std::vector<Outline::Band> cores;
    for (size_t j = n - 1, k = kCores; j > 0 && k > 0;) {
        if (from[k][j] == n) {
            --j;
            continue;
        }
        cores.push_back(core[from[k][j] * n + j]);
        j = from[k][j], --k;
    }
    std::reverse(cores.begin(), cores.end());
    return cores;
}

} // namespace render
