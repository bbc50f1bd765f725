// SPDX-License-Identifier: Apache-2.0
// The GLES2 renderer drawn off-screen on Mesa: where things land, batching, labels in every
// language, progress bars, the share picture and a recreated GL context.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/transitions/TransitionScene.h"
#include "render/EglContext.h"
#include "render/Renderer.h"
#include "platform/sdl/SdlTextRenderer.h"
#include "platform/shell/Allocator.h"

namespace {

constexpr int kW = 200, kH = 150;

struct Rgba {
    int r, g, b, a;
};

// Writes a w x h picture filled by `fill(x, y)` (y from the top) as a PNG in `dir`.
template <class F> void writePicture(const std::string& dir, const std::string& name, int w, int h, F fill) {
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgba c = fill(x, y);
            unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<unsigned char>(c.r), p[1] = static_cast<unsigned char>(c.g);
            p[2] = static_cast<unsigned char>(c.b), p[3] = static_cast<unsigned char>(c.a);
        }
    ASSERT_TRUE(engine::RenderTexture::writePng(dir + "/" + name, w, h, px));
}

class RendererTest : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        s_dir =
            (std::filesystem::temp_directory_path() / ("zb-render-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(s_dir);
        writePicture(s_dir, "red.png", 20, 20, [](int, int) { return Rgba{255, 0, 0, 255}; });
        writePicture(s_dir, "blue.png", 20, 20, [](int, int) { return Rgba{0, 0, 255, 255}; });
        // Left half green, right half yellow: shows flips and the bar's side.
        writePicture(s_dir, "halves.png", 40, 20, [](int x, int) {
            return x < 20 ? Rgba{0, 255, 0, 255} : Rgba{255, 255, 0, 255};
        });
        // Top half white, bottom half transparent: shows which way up a picture lands.
        writePicture(s_dir, "top.png", 20, 20, [](int, int y) {
            return y < 10 ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 0};
        });
        // Taller than a new page's first rows.
        writePicture(s_dir, "tall.png", 30, 600, [](int, int y) {
            return y < 300 ? Rgba{0, 0, 255, 255} : Rgba{255, 0, 0, 255};
        });
        // Wider than any picture an atlas page takes.
        writePicture(s_dir, "wide.png", 1100, 4, [](int, int) { return Rgba{0, 255, 0, 255}; });
        // Too large for a page as well, opaque or with one clear pixel, in a colour 16 bits
        // cannot hold exactly.
        writePicture(s_dir, "wide-opaque.png", 1100, 8, [](int, int) { return Rgba{7, 100, 250, 255}; });
        writePicture(s_dir, "wide-clear.png", 1100, 8, [](int x, int y) {
            return x == 0 && y == 0 ? Rgba{0, 0, 0, 0} : Rgba{7, 100, 250, 255};
        });
        // A round picture with soft edges and a different colour in every pixel: any sample
        // that moves shows.
        writePicture(s_dir, "round.png", 40, 40, [](int x, int y) {
            const double d = std::hypot(x - 19.5, y - 19.5);
            const int a = static_cast<int>(std::clamp(18.0 - d, 0.0, 1.0) * 255);
            return Rgba{(x * 37 + y * 11) % 256, (x * 5 + y * 53) % 256, (x * y * 7) % 256, a};
        });
        // Opaque inside, a soft rim three pixels wide, a colour of its own in every pixel.
        writePicture(s_dir, "soft.png", 36, 30, [](int x, int y) {
            const int rim = std::min({x, y, 35 - x, 29 - y});
            return Rgba{(x * 29 + y * 13) % 256, (x * 7 + y * 41) % 256, (x * y * 3) % 256,
                        std::min(255, rim * 80)};
        });
        shell::setAllocatorForPictures(); // as in every process that draws
        ASSERT_TRUE(render::installOffscreenPainter());
        if (!render::textRenderer()) render::setTextRenderer(std::make_unique<render::SdlTextRenderer>());
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(s_dir); }

    void SetUp() override {
        engine::FileUtils::getInstance().setAssetRoot(s_dir);
        engine::FileUtils::getInstance().setWritablePath(s_dir + "/out");
        auto* view = new engine::GLView();
        view->setFrameSize(kW, kH);
        view->setDesignResolutionSize(kW, kH, engine::ResolutionPolicy::ExactFit);
        engine::Director::getInstance()->setOpenGLView(view);
        m_scene = engine::Scene::create();
        m_scene->retain();
    }
    void TearDown() override {
        m_scene->release();
        engine::Director::destroyInstance();
    }

    render::Renderer& renderer() { return *render::offscreenRenderer(); }
    static engine::DesignArea design() { return engine::Director::getInstance()->getDesignArea(); }

    // Paints the test scene at w x h; pixels are RGBA rows top to bottom.
    std::vector<unsigned char> shot(int w = kW, int h = kH) {
        std::vector<unsigned char> px;
        EXPECT_TRUE(engine::getOffscreenPainter()->paint({m_scene}, w, h, design(), px));
        m_shotW = w;
        return px;
    }
    // The colour at design point (x, y), y up, in a shot of the design size.
    Rgba at(const std::vector<unsigned char>& px, int x, int y) const {
        int row = kH - 1 - y;
        const unsigned char* p = &px[(static_cast<size_t>(row) * m_shotW + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    static bool near(Rgba a, Rgba b, int tol = 8) {
        return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
               std::abs(a.a - b.a) <= tol;
    }

    engine::Sprite* add(const char* file, float x, float y, engine::Node* parent = nullptr, int z = 0) {
        auto* s = engine::Sprite::create(file);
        s->setPosition(x, y);
        (parent ? parent : m_scene)->addChild(s, z);
        return s;
    }

    static std::string s_dir;
    engine::Scene* m_scene = nullptr;
    int m_shotW = kW;
};
std::string RendererTest::s_dir;

std::ostream& operator<<(std::ostream& o, const Rgba& c) {
    return o << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

constexpr Rgba kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255}, kYellow{255, 255, 0, 255},
    kClear{0, 0, 0, 0}, kWhite{255, 255, 255, 255};

// Each case builds a scene; the listed design points must show the listed colours.
TEST_F(RendererTest, NodesLandWhereTheEngineSaysInItsOrder) {
    struct Probe {
        int x, y;
        Rgba want;
    };
    struct Case {
        const char* name;
        void (*build)(RendererTest&);
        std::vector<Probe> probes;
    };
    const std::vector<Case> cases = {
        {"sprite centred on its position, nothing elsewhere",
         [](RendererTest& t) { t.add("red.png", 50, 40); },
         {{50, 40, kRed}, {41, 31, kRed}, {62, 40, kClear}, {150, 100, kClear}}},
        {"picture rows are not upside down",
         [](RendererTest& t) { t.add("top.png", 50, 50); },
         {{50, 55, kWhite}, {50, 45, kClear}}},
        {"later sibling on top, higher z above it, negative z below the parent",
         [](RendererTest& t) {
             auto* parent = t.add("red.png", 100, 75);
             t.add("blue.png", 10, 10, parent, -1); // under its parent: hidden at the overlap
             t.add("blue.png", 30, 10, parent, 0);  // over its parent
             t.add("red.png", 60, 60);
             t.add("blue.png", 60, 60)->setLocalZOrder(-1);
         },
         {{100, 75, kRed}, {115, 70, kBlue}, {60, 60, kRed}}},
        {"scale per axis, anchor and rotation",
         [](RendererTest& t) {
             auto* s = t.add("red.png", 100, 75);
             s->setScale(3.0f, 1.0f);
             auto* r = t.add("halves.png", 40, 100);
             r->setAnchorPoint({0, 0});
             r->setRotation(90); // clockwise about its bottom-left corner: the green half on top
         },
         {{72, 75, kRed}, {128, 75, kRed}, {100, 88, kClear}, {50, 95, kGreen}, {50, 70, kYellow}}},
        {"flips",
         [](RendererTest& t) { t.add("halves.png", 100, 75)->setFlippedX(true); },
         {{85, 75, kYellow}, {115, 75, kGreen}}},
        {"parent transform carries to children",
         [](RendererTest& t) {
             auto* holder = engine::Node::create();
             holder->setPosition(100, 0);
             holder->setScale(2.0f);
             t.m_scene->addChild(holder);
             t.add("blue.png", 10, 30, holder);
         },
         {{120, 60, kBlue}, {138, 78, kBlue}, {95, 60, kClear}}},
        {"hidden nodes and their children draw nothing; cascaded opacity reaches children",
         [](RendererTest& t) {
             auto* hidden = t.add("red.png", 50, 50);
             hidden->setVisible(false);
             t.add("red.png", 10, 10, hidden);
             auto* faded = engine::Node::create();
             faded->setCascadeOpacityEnabled(true);
             faded->setOpacity(0);
             t.m_scene->addChild(faded);
             t.add("blue.png", 150, 100, faded);
         },
         {{50, 50, kClear}, {45, 45, kClear}, {150, 100, kClear}}},
        {"colour layer fills the window under a tinted sprite",
         [](RendererTest& t) {
             t.m_scene->addChild(engine::LayerColor::create({0, 0, 255}, 255));
             t.add("top.png", 100, 75)->setColor({255, 0, 0});
         },
         {{5, 5, kBlue}, {195, 145, kBlue}, {100, 80, kRed}, {100, 70, kBlue}}},
        {"half opacity over a layer blends",
         [](RendererTest& t) {
             t.m_scene->addChild(engine::LayerColor::create({0, 0, 255}, 255));
             t.add("red.png", 100, 75)->setOpacity(128);
         },
         {{100, 75, {128, 0, 127, 255}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_scene->removeAllChildren();
        c.build(*this);
        auto px = shot();
        ASSERT_EQ(px.size(), static_cast<size_t>(kW) * kH * 4);
        for (const auto& p : c.probes)
            EXPECT_TRUE(near(at(px, p.x, p.y), p.want))
                << "at " << p.x << "," << p.y << " got " << at(px, p.x, p.y) << " want " << p.want;
    }
}

TEST_F(RendererTest, DesignAreaStretchesOverAnyTargetSize) {
    add("red.png", 190, 140);
    std::vector<unsigned char> px;
    ASSERT_TRUE(engine::getOffscreenPainter()->paint({m_scene}, 400, 150, design(), px));
    ASSERT_EQ(px.size(), 400u * 150 * 4);
    auto pixel = [&](int x, int yUp) { return px[(static_cast<size_t>(150 - 1 - yUp) * 400 + x) * 4]; };
    EXPECT_EQ(pixel(2 * 190, 140), 255); // red channel, twice as far right
    EXPECT_EQ(pixel(190, 140), 0);
}

TEST_F(RendererTest, QuadsOfOnePageShareADrawCall) {
    // Pictures an earlier test left behind are let go of first, and the frame that frees them is
    // not the one counted: the draw calls below are this test's pictures' alone.
    engine::TextureCache::getInstance().removeAllTextures();
    shot();
    m_scene->addChild(engine::LayerColor::create({10, 10, 10}, 255));
    for (int i = 0; i < 300; ++i)
        add("red.png", static_cast<float>(i % 200), static_cast<float>(i % 150));
    shot();
    EXPECT_EQ(renderer().getDrawCalls(), 1); // the layer's white and the pictures share a page
    EXPECT_EQ(renderer().getQuadCount(), 301);

    struct Case {
        const char* name;
        std::vector<const char*> files; // drawn in this order, side by side
        int additive;                   // this many red sprites drawn additively after them
        int drawCalls;
    };
    const std::vector<Case> cases = {
        {"two small pictures one after another", {"red.png", "blue.png"}, 0, 1},
        {"alternating opaque pictures, one with clear pixels, then an additive batch",
         {"red.png", "blue.png", "red.png", "blue.png", "halves.png", "top.png"},
         2,
         3},
        // The opaque pictures of the page around it are drawn in one batch, before or after it.
        {"a picture too large for a page keeps its own texture", {"red.png", "wide.png", "blue.png"}, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_scene->removeAllChildren();
        float x = 10;
        for (const char* f : c.files)
            add(f, x += 10, 10);
        for (int i = 0; i < c.additive; ++i)
            add("red.png", 50.0f + 10.0f * i, 50)->setAdditive(true);
        shot();
        EXPECT_EQ(renderer().getDrawCalls(), c.drawCalls);
    }
}

// An opaque picture under a whole tint is written with blending off: it must show exactly what
// blending would, and be counted as covered but not blended; a faded one, a picture with clear
// pixels and an additive one are still blended.
TEST_F(RendererTest, OpaquePicturesAreDrawnWithoutBlendingAndCountedApart) {
    struct Case {
        const char* name;
        const char* file; // 20 x 20, drawn over a blue one at the centre
        unsigned char opacity;
        bool additive;
        Rgba centre;
        double covered, blended; // pixels of the top picture (the blue one is opaque)
    };
    const std::vector<Case> cases = {
        {"an opaque picture", "red.png", 255, false, kRed, 400, 0},
        {"an opaque picture faded", "red.png", 128, false, {128, 0, 127, 255}, 400, 400},
        {"an opaque picture added", "red.png", 255, true, {255, 0, 255, 255}, 400, 400},
        // Drawn as its outline, its ten visible rows and what filtering reaches below them, of
        // which only the rows that filtering reaches the clear half from are blended.
        {"a picture with clear pixels (its opaque top half)", "top.png", 255, false, kWhite, 20 * 10.75,
         20 * 1.75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_scene->removeAllChildren();
        add("blue.png", 100, 75);
        engine::Sprite* s = add(c.file, 100, 75);
        s->setOpacity(c.opacity);
        s->setAdditive(c.additive);
        auto px = shot();
        EXPECT_TRUE(near(at(px, 100, 80), c.centre, 1)) << at(px, 100, 80);
        EXPECT_NEAR(renderer().getFill().covered, 400 + c.covered, 1e-3);
        EXPECT_NEAR(renderer().getFill().blended, c.blended, 1e-3);
    }
    // A colour layer over the whole target is opaque too; half of a sprite off the edge is not counted.
    m_scene->removeAllChildren();
    m_scene->addChild(engine::LayerColor::create({10, 10, 10}, 255));
    add("top.png", 0, 75);
    shot();
    EXPECT_NEAR(renderer().getFill().covered, kW * kH + 10 * 10.75, 1e-3);
    EXPECT_NEAR(renderer().getFill().blended, 10 * 1.75, 1e-3);
}

TEST_F(RendererTest, PicturesDrawnThroughTheirOutlineShowTheirRectanglesPixels) {
    struct Case {
        const char* name;
        float x, y, scaleX, scaleY, rotation;
        bool tighter; // fewer pixels covered than the rectangle's
    };
    const std::vector<Case> cases = {
        {"as it is", 60, 50, 1, 1, 0, true},
        {"between pixels", 60.4f, 50.7f, 1, 1, 0, true},
        {"mirrored", 70, 60, -1, 1, 0, true},
        {"upside down", 70.3f, 60, 1, -1, 0, true},
        {"a quarter turn", 80.5f, 70, 1, 1, 90, true},
        // Stretched or turned, its bands would not be interpolated to the bit as its quad is.
        {"magnified (drawn whole)", 100.3f, 75.6f, 2.7f, 2.3f, 0, false},
        {"shrunk (drawn whole)", 60.2f, 40.9f, 0.6f, 0.45f, 0, false},
        {"turned (drawn whole)", 80.5f, 70, 1, 1, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_scene->removeAllChildren();
        add("halves.png", 100, 75)->setScale(5, 7.5f); // under them: blended pictures mix with it
        for (const char* file : {"round.png", "top.png"}) {
            engine::Sprite* s = add(file, c.x, c.y);
            s->setScale(c.scaleX, c.scaleY);
            s->setRotation(c.rotation);
        }
        renderer().setTightShapes(false);
        const auto whole = shot();
        const render::Fill wholeFill = renderer().getFill();
        renderer().setTightShapes(true);
        const auto tight = shot();
        const render::Fill tightFill = renderer().getFill();
        int worst = 0;
        for (size_t i = 0; i < whole.size(); ++i)
            worst = std::max(worst, std::abs(whole[i] - tight[i]));
        EXPECT_EQ(worst, 0);
        if (c.tighter) {
            EXPECT_LT(tightFill.blended, wholeFill.blended - 100);
        } else {
            EXPECT_EQ(tightFill.blended, wholeFill.blended);
        }
    }
}

// A picture's opaque core is written with blending off and held until the blended quads around
// it are drawn, a depth test keeping the order: overlapping pictures, each over the last, must
// show the pixels of every quad blended in order, with fewer pixels blended and no more batches.
TEST_F(RendererTest, OpaqueCoresShowThePixelsOfBlendingInOrder) {
    struct Case {
        const char* name;
        float x, y, rotation;
        unsigned char opacity;
        bool cores; // drawn with its cores
    };
    const std::vector<Case> cases = {
        {"as it is", 60, 50, 0, 255, true},
        {"between pixels", 60.4f, 50.7f, 0, 255, true},
        {"a quarter turn", 70.5f, 60, 90, 255, true},
        {"faded (all blended)", 60, 50, 0, 200, false},
        {"turned (drawn whole, blended)", 60, 50, 30, 255, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_scene->removeAllChildren();
        add("halves.png", 100, 75)->setScale(5, 7.5f);
        // Soft pictures and round ones on one page, each over the last.
        for (int i = 0; i < 4; ++i) {
            for (const char* file : {"soft.png", "round.png"}) {
                engine::Sprite* s = add(file, c.x + 13.0f * i, c.y + 9.0f * i);
                s->setRotation(c.rotation);
                s->setOpacity(c.opacity);
            }
        }
        renderer().setOpaqueCores(false);
        const auto blended = shot();
        const render::Fill blendedFill = renderer().getFill();
        const int blendedCalls = renderer().getDrawCalls();
        renderer().setOpaqueCores(true);
        const auto cored = shot();
        const render::Fill coredFill = renderer().getFill();
        int worst = 0;
        for (size_t i = 0; i < blended.size(); ++i)
            worst = std::max(worst, std::abs(blended[i] - cored[i]));
        EXPECT_EQ(worst, 0);
        EXPECT_NEAR(coredFill.covered, blendedFill.covered, 1e-3);
        if (c.cores) {
            EXPECT_LT(coredFill.blended, blendedFill.blended - 4 * 400);
        } else {
            EXPECT_EQ(coredFill.blended, blendedFill.blended);
        }
        EXPECT_LE(renderer().getDrawCalls(), blendedCalls + 1);
    }
}

TEST_F(RendererTest, TheGamesPicturesDrawnThroughTheirOutlinesShowTheirRectanglesPixels) {
    // Every picture of the game's data files, a few dozen to a frame on a window of the game's
    // size, each fitted into a cell of its own (the small ones at their own size): at whole
    // pixels, and between pixels, as while it moves.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(ZB_BUILT_ASSETS))
        if (entry.path().extension() == ".png") files.push_back(entry.path().filename().string());
    ASSERT_GT(files.size(), 100u);
    std::sort(files.begin(), files.end());
    engine::FileUtils::getInstance().setAssetRoot(ZB_BUILT_ASSETS);
    constexpr int kWidth = 1024, kHeight = 768, kCell = 128, kCells = (kWidth / kCell) * (kHeight / kCell);
    // A renderer of its own: the game's pictures fill pages the other tests do not share.
    render::Renderer own;
    auto* view = engine::Director::getInstance()->getOpenGLView();
    view->setFrameSize(kWidth, kHeight);
    view->setDesignResolutionSize(kWidth, kHeight, engine::ResolutionPolicy::ExactFit);
    for (bool between : {false, true})
        for (size_t first = 0; first < files.size(); first += kCells) {
            m_scene->removeAllChildren();
            m_scene->addChild(engine::LayerColor::create({90, 140, 60}, 255));
            for (size_t i = first; i < std::min(files.size(), first + kCells); ++i) {
                auto* s = engine::Sprite::create(files[i]);
                ASSERT_NE(s, nullptr) << files[i];
                const int cell = static_cast<int>(i - first);
                const float x = (cell % (kWidth / kCell) + 0.5f) * kCell,
                            y = (cell / (kWidth / kCell) + 0.5f) * kCell;
                const engine::Size size = s->getContentSize();
                const float fit = std::min(1.0f, (kCell - 8) / std::max(size.width, size.height));
                s->setPosition(between ? x + 0.37f : x, between ? y + 0.61f : y);
                s->setScale(fit);
                m_scene->addChild(s);
            }
            std::vector<unsigned char> whole, tight;
            own.setTightShapes(false);
            ASSERT_TRUE(own.paint({m_scene}, kWidth, kHeight, design(), whole));
            own.setTightShapes(true);
            ASSERT_TRUE(own.paint({m_scene}, kWidth, kHeight, design(), tight));
            int worst = 0;
            size_t at = 0;
            for (size_t i = 0; i < whole.size(); ++i)
                if (std::abs(whole[i] - tight[i]) > worst) worst = std::abs(whole[i] - tight[i]), at = i / 4;
            const size_t cell = (at / kWidth / kCell) * (kWidth / kCell) + at % kWidth / kCell;
            // Between pixels, a band's triangles may round their interpolation otherwise than the
            // quad's, by a unit in a few pixels.
            EXPECT_LE(worst, between ? 1 : 0)
                << (between ? "between pixels " : "") << files[first + cell] << " at pixel " << at % kWidth
                << ", " << at / kWidth << " from the top";
        }
    m_scene->removeAllChildren();
    own.deleteGLObjects();
    engine::TextureCache::getInstance().removeAllTextures();
}

TEST_F(RendererTest, MagnifiedPicturesShowNoNeighbourFromTheirPage) {
    // Pictures next to each other on a page, each blown up: linear filtering at their edges
    // must find only their own colour.
    const char* files[] = {"blue.png", "red.png", "blue.png", "halves.png"};
    for (const char* f : files)
        add(f, 10, 10)->setScale(0.1f);
    auto* red = add("red.png", 100, 75);
    red->setScale(7.0f); // 140 x 140, from (30, 5) to (170, 145)
    auto px = shot();
    for (auto [x, y] : {std::pair{31, 75}, {168, 75}, {100, 6}, {100, 144}, {31, 6}, {168, 144}})
        EXPECT_TRUE(near(at(px, x, y), kRed, 2)) << "at " << x << "," << y << " got " << at(px, x, y);
}

TEST_F(RendererTest, PicturesDroppedAfterASceneChangeFreeTheirPlaces) {
    // Pictures come and go over many scene changes; each comes back in a freed place or a new
    // page and still shows its own pixels.
    auto& cache = engine::TextureCache::getInstance();
    const char* files[] = {"red.png", "blue.png", "halves.png", "top.png"};
    const Rgba want[] = {kRed, kBlue, kGreen, kWhite};
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        m_scene->removeAllChildren();
        int i = round % 4, j = (round + 1) % 4;
        add(files[i], 50, 75);
        add(files[j], 150, 75);
        auto px = shot();
        EXPECT_TRUE(near(at(px, 45, 80), want[i])) << at(px, 45, 80);
        EXPECT_TRUE(near(at(px, 145, 80), want[j])) << at(px, 145, 80);
        m_scene->removeAllChildren();
        cache.removeUnusedTextures(m_scene);
        for (int f = 0; f < 120; ++f) // long enough for the renderer to collect what it alone holds
            shot(4, 4);
        m_shotW = kW;
    }
}

TEST_F(RendererTest, AnExtraReferenceDoesNotKeepAGpuCopy) {
    // A picture the scene no longer shows loses its GPU copy at the next collection whoever
    // else holds a reference; the one still shown keeps its copy.
    auto& cache = engine::TextureCache::getInstance();
    engine::Texture2D* kept = add("red.png", 50, 75)->getTexture();
    engine::Sprite* leaving = add("blue.png", 150, 75);
    shot();
    engine::RefPtr<engine::Texture2D> extra(leaving->getTexture());
    ASSERT_TRUE(cache.stateOf(extra.get()).uploaded);
    m_scene->removeChild(leaving);
    cache.removeUnusedTextures(m_scene);
    for (int f = 0; f < 120; ++f)
        shot(4, 4);
    m_shotW = kW;
    EXPECT_FALSE(cache.stateOf(extra.get()).uploaded);
    EXPECT_TRUE(cache.stateOf(kept).uploaded);
    auto px = shot();
    EXPECT_TRUE(near(at(px, 45, 80), kRed)) << at(px, 45, 80);
}

TEST_F(RendererTest, PagesGrowWithWhatTheyHold) {
    // A small picture opens a page of a few rows; a tall one makes it grow, and what the page
    // held before still shows. (A renderer of its own, so that no other test's pages count.)
    engine::TextureCache::getInstance().removeAllTextures();
    render::Renderer own;
    add("halves.png", 50, 75);
    std::vector<unsigned char> px;
    ASSERT_TRUE(own.paint({m_scene}, kW, kH, design(), px));
    render::TextureMemory small = own.textureMemory();
    EXPECT_EQ(small.pages, 1);
    EXPECT_EQ(small.pageBytes, 2048L * 256 * 4);
    add("tall.png", 150, 75)->setScale(0.2f); // 6 x 120, blue above red
    ASSERT_TRUE(own.paint({m_scene}, kW, kH, design(), px));
    render::TextureMemory grown = own.textureMemory();
    EXPECT_EQ(grown.pages, 1);
    EXPECT_EQ(grown.pageBytes, 2048L * 768 * 4); // 256 rows at a time, enough for 602
    EXPECT_TRUE(near(at(px, 40, 75), kGreen)) << at(px, 40, 75);
    EXPECT_TRUE(near(at(px, 60, 75), kYellow)) << at(px, 60, 75);
    EXPECT_TRUE(near(at(px, 150, 120), kBlue)) << at(px, 150, 120);
    EXPECT_TRUE(near(at(px, 150, 30), kRed)) << at(px, 150, 30);
    m_scene->removeAllChildren();
    engine::TextureCache::getInstance().removeAllTextures();
}

TEST_F(RendererTest, AnOpaquePictureOfItsOwnIsHeldInSixteenBits) {
    struct {
        const char* file;
        long rgb565, rgba8888;
    } cases[] = {{"wide-opaque.png", 1100L * 8 * 2, 0}, {"wide-clear.png", 0, 1100L * 8 * 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        engine::TextureCache::getInstance().removeAllTextures();
        m_scene->removeAllChildren();
        render::Renderer own;
        add(c.file, 100, 75)->setScaleY(4.0f);
        std::vector<unsigned char> px;
        ASSERT_TRUE(own.paint({m_scene}, kW, kH, design(), px));
        render::TextureMemory m = own.textureMemory();
        EXPECT_EQ(m.pictures, 1);
        EXPECT_EQ(m.rgb565Bytes, c.rgb565);
        EXPECT_EQ(m.rgba8888Bytes, c.rgba8888);
        EXPECT_TRUE(near(at(px, 100, 75), Rgba{7, 100, 250, 255}, 4)) << at(px, 100, 75);
        m_scene->removeAllChildren();
        engine::TextureCache::getInstance().removeAllTextures();
    }
}

TEST_F(RendererTest, AScreenThatGoesFreesItsGpuCopiesAtTheChange) {
    // The pictures of the scene that left lose their GPU copies in the first frame of the
    // next one, not at the next collection; through a fade, as soon as the fade has hidden the
    // old scene for good (before the new one's pictures come in), not when it is over.
    struct {
        const char* name;
        bool fade;
    } cases[] = {{"replaced at once", false}, {"through a one-second fade, past its middle", true}};
    auto& cache = engine::TextureCache::getInstance();
    auto* director = engine::Director::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Scene* first = engine::Scene::create();
        auto* leaving = engine::Sprite::create("blue.png");
        first->addChild(leaving);
        engine::RefPtr<engine::Texture2D> leavingTexture(leaving->getTexture());
        if (director->getRunningScene())
            director->replaceScene(first), director->mainLoop(1.0f / 60);
        else
            director->runWithScene(first);
        std::vector<unsigned char> px;
        ASSERT_TRUE(renderer().paint({first}, 8, 8, design(), px));
        ASSERT_TRUE(cache.stateOf(leavingTexture.get()).uploaded);
        engine::Scene* next = engine::Scene::create();
        auto* red = engine::Sprite::create("red.png");
        red->setPosition(100, 75);
        next->addChild(red);
        director->replaceScene(c.fade ? engine::TransitionFade::create(1.0f, next) : next);
        if (c.fade) {
            // Before its middle the fade still shows the old scene: its pictures stay.
            for (int f = 0; f < 10; ++f)
                director->mainLoop(1.0f / 60);
            ASSERT_TRUE(renderer().paint({director->getRunningScene()}, kW, kH, design(), px));
            EXPECT_TRUE(cache.stateOf(leavingTexture.get()).uploaded);
        }
        for (int f = 0; f < (c.fade ? 30 : 1); ++f)
            director->mainLoop(1.0f / 60);
        ASSERT_EQ(director->getRunningScene() == next, !c.fade);
        ASSERT_TRUE(renderer().paint({next}, kW, kH, design(), px));
        EXPECT_FALSE(cache.stateOf(leavingTexture.get()).uploaded);
        EXPECT_TRUE(near(at(px, 100, 75), kRed)) << at(px, 100, 75);
    }
}

TEST_F(RendererTest, APageTheNextScreenUsesLittleOfIsMadeAgainAsTallAsItNeeds) {
    // The first screen fills a page with a tall picture beside a small one; the next shows the
    // small one alone. Its page is then as tall as the small picture needs, not as the first
    // screen's was, and still shows it.
    engine::TextureCache::getInstance().removeAllTextures();
    render::Renderer own;
    auto* director = engine::Director::getInstance();
    engine::Scene* first = engine::Scene::create();
    for (const char* f : {"tall.png", "halves.png"}) {
        auto* s = engine::Sprite::create(f);
        s->setPosition(100, 75);
        first->addChild(s);
    }
    director->runWithScene(first);
    std::vector<unsigned char> px;
    ASSERT_TRUE(own.paint({first}, kW, kH, design(), px));
    ASSERT_EQ(own.textureMemory().pageBytes, 2048L * 768 * 4);
    add("halves.png", 100, 75);
    director->replaceScene(m_scene);
    director->mainLoop(1.0f / 60);
    ASSERT_TRUE(own.paint({m_scene}, kW, kH, design(), px));
    EXPECT_EQ(own.textureMemory().pageBytes, 2048L * 256 * 4);
    EXPECT_TRUE(near(at(px, 90, 75), kGreen)) << at(px, 90, 75);
    EXPECT_TRUE(near(at(px, 110, 75), kYellow)) << at(px, 110, 75);
    m_scene->removeAllChildren();
    engine::TextureCache::getInstance().removeAllTextures();
}

TEST_F(RendererTest, BarProgressShowsOnlyItsPart) {
    auto* bar = engine::ProgressTimer::create(engine::Sprite::create("halves.png"));
    bar->setType(engine::ProgressTimer::Type::Bar);
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setPosition(100, 75);
    m_scene->addChild(bar);
    struct {
        float percent;
        Rgba left, right;
    } cases[] = {{0, kClear, kClear}, {50, kGreen, kClear}, {100, kGreen, kYellow}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        bar->setPercentage(c.percent);
        auto px = shot();
        EXPECT_TRUE(near(at(px, 90, 75), c.left)) << at(px, 90, 75);
        EXPECT_TRUE(near(at(px, 110, 75), c.right)) << at(px, 110, 75);
    }
}

TEST_F(RendererTest, LabelsDrawInEveryLanguage) {
    struct {
        const char* lang;
        const char* text;
    } cases[] = {
        {"en", "Add up to 10"},      {"fr", "Jusqu'à 10, ça!"}, {"de", "Zähle bis 15"},
        {"es", "¡Suma hasta 6!"},    {"ru", "Сложи до 10"},     {"ko", "10까지 더하기"},
        {"ja", "じゅうまで たそう"}, {"zh", "加到十"},          {"nl", "Tel op tot 15"},
        {"ar", "اجمع حتى ١٠"},       {"hi", "दस तक जोड़ें"},
    };
    auto& text = static_cast<render::SdlTextRenderer&>(*render::textRenderer());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        m_scene->removeAllChildren();
        auto* label = engine::Label::createWithSystemFont(c.text, "Arial Rounded Mt Bold", 24);
        label->setPosition(100, 75);
        m_scene->addChild(label);
        // The engine's size is the drawn size.
        auto img = text.rasterise(c.text, "Arial Rounded Mt Bold", 24);
        EXPECT_GT(img.width, 20);
        EXPECT_EQ(label->getContentSize().width, static_cast<float>(img.width));
        EXPECT_EQ(label->getContentSize().height, static_cast<float>(img.height));
        auto px = shot();
        int lit = 0;
        for (size_t i = 3; i < px.size(); i += 4)
            lit += px[i] > 128;
        EXPECT_GT(lit, 40);
    }
    // A font the system lacks still resolves to a real font file.
    EXPECT_FALSE(text.primaryFontFile("Arial Rounded Mt Bold").empty());
    // Arabic is joined: the shaped word is narrower than its letters set apart.
    auto joined = text.rasterise("سلام", "Arial", 24);
    auto apart = text.rasterise("س ل ا م", "Arial", 24);
    EXPECT_LT(joined.width, apart.width);
}

TEST_F(RendererTest, MeasuredSizeIsTheDrawnSize) {
    // Mixed scripts, right to left with numbers and Latin inside, several lines and empty ones:
    // measuring lays the text out as drawing does, without drawing it.
    const char* cases[] = {
        "Zumbalo 10 سلام", "اجمع 3 + 4 = ٧ OK",   "じゅう 10 ten", "दस तक, ten",         "Сложи\nдо 10",
        "a\n\nb",          "加到十 (ABC) 한국어", "  spaced  ",    "bad \xff\xfe bytes",
    };
    auto& text = *render::textRenderer();
    for (const char* c : cases) {
        for (float size : {13.0f, 35.0f}) {
            SCOPED_TRACE(std::string(c) + " @" + std::to_string(size));
            engine::Size measured = text.measure(c, "Arial Rounded Mt Bold", size);
            auto img = text.rasterise(c, "Arial Rounded Mt Bold", size);
            EXPECT_GT(img.width, 0);
            EXPECT_EQ(measured.width, static_cast<float>(img.width));
            EXPECT_EQ(measured.height, static_cast<float>(img.height));
            // Something is drawn right up to both ends: no part of a run lies outside its box.
            int firstLit = img.width, lastLit = -1;
            for (int y = 0; y < img.height; ++y)
                for (int x = 0; x < img.width; ++x)
                    if (img.rgba[(static_cast<size_t>(y) * img.width + x) * 4 + 3] > 0)
                        firstLit = std::min(firstLit, x), lastLit = std::max(lastLit, x);
            EXPECT_LT(firstLit, img.width / 4);
            EXPECT_GT(lastLit, img.width * 3 / 4);
        }
    }
    EXPECT_EQ(text.measure("", "Arial", 20).width, 0.0f);
    EXPECT_EQ(text.rasterise("", "Arial", 20).width, 0);
}

TEST_F(RendererTest, AFaceUsedAtOneSizeAfterAnotherDrawsAsIfOpenedAtIt) {
    // Each face keeps one font and sizes it as asked: a label drawn after labels of other sizes
    // looks exactly as it does from a text service that never drew another size.
    auto& text = *render::textRenderer();
    const char* line = "Zumbalo 10 سلام 直";
    for (float size : {24.0f, 13.0f, 35.0f, 24.0f, 13.0f}) {
        SCOPED_TRACE(size);
        render::SdlTextRenderer fresh;
        const render::TextImage expected = fresh.rasterise(line, "Arial Rounded Mt Bold", size);
        const render::TextImage got = text.rasterise(line, "Arial Rounded Mt Bold", size);
        ASSERT_GT(expected.width, 0);
        EXPECT_EQ(got.width, expected.width);
        EXPECT_EQ(got.height, expected.height);
        EXPECT_TRUE(got.rgba == expected.rgba);
    }
}

TEST_F(RendererTest, SharePictureIsSavedFromARenderTexture) {
    m_scene->addChild(engine::LayerColor::create({0, 0, 255}, 255));
    add("red.png", 100, 75);
    auto* rt = engine::RenderTexture::create(kW, kH);
    rt->begin();
    rt->visitNode(m_scene);
    rt->end();
    ASSERT_TRUE(rt->saveToFile("Image_Save.png"));
    std::ifstream in(s_dir + "/out/Image_Save.png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    ASSERT_TRUE(engine::TextureCache::decodePng(bytes, "Image_Save.png", w, h, px));
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);
    EXPECT_TRUE(near(at(px, 100, 75), kRed));
    EXPECT_TRUE(near(at(px, 10, 10), kBlue));
}

TEST_F(RendererTest, RecreatedContextDrawsTheSamePixels) {
    m_scene->addChild(engine::LayerColor::create({30, 60, 90}, 255));
    add("halves.png", 60, 60)->setRotation(30);
    add("top.png", 140, 90)->setScale(2);
    m_scene->addChild(engine::Label::createWithSystemFont("Zumbalo", "Arial", 20));
    auto before = shot();

    auto* director = engine::Director::getInstance();
    director->setRenderer(&renderer());
    {
        // A second context: every GL name of the first is meaningless in it.
        auto other = render::EglContext::create();
        ASSERT_TRUE(other);
        director->reloadGLState();
        EXPECT_EQ(shot(), before);
    }
    // Back to the first context, as the painter had it.
    render::installOffscreenPainter();
    director->reloadGLState();
    EXPECT_EQ(shot(), before);
    // The same context kept alive: what the renderer holds in it is deleted, then made again.
    renderer().deleteGLObjects();
    director->reloadGLState();
    EXPECT_EQ(shot(), before);
    director->setRenderer(nullptr);
}

} // namespace

TEST(CjkFaces, ALineTakesTheFaceOfItsLanguage) {
    struct Case {
        const char* text;
        render::CjkFace face;
    } cases[] = {
        {"家长专区", render::CjkFace::Chinese},
        {"10以内的加法", render::CjkFace::Chinese},
        {"10までのたしざん", render::CjkFace::Japanese},
        {"この数字を順番にタップしてください", render::CjkFace::Japanese},
        {"어른용", render::CjkFace::Korean},
        {"漢字 한국어", render::CjkFace::Korean},
        {"Add up to 10", render::CjkFace::None},
        {"", render::CjkFace::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(render::cjkFaceOf(c.text), c.face) << c.text;
}

TEST_F(RendererTest, ChineseJapaneseAndKoreanDrawTheSameCharacterInTheirOwnShapes) {
    // "直" has a shape of its own in the CJK font's Chinese face, unlike its Japanese and Korean
    // ones; alone it is Chinese, with kana Japanese, with Hangul Korean. Its own square is the
    // first em of each line.
    auto& text = *render::textRenderer();
    const float size = 48;
    auto glyph = [&](const char* line) {
        render::TextImage alone = text.rasterise("直", "Arial Rounded Mt Bold", size);
        render::TextImage img = text.rasterise(line, "Arial Rounded Mt Bold", size);
        std::vector<unsigned char> alpha;
        for (int y = 0; y < std::min(alone.height, img.height); ++y)
            for (int x = 0; x < alone.width; ++x)
                alpha.push_back(img.rgba[(static_cast<size_t>(y) * img.width + x) * 4 + 3]);
        return alpha;
    };
    const auto chinese = glyph("直"), japanese = glyph("直の"), korean = glyph("直한");
    ASSERT_FALSE(chinese.empty());
    EXPECT_NE(chinese, japanese);
    EXPECT_NE(chinese, korean);
    EXPECT_EQ(japanese, glyph("直のの")) << "the same face whatever else the line holds";
}
