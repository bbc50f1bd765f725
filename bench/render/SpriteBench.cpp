// SPDX-License-Identifier: Apache-2.0
// Sprite benchmark in the bunnymark style: N textured, rotated sprites bounce around a
// 1024 x 768 target and are drawn every frame, once through our GLES2 renderer (the engine's
// scene graph, batched) and once through SDL2's own renderer (SDL_RenderCopyEx on its GLES2
// back end), both on Mesa's software rasteriser with no display. For each it finds the largest
// N that still draws at 60 frames a second: with a round test sprite, with a pin and a block of
// the game's own (from the build's data files, beside this program) and with a mix of the three.
#include <SDL2/SDL.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "render/Renderer.h"

namespace {

constexpr int kW = 1024, kH = 768, kSprite = 32;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

// A round, two-coloured 32 x 32 picture with soft edges, straight alpha.
std::vector<unsigned char> bunnyPixels() {
    std::vector<unsigned char> px(kSprite * kSprite * 4);
    for (int y = 0; y < kSprite; ++y)
        for (int x = 0; x < kSprite; ++x) {
            float dx = x - 15.5f, dy = y - 15.5f, d = std::sqrt(dx * dx + dy * dy);
            float a = std::fmin(1.0f, std::fmax(0.0f, 15.5f - d));
            unsigned char* p = &px[(y * kSprite + x) * 4];
            p[0] = y < 16 ? 250 : 120, p[1] = 200, p[2] = y < 16 ? 90 : 240;
            p[3] = static_cast<unsigned char>(a * 255);
        }
    return px;
}

bool g_rotate = std::getenv("ZB_BENCH_ROTATE") != nullptr;

// A picture the sprites show: its file in the bench's folder and its pixels, premultiplied.
struct Picture {
    std::string file;
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
};

// A run: sprite i shows pictures[i % pictures.size()].
struct Run {
    std::string name;
    std::vector<const Picture*> pictures;
};

struct Bunny {
    float x, y, vx, vy, angle;
};

// Bunnymark motion: gravity, bounce on the floor, reflect on the walls.
void step(std::vector<Bunny>& bunnies) {
    for (auto& b : bunnies) {
        b.x += b.vx, b.y += b.vy, b.vy -= 0.75f;
        if (b.x < 0) b.x = 0, b.vx = -b.vx;
        if (b.x > kW) b.x = kW, b.vx = -b.vx;
        if (b.y < 0) b.y = 0, b.vy = std::fabs(b.vy) * 0.85f;
        if (b.y > kH) b.y = kH, b.vy = 0;
        if (g_rotate) b.angle += 1.0f;
    }
}

std::vector<Bunny> makeBunnies(int n) {
    std::vector<Bunny> out(static_cast<size_t>(n));
    uint32_t s = 12345;
    auto rnd = [&] { return (s = s * 1664525u + 1013904223u) / 4294967296.0f; };
    for (auto& b : out)
        b = {rnd() * kW, rnd() * kH, rnd() * 10 - 5, rnd() * 10 - 5, g_rotate ? rnd() * 360 : 0.0f};
    return out;
}

// Milliseconds per frame (median of the timed frames) at n sprites.
using FrameFn = std::function<double(int n)>;

// Doubles n until a frame misses the 60 fps budget, then narrows the gap.
int spritesAt60(const FrameFn& frameMs, const char* name) {
    int good = 0, bad = 0;
    for (int n = 500;; n *= 2) {
        double ms = frameMs(n);
        std::printf("  %-6s %7d sprites  %7.2f ms/frame\n", name, n, ms);
        if (ms > kFrameBudgetMs) {
            bad = n;
            break;
        }
        good = n;
        if (n > 2'000'000) return n;
    }
    for (int i = 0; i < 5 && bad - good > good / 50; ++i) {
        int mid = (good + bad) / 2;
        double ms = frameMs(mid);
        std::printf("  %-6s %7d sprites  %7.2f ms/frame\n", name, mid, ms);
        (ms > kFrameBudgetMs ? bad : good) = mid;
    }
    return good;
}

// Milliseconds a frame over a run of frames drawn back to back, as a game loop draws them;
// `sync` waits until the GPU has finished everything asked so far.
template <class Draw, class Sync> double timeFrames(std::vector<Bunny>& bunnies, Draw draw, Sync sync) {
    for (int i = 0; i < 5; ++i)
        step(bunnies), draw();
    sync();
    // The best of three runs: other work on the machine only ever makes a run slower.
    constexpr int kFrames = 40;
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i) {
            step(bunnies);
            draw();
        }
        sync();
        auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        best = std::min(best, ms / kFrames);
    }
    return best;
}

// --- ours: engine sprites in a scene, drawn by render::Renderer into a framebuffer ------------

struct OursResult {
    int sprites = -1, drawCalls = 0;
    render::Fill fill; // at that many sprites
};

OursResult runOurs(const std::string& dir, const Run& run) {
    // The same kind of target as SDL's renderer gets: an off-screen window's GLES2 surface.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window = SDL_CreateWindow("ours", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::printf("ours: no GLES2 context: %s\n", SDL_GetError());
        return {};
    }
    SDL_GL_SetSwapInterval(0);
    std::printf("ours on %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    engine::FileUtils::getInstance().setAssetRoot(dir);
    auto* view = new engine::GLView();
    view->setFrameSize(kW, kH);
    view->setDesignResolutionSize(kW, kH, engine::ResolutionPolicy::ExactFit);
    engine::Director::getInstance()->setOpenGLView(view);
    render::Renderer renderer;
    renderer.setViewportSize(kW, kH);

    std::map<int, std::pair<int, render::Fill>> drawn; // draw calls and pixels filled, by n
    FrameFn frame = [&](int n) {
        auto* scene = engine::Scene::create();
        scene->retain();
        std::vector<engine::Sprite*> sprites;
        for (int i = 0; i < n; ++i) {
            auto* s =
                engine::Sprite::create(run.pictures[static_cast<size_t>(i) % run.pictures.size()]->file);
            scene->addChild(s);
            sprites.push_back(s);
        }
        auto bunnies = makeBunnies(n);
        double ms = timeFrames(
            bunnies,
            [&] {
                for (size_t i = 0; i < sprites.size(); ++i) {
                    sprites[i]->setPosition(bunnies[i].x, bunnies[i].y);
                    sprites[i]->setRotation(bunnies[i].angle);
                }
                renderer.drawScene(scene, engine::Director::getInstance()->getDesignArea());
                SDL_GL_SwapWindow(window);
            },
            [] {
                unsigned char px[4];
                glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
            });
        drawn[n] = {renderer.getDrawCalls(), renderer.getFill()};
        scene->release();
        engine::AutoreleasePool::getInstance().drain();
        return ms;
    };
    OursResult result;
    result.sprites = spritesAt60(frame, "ours");
    std::tie(result.drawCalls, result.fill) = drawn[result.sprites];
    engine::TextureCache::getInstance().removeAllTextures();
    engine::Director::destroyInstance();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    return result;
}

// --- SDL2's renderer: SDL_RenderCopyEx per sprite on an off-screen window -------------------

int runSdl(const Run& run) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    // Rotated sprites need filtering; ours filters linearly too.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!r) {
        std::printf("SDL: no renderer: %s\n", SDL_GetError());
        return -1;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(r, &info);
    std::printf("SDL %s renderer on %s\n", info.name,
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    // The pictures' pixels are premultiplied, as ours are: blended the same way.
    const SDL_BlendMode premultiplied = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
        SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    std::vector<SDL_Texture*> textures;
    for (const Picture* p : run.pictures) {
        SDL_Texture* tex =
            SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, p->w, p->h);
        SDL_UpdateTexture(tex, nullptr, p->rgba.data(), p->w * 4);
        SDL_SetTextureBlendMode(tex, premultiplied);
        textures.push_back(tex);
    }
    FrameFn frame = [&](int n) {
        auto bunnies = makeBunnies(n);
        return timeFrames(
            bunnies,
            [&] {
                SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
                SDL_RenderClear(r);
                for (size_t i = 0; i < bunnies.size(); ++i) {
                    const Bunny& b = bunnies[i];
                    const size_t k = i % textures.size();
                    const auto w = static_cast<float>(run.pictures[k]->w),
                               h = static_cast<float>(run.pictures[k]->h);
                    SDL_FRect dst{b.x - w / 2, (kH - b.y) - h / 2, w, h};
                    SDL_RenderCopyExF(r, textures[k], nullptr, &dst, b.angle, nullptr, SDL_FLIP_NONE);
                }
                SDL_RenderPresent(r);
            },
            [&] {
                uint32_t px;
                SDL_Rect one{0, 0, 1, 1};
                SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ABGR8888, &px, 4);
            });
    };
    int n = spritesAt60(frame, "SDL");
    for (SDL_Texture* tex : textures)
        SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    return n;
}

// Reads a picture of the game from `assets` and writes it into the bench's folder `dir`.
bool gamePicture(const std::filesystem::path& assets, const std::filesystem::path& dir,
                 const std::string& file, Picture& out) {
    std::ifstream in(assets / file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!engine::TextureCache::decodePng(bytes, file, out.w, out.h, out.rgba)) {
        std::printf("no picture %s in %s\n", file.c_str(), assets.c_str());
        return false;
    }
    std::filesystem::copy_file(assets / file, dir / file, std::filesystem::copy_options::overwrite_existing);
    out.file = file;
    return true;
}

// Premultiplied, as the texture cache hands pictures over.
std::vector<unsigned char> premultiplied(std::vector<unsigned char> rgba) {
    for (size_t i = 0; i < rgba.size(); i += 4)
        for (size_t k = 0; k < 3; ++k)
            rgba[i + k] = static_cast<unsigned char>((rgba[i + k] * rgba[i + 3] + 127) / 255);
    return rgba;
}

} // namespace

int main(int argc, char** argv) {
    engine::setLogEcho(true);
    // Both sides draw on Mesa's software rasteriser without a display.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto dir = std::filesystem::temp_directory_path() / ("zb-spritebench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto straight = bunnyPixels();
    engine::RenderTexture::writePng((dir / "bunny.png").string(), kSprite, kSprite, straight);
    Picture round{"bunny.png", kSprite, kSprite, premultiplied(straight)}, pin, block;
    // The build's data files lie beside the bench's folder (build/<preset>/assets).
    const auto assets = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "assets";
    std::vector<Run> runs = {{"round test sprite 32x32", {&round}}};
    if (gamePicture(assets, dir, "Ph1_Bowling-pin_Stroke_1.png", pin) &&
        gamePicture(assets, dir, "Ph2_Block-1.png", block)) {
        runs.push_back({"the game's pin 44x100", {&pin}});
        runs.push_back({"the game's block 52x48", {&block}});
        runs.push_back({"a mix of the three", {&round, &pin, &block}});
    }
    // Named runs only ("round", "pin", "block", "mix"), in the order given.
    if (argc > 1) {
        std::vector<Run> chosen;
        for (int a = 1; a < argc; ++a)
            for (const Run& run : runs)
                if (run.name.find(argv[a]) != std::string::npos) chosen.push_back(run);
        runs = chosen;
    }

    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::printf("no SDL video: %s\n", SDL_GetError());
        return 1;
    }
    struct Result {
        OursResult ours;
        int sdl;
    };
    std::vector<Result> results;
    for (const Run& run : runs) {
        std::printf("%s\n", run.name.c_str());
        OursResult ours = runOurs(dir.string(), run);
        results.push_back({ours, runSdl(run)});
    }
    SDL_Quit();
    std::filesystem::remove_all(dir);
    std::printf("\nsprites at 60 fps (1024x768, %s sprites; ours: draw calls a frame, and the pixels it "
                "covered and blended at that many, in windows):\n",
                g_rotate ? "rotated" : "upright");
    constexpr double kWindow = kW * kH;
    bool all = !results.empty();
    for (size_t i = 0; i < runs.size(); ++i) {
        const Result& r = results[i];
        const char* name = runs[i].name.c_str();
        std::printf("  ours (render::Renderer), %s: %d  (%d draw call(s); %.1f covered, %.1f blended)\n",
                    name, r.ours.sprites, r.ours.drawCalls, r.ours.fill.covered / kWindow,
                    r.ours.fill.blended / kWindow);
        std::printf("  SDL_RenderCopyEx, %s: %d\n", name, r.sdl);
        if (r.ours.sprites > 0 && r.sdl > 0)
            std::printf("  ratio, %s: %.2fx\n", name, static_cast<double>(r.ours.sprites) / r.sdl);
        all = all && r.ours.sprites > 0 && r.sdl > 0;
    }
    return all ? 0 : 1;
}
