// SPDX-License-Identifier: Apache-2.0
// game_bench: whole-game measurements over the headless simulator, one JSON line per run.
//   game_bench frames SCREEN|SCRIPT.sim SECONDS   frame update times while a child plays
//   game_bench calls SCREEN|SCRIPT.sim SECONDS    the same, for callgrind --toggle-collect
//   game_bench draws SCREEN|SCRIPT.sim SECONDS    draw calls and pixels filled per frame with the
//                                                 off-screen renderer
//   game_bench rounds N                           Phase 3 nodes and memory after 1 and N rounds
//   game_bench session SECONDS                    every screen in turn, drawn; peak memory
//   game_bench textures SECONDS                   every screen in turn, drawn; GPU texture memory
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/game/Player.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/store/UserDefault.h"
#include "platform/shell/Allocator.h"
#include "render/Renderer.h"

namespace {

using nlohmann::json;

/// The screen a run starts on: a script's file name names it ("Main_screen.sim").
std::string startScreen(const std::string& what) {
    std::string base = what.substr(what.find_last_of('/') + 1);
    if (base.size() > 4 && base.compare(base.size() - 4, 4, ".sim") == 0)
        return base.substr(0, base.size() - 4);
    return what;
}

void print(const json& j) {
    std::printf("%s\n", j.dump().c_str());
    std::fflush(stdout);
}

int frames(const std::string& what, double seconds) {
    bench::Player p(startScreen(what));
    if (!bench::playScreen(p, what, seconds)) return 2;
    p.finish();
    const bench::FrameStats& s = p.stats();
    print({{"screen", startScreen(what)},
           {"frames", s.micros.size()},
           {"rounds", p.rounds()},
           {"p50_us", s.quantile(0.50)},
           {"p99_us", s.quantile(0.99)},
           {"max_us", s.maximum()},
           {"over_8ms", std::count_if(s.micros.begin(), s.micros.end(), [](float us) { return us > 8000; })},
           {"game_s", s.gameSeconds},
           {"wall_s", s.wallSeconds},
           {"speed", s.wallSeconds > 0 ? s.gameSeconds / s.wallSeconds : 0}});
    return 0;
}

/// Paints the running scene off-screen and returns the renderer's draw calls (-1 without GL).
int paintFrame(bench::Player& p) {
    render::Renderer* r = render::offscreenRenderer();
    engine::Scene* scene = p.sim().runningScene();
    if (!r || !scene) return -1;
    std::vector<unsigned char> rgba;
    if (!r->paint({scene}, 1024, 768, engine::Director::getInstance()->getDesignArea(), rgba)) return -1;
    return r->getDrawCalls();
}

/// The pixels the same frame covers drawn as plain rectangles, every one blended: how pictures
/// were drawn before outlines, opaque cores and opaque pictures without blending.
double rectanglesCovered(bench::Player& p) {
    render::Renderer* r = render::offscreenRenderer();
    r->setTightShapes(false);
    r->setOpaqueCores(false);
    paintFrame(p);
    r->setTightShapes(true);
    r->setOpaqueCores(true);
    return r->getFill().covered;
}

int draws(const std::string& what, double seconds) {
    bench::Player p(startScreen(what));
    long before = bench::residentKb();
    if (!render::installOffscreenPainter()) return 1;
    std::fprintf(stderr, "resident: %ld kB at start, %ld kB with the off-screen renderer\n", before,
                 bench::residentKb());
    std::vector<int> calls;
    std::vector<int> quads;
    std::vector<render::Fill> fills;
    std::vector<double> rectangles;
    // Every fifteenth frame: reading the picture back costs far more than drawing it.
    p.setAfterFrame([&] {
        if (engine::Director::getInstance()->getTotalFrames() % 15) return;
        int n = paintFrame(p);
        if (n < 0) return;
        calls.push_back(n);
        quads.push_back(render::offscreenRenderer()->getQuadCount());
        fills.push_back(render::offscreenRenderer()->getFill());
        rectangles.push_back(rectanglesCovered(p));
    });
    if (!bench::playScreen(p, what, seconds)) return 2;
    p.setAfterFrame({});
    if (calls.empty()) return 1;
    std::vector<int> sorted = calls;
    std::sort(sorted.begin(), sorted.end());
    double mean = 0;
    for (int c : calls)
        mean += c;
    // The busiest moment: the frame that covered the most pixels (and apart, the most blended).
    auto byCovered = [](const render::Fill& a, const render::Fill& b) { return a.covered < b.covered; };
    auto byBlended = [](const render::Fill& a, const render::Fill& b) { return a.blended < b.blended; };
    const auto busiestAt = std::max_element(fills.begin(), fills.end(), byCovered);
    const render::Fill busiest = *busiestAt;
    const double rectanglesBusiest = rectangles[static_cast<size_t>(busiestAt - fills.begin())];
    const double blendedMost = std::max_element(fills.begin(), fills.end(), byBlended)->blended;
    print({{"screen", startScreen(what)},
           {"samples", calls.size()},
           {"draws_p50", sorted[sorted.size() / 2]},
           {"draws_max", sorted.back()},
           {"draws_mean", mean / static_cast<double>(calls.size())},
           {"quads_max", *std::max_element(quads.begin(), quads.end())},
           {"window_px", 1024 * 768},
           {"covered_px_busiest", busiest.covered},
           {"blended_px_busiest", busiest.blended},
           {"blended_px_max", blendedMost},
           {"rectangles_px_busiest", rectanglesBusiest},
           {"peak_rss_kb", bench::peakResidentKb()}});
    return 0;
}

int rounds(int n) {
    bench::Player p("Phase_3");
    json first;
    p.setOnRound([&](int count) {
        // The tap that answered is done; the next round builds on the board being cleared.
        // The frame times are not wanted here, and their list would grow with the rounds.
        p.resetStats();
        if (count != 1 && count != n) return;
        p.wait(19);
        json j = {{"nodes", p.sim().runningScene()->countSubtree()},
                  {"timers", engine::Director::getInstance()->getScheduler()->timerCount()},
                  {"rss_kb", bench::residentKb()}};
        if (count == 1) first = j;
        if (count == n) {
            print({{"screen", "Phase_3"}, {"after_1", first}, {"after_n", j}, {"n", n}});
            throw bench::TimeUp{};
        }
    });
    bench::playScreen(p, "Phase_3", 1.0e7);
    return p.rounds() >= n ? 0 : 1;
}

int session(double seconds) {
    // As the host starts the game: the splash first, then the title and every screen in turn.
    bench::Player p("");
    if (!render::installOffscreenPainter()) return 1;
    int painted = 0;
    p.setAfterFrame([&] {
        unsigned long frame = engine::Director::getInstance()->getTotalFrames();
        if (frame % 10 == 0 && paintFrame(p) >= 0) ++painted;
        // The frame times are not reported here: their list would grow with the session and be
        // counted as the game's memory.
        if (frame % 600 == 0) p.resetStats();
    });
    const std::vector<std::string> screens = {"Main_screen", "Level_screen", "Phase_1", "Phase_2", "Phase_3"};
    std::vector<std::string> played;
    double share = seconds / static_cast<double>(screens.size());
    p.wait(3);
    for (const std::string& s : screens) {
        if (s != "Main_screen") {
            p.open(s);
            p.frames(2);
        }
        if (bench::playScreen(p, s, share)) played.push_back(s);
    }
    print({{"session_game_s", p.time()},
           {"screens", played},
           {"painted_frames", painted},
           {"rss_kb", bench::residentKb()},
           {"peak_rss_kb", bench::peakResidentKb()}});
    return 0;
}

json memoryJson(const render::TextureMemory& m) {
    return {{"bytes", m.screenBytes()},
            {"page_bytes", m.pageBytes},
            {"pages", m.pages},
            {"picture_bytes", m.pictureBytes},
            {"pictures", m.pictures},
            {"label_bytes", m.labelBytes},
            {"labels", m.labels},
            {"rgba8888_bytes", m.rgba8888Bytes},
            {"rgb565_bytes", m.rgb565Bytes}};
}

int textures(double seconds) {
    // As the session: the splash, then every screen in turn; every frame is drawn while a
    // screen comes in (the change's peak), every tenth one after.
    bench::Player p("");
    if (!render::installOffscreenPainter()) return 1;
    render::Renderer* r = render::offscreenRenderer();
    render::TextureMemory held, peak;
    unsigned long changeUntil = 0;
    p.setAfterFrame([&] {
        unsigned long frame = engine::Director::getInstance()->getTotalFrames();
        if (frame > changeUntil && frame % 10) return;
        if (paintFrame(p) < 0) return;
        render::TextureMemory m = r->textureMemory();
        if (m.screenBytes() > peak.screenBytes()) peak = m;
        if (frame > changeUntil && m.screenBytes() > held.screenBytes()) held = m;
    });
    const std::vector<std::string> screens = {"Main_screen", "Level_screen", "Phase_1", "Phase_2", "Phase_3"};
    p.wait(3);
    for (const std::string& s : screens) {
        held = peak = {};
        changeUntil = engine::Director::getInstance()->getTotalFrames() + 60;
        bench::resetPeakResident();
        if (s != "Main_screen") p.open(s);
        if (!bench::playScreen(p, s, seconds)) continue;
        print({{"screen", s},
               {"held", memoryJson(held)},
               {"change_peak", memoryJson(peak)},
               {"rss_kb", bench::residentKb()},
               {"peak_rss_kb", bench::peakResidentKb()}});
    }
    return 0;
}

int usage() {
    std::fprintf(stderr, "usage: game_bench frames|calls|draws SCREEN|SCRIPT.sim SECONDS\n"
                         "       game_bench rounds N\n"
                         "       game_bench session SECONDS\n"
                         "       game_bench textures SECONDS\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usage();
    engine::setLogEcho(false);
    // As in every shell: the memory budget is measured with the allocator the game runs with.
    shell::setAllocatorForPictures();
    // As on a phone, store flushes are written behind the frame; ZB_BENCH_SYNC_STORE=1 measures
    // the synchronous flush instead.
    const char* sync = std::getenv("ZB_BENCH_SYNC_STORE");
    engine::UserDefault::setWriteBehind(!(sync && *sync == '1'));
    const std::string& mode = args[0];
    if ((mode == "frames" || mode == "calls") && args.size() == 3)
        return frames(args[1], std::atof(args[2].c_str()));
    if (mode == "draws" && args.size() == 3) return draws(args[1], std::atof(args[2].c_str()));
    if (mode == "rounds" && args.size() == 2) return rounds(std::atoi(args[1].c_str()));
    if (mode == "session" && args.size() == 2) return session(std::atof(args[1].c_str()));
    if (mode == "textures" && args.size() == 2) return textures(std::atof(args[1].c_str()));
    return usage();
}
