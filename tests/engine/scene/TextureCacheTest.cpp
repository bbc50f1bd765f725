// SPDX-License-Identifier: Apache-2.0
// The texture cache keeps what the running scene shows and decides that from the scene, not
// from how many references a texture has; pictures decode band by band in every PNG layout.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>
#include <png.h>
#include <zlib.h>

#include "engine/StageTestSupport.h"
#include "engine/base/Log.h"
#include "engine/base/FileUtils.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/transitions/TransitionScene.h"

namespace {

using engine::RefPtr;
using engine::Texture2D;
using engine::TextureCache;

// Gives each test a temporary asset root with three small pictures and an empty texture cache, on
// top of the stage that StageTest builds. The asset root and the cache are singletons that outlive
// a test, so SetUp and TearDown have to mirror each other, or one test's files and textures would
// show up in the next.
class TextureCacheTest : public zbtest::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        // The process id keeps test processes running at the same time out of each other's
        // directory. Tests within one process reuse the name, which works because TearDown deletes
        // the directory.
        m_dir =
            (std::filesystem::temp_directory_path() / ("zb-texcache-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(m_dir);
        std::vector<unsigned char> px(4 * 4 * 4, 200);
        for (const char* name : {"a.png", "b.png", "c.png"})
            ASSERT_TRUE(engine::RenderTexture::writePng(m_dir + "/" + name, 4, 4, px));
        // Read before the root is replaced, since TearDown restores it from this copy.
        m_oldRoot = engine::FileUtils::getInstance().getAssetRoot();
        engine::FileUtils::getInstance().setAssetRoot(m_dir);
        // `cached` goes by file name alone, so an entry left from before would be taken for one of
        // this test's pictures.
        TextureCache::getInstance().removeAllTextures();
    }
    void TearDown() override {
        // Undoes SetUp in reverse order: cache, asset root, directory, and the stage last.
        TextureCache::getInstance().removeAllTextures();
        engine::FileUtils::getInstance().setAssetRoot(m_oldRoot);
        std::filesystem::remove_all(m_dir);
        StageTest::TearDown();
    }
    // Searches the textures the cache lists and returns the cached flag of the first one with this
    // file name; a file that is not listed counts as not cached. It does not ask through addImage,
    // because that would put the picture into the cache and change the answer.
    static bool cached(const char* file) {
        auto& cache = TextureCache::getInstance();
        for (Texture2D* t : cache.all())
            if (t->getFileName() == file) return cache.stateOf(t).cached;
        return false;
    }

    std::string m_dir, m_oldRoot;
};

TEST_F(TextureCacheTest, AnExtraReferenceDoesNotChangeWhatIsCached) {
    // "a.png" is shown by the scene, "b.png" by a sprite that is not on it, "c.png" by nothing.
    // Whoever else holds a reference, the scene alone decides what stays.
    enum Hold { None, Copy, Moved };
    // `file` is the picture the extra reference is taken on. With None it is not used.
    struct {
        const char* name;
        Hold hold;
        const char* file;
    } cases[] = {
        {"no one else", None, "a.png"},
        {"a copy of the shown one", Copy, "a.png"},
        {"a copy of the off-stage one", Copy, "b.png"},
        {"a moved one of the unused one", Moved, "c.png"},
        {"a copy of the unused one", Copy, "c.png"},
    };
    auto& cache = TextureCache::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one scene, so the sprite of the case before has to go first.
        scene->removeAllChildren();
        scene->addChild(engine::Sprite::create("a.png"));
        // The RefPtr keeps this sprite alive without a parent, so its texture can still be asked
        // about after the cache has let it go.
        RefPtr<engine::Sprite> offStage(engine::Sprite::create("b.png"));
        cache.addImage("c.png");
        RefPtr<Texture2D> extra;
        if (c.hold == Copy) extra = cache.addImage(c.file);
        if (c.hold == Moved) {
            // `first` ends with this block, before the cache is cleaned, so from then on `extra`
            // alone carries the reference.
            RefPtr<Texture2D> first(cache.addImage(c.file));
            extra = std::move(first);
        }
        cache.removeUnusedTextures(scene);
        EXPECT_TRUE(cached("a.png"));
        EXPECT_FALSE(cached("b.png"));
        EXPECT_FALSE(cached("c.png"));
        // Asked through the sprite's texture because its file is no longer cached; stateOf still
        // has an answer for it.
        EXPECT_FALSE(cache.stateOf(offStage->getTexture()).inUse);
    }
}

TEST_F(TextureCacheTest, WhatTheSceneShowsIsInUseHiddenOrInATransition) {
    auto& cache = TextureCache::getInstance();
    // The outgoing scene shows "a.png" under a hidden parent; the incoming one "b.png".
    auto* parent = engine::Node::create();
    // Hidden, not removed: the picture must count as in use because its sprite is in the scene,
    // whether or not it is drawn.
    parent->setVisible(false);
    auto* hidden = engine::Sprite::create("a.png");
    parent->addChild(hidden);
    scene->addChild(parent);
    engine::Scene* next = engine::Scene::create();
    auto* incoming = engine::Sprite::create("b.png");
    next->addChild(incoming);
    // Held here: the cache lets it go at the scene change, and the checks below still read it.
    RefPtr<Texture2D> unused(cache.addImage("c.png"));
    auto* fade = engine::TransitionFade::create(1.0f, next);
    director->replaceScene(fade);
    // The frame counts in this test go together: 2 must fall in the first half of the one-second
    // fade, 42 in its second half and 92 after its end. A change of the fade's length means
    // choosing them again.
    frames(2);
    ASSERT_EQ(director->getRunningScene(), fade);
    // The running scene is the fade itself, so both pictures have to be found through it, one by
    // way of each scene it joins.
    cache.lookAt({director->getRunningScene()});
    EXPECT_TRUE(cache.stateOf(hidden->getTexture()).inUse);
    EXPECT_TRUE(cache.stateOf(incoming->getTexture()).inUse);
    EXPECT_FALSE(cache.stateOf(unused.get()).inUse);
    // Past its middle the fade has hidden the outgoing scene for good: its pictures are no
    // longer in use. Once it is over only the incoming scene counts, and the cache lets the
    // rest go.
    frames(40);
    ASSERT_EQ(director->getRunningScene(), fade);
    cache.lookAt({director->getRunningScene()});
    EXPECT_FALSE(cache.stateOf(hidden->getTexture()).inUse);
    EXPECT_TRUE(cache.stateOf(incoming->getTexture()).inUse);
    frames(50);
    ASSERT_EQ(director->getRunningScene(), next);
    // Neither lookAt nor removeUnusedTextures is called before these checks, so they show what the
    // scene change did by itself. "c.png" is gone from the cache even though `unused` still holds
    // its texture.
    EXPECT_TRUE(cached("b.png"));
    EXPECT_FALSE(cached("a.png"));
    EXPECT_FALSE(cached("c.png"));
}

// --- decoding band by band ---------------------------------------------------------------

struct Pixel {
    int r, g, b, a; // straight alpha, as the file means it
};

/// A PNG of one layout: colour type, bit depth, Adam7 or not, and the samples of pixel (x, y)
/// as the file stores them; `pixel` is what they mean.
struct Layout {
    const char* name;
    // `colorType` is the number the PNG header uses: 0 grey, 2 colour, 3 palette, 4 grey with
    // alpha, 6 colour with alpha.
    int colorType, depth;
    bool interlaced;
    // Returns one value per channel in file order: four for rgba, a single index for a palette
    // picture.
    std::function<std::vector<int>(int x, int y)> samples;
    std::function<Pixel(int x, int y)> pixel;
    std::string extra; // chunks before IDAT (PLTE, tRNS)
};

// Frames data as a PNG chunk: length, four-letter type, data, checksum. The length counts the data
// alone, while the checksum covers the type as well, which is why the two are taken from different
// strings.
std::string pngChunk(const char* type, const std::string& data) {
    // Most significant byte first, as PNG stores its integers: 0x01020304 becomes the bytes 1, 2,
    // 3, 4.
    auto be32 = [](uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    std::string body = std::string(type, 4) + data;
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    return be32(static_cast<uint32_t>(data.size())) + body + be32(static_cast<uint32_t>(crc));
}

// Builds a PNG by hand: the rows of each pass are packed, joined, compressed into a single IDAT
// and wrapped in the other chunks. Width and height go into the header as one byte each, so both
// must stay below 256.
std::string encodePng(const Layout& l, int w, int h) {
    // One filter-0 row of the pixels at xs on row y, packed at the layout's depth.
    auto row = [&](const std::vector<int>& xs, int y) {
        std::string out(1, '\0');
        int bits = 0, acc = 0;
        for (int x : xs)
            for (int v : l.samples(x, y)) {
                if (l.depth >= 8) {
                    // High byte first for 16-bit samples; at depth 8 the loop runs once with a
                    // shift of 0.
                    for (int b = l.depth - 8; b >= 0; b -= 8)
                        out += static_cast<char>(v >> b);
                    continue;
                }
                // Fills a byte from its high bits down: at depth 2 the samples 0, 1, 2, 3 make
                // 00011011, which is 27. Depths of 1, 2 and 4 divide 8, so the count meets 8
                // exactly.
                acc = acc << l.depth | v, bits += l.depth;
                if (bits == 8) out += static_cast<char>(acc), bits = acc = 0;
            }
        // A row ends on a whole byte. Five 2-bit samples fill one byte and leave 2 bits, which are
        // shifted left by 6 to the top of a second one.
        if (bits) out += static_cast<char>(acc << (8 - bits));
        return out;
    };
    std::string raw;
    // Adam7's seven passes (first column, first row, column step, row step), or one pass.
    const std::vector<std::vector<int>> adam7 = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                                 {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    for (const auto& p : l.interlaced ? adam7 : std::vector<std::vector<int>>{{0, 0, 1, 1}}) {
        std::vector<int> xs;
        for (int x = p[0]; x < w; x += p[2])
            xs.push_back(x);
        // A pass that no column falls into must not add even its filter bytes. At the width of 5
        // used below each pass has a column; the second, which starts at x = 4, has just that one.
        for (int y = p[1]; y < h && !xs.empty(); y += p[3])
            raw += row(xs, y);
    }
    // compressBound gives the worst case, and compress then overwrites `size` with the length it
    // really used, so the buffer is trimmed to it afterwards.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
             static_cast<uLong>(raw.size()));
    packed.resize(size);
    std::string ihdr =
        pngChunk("IHDR", std::string{0, 0, 0, static_cast<char>(w), 0, 0, 0, static_cast<char>(h),
                                     static_cast<char>(l.depth), static_cast<char>(l.colorType), 0, 0,
                                     static_cast<char>(l.interlaced)});
    // The signature has no zero byte, so it can be joined as a C string. The header is full of
    // zeros and is built from a braced list instead, which keeps them.
    return "\x89PNG\r\n\x1a\n" + ihdr + l.extra + pngChunk("IDAT", packed) + pngChunk("IEND", "");
}

TEST_F(TextureCacheTest, PicturesDecodeBandByBandInEveryLayout) {
    // Every band comes in order, each row once, as premultiplied RGBA whatever the layout.
    constexpr int kW = 5, kH = 7, kBand = 3;
    std::string palette, alphas;
    for (int i = 0; i < 16; ++i) {
        // Blue outgrows a byte from entry 7 on: 7 * 40 = 280 is stored as 24. The palette layout's
        // `pixel` wraps it the same way with % 256.
        palette += {static_cast<char>(i * 16), static_cast<char>(255 - i * 16), static_cast<char>(i * 40)};
        alphas += static_cast<char>(i * 17);
    }
    auto alphaAt = [](int x, int y) { return (x * 60 + y * 37) % 256; }; // 0 and 255 among them
    const std::vector<Layout> layouts = {
        {"rgba", 6, 8, false,
         [&](int x, int y) {
             return std::vector<int>{x * 50, y * 30, 7, alphaAt(x, y)};
         },
         [&](int x, int y) {
             return Pixel{x * 50, y * 30, 7, alphaAt(x, y)};
         }},
        {"rgba, interlaced", 6, 8, true,
         [&](int x, int y) {
             return std::vector<int>{x * 50, y * 30, 7, alphaAt(x, y)};
         },
         [&](int x, int y) {
             return Pixel{x * 50, y * 30, 7, alphaAt(x, y)};
         }},
        {"rgb", 2, 8, false,
         [](int x, int y) {
             return std::vector<int>{x * 50, y * 30, 200};
         },
         [](int x, int y) {
             return Pixel{x * 50, y * 30, 200, 255};
         }},
        {"grey", 0, 8, false, [](int x, int y) { return std::vector<int>{x * 40 + y}; },
         [](int x, int y) {
             return Pixel{x * 40 + y, x * 40 + y, x * 40 + y, 255};
         }},
        {"grey in 2 bits", 0, 2, false, [](int x, int y) { return std::vector<int>{(x + y) % 4}; },
         [](int x, int y) {
             // Two bits hold 0 to 3, and a factor of 85 spreads that over a byte: 3 * 85 = 255.
             return Pixel{(x + y) % 4 * 85, (x + y) % 4 * 85, (x + y) % 4 * 85, 255};
         }},
        {"grey and alpha", 4, 8, false,
         [&](int x, int y) {
             return std::vector<int>{x * 40, alphaAt(x, y)};
         },
         [&](int x, int y) {
             return Pixel{x * 40, x * 40, x * 40, alphaAt(x, y)};
         }},
        {"palette in 4 bits with clear entries", 3, 4, false,
         [](int x, int y) { return std::vector<int>{(x + 2 * y) % 16}; },
         [](int x, int y) {
             // The index picks colour and alpha together. At (3, 6) it is 15, which gives 240, 15,
             // 600 % 256 = 88 and an alpha of 255.
             int i = (x + 2 * y) % 16;
             return Pixel{i * 16, 255 - i * 16, i * 40 % 256, i * 17};
         },
         pngChunk("PLTE", palette) + pngChunk("tRNS", alphas)},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.name);
        { std::ofstream(m_dir + "/layout.png", std::ios::binary) << encodePng(l, kW, kH); }
        // Each layout is written to the same file name, so the texture of the layout before must
        // leave the cache or it could answer for this one.
        TextureCache::getInstance().removeAllTextures();
        Texture2D* t = TextureCache::getInstance().addImage("layout.png");
        ASSERT_EQ(t->getPixelsWide(), kW);
        std::vector<unsigned char> got;
        std::vector<int> starts;
        // Bands are appended as they arrive, so a missing or repeated row shows in the total size
        // and a misplaced one in the pixel comparison. The bytes are copied during the call, so
        // nothing here needs the pointer afterwards.
        ASSERT_TRUE(t->readRows(kBand, [&](int y, int rows, const unsigned char* rgba) {
            starts.push_back(y);
            got.insert(got.end(), rgba, rgba + static_cast<size_t>(rows) * kW * 4);
        }));
        // An interlaced file is whole only after its last pass: one band.
        const std::vector<int> bands = l.interlaced ? std::vector<int>{0} : std::vector<int>{0, 3, 6};
        EXPECT_EQ(starts, bands);
        // An ASSERT, because the loop below indexes `got` up to exactly this size.
        ASSERT_EQ(got.size(), static_cast<size_t>(kW) * kH * 4);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                Pixel p = l.pixel(x, y);
                // Adding 127 rounds to the nearest value instead of down. In the rgba layout pixel
                // (1, 0) has red 50 and alpha 60: 3000 / 255 is 11.76, and (3000 + 127) / 255
                // gives 12.
                auto pre = [&](int c) { return (c * p.a + 127) / 255; };
                const unsigned char* q = &got[(static_cast<size_t>(y) * kW + x) * 4];
                EXPECT_EQ((std::vector<int>{q[0], q[1], q[2], q[3]}),
                          (std::vector<int>{pre(p.r), pre(p.g), pre(p.b), p.a}))
                    << "at " << x << "," << y;
            }
    }
}

/// A PNG written by libpng: `samples(x, y)` gives pixel (x, y)'s samples at the file's depth;
/// `gamma` is the gAMA chunk's value (0: none).
std::string writeWithLibpng(int w, int h, int colorType, int depth, bool interlaced, double gamma,
                            const std::function<std::vector<int>(int x, int y)>& samples) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng hands over its output piece by piece. The callback is a plain function pointer and
    // cannot capture, so the address of `out` travels as the io pointer.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data), n);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), depth, colorType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Has to come before png_write_info, which writes the chunks that stand ahead of the image
    // data.
    if (gamma > 0) png_set_gAMA(png, info, gamma);
    png_write_info(png, info);
    // Any depth other than 16 is written as one byte per sample, with no packing, so this helper
    // suits depths 8 and 16 only.
    const size_t bytesPerSample = depth == 16 ? 2 : 1;
    std::vector<std::vector<unsigned char>> rows(static_cast<size_t>(h));
    std::vector<png_bytep> pointers;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            for (int v : samples(x, y)) {
                if (bytesPerSample == 2)
                    rows[static_cast<size_t>(y)].push_back(static_cast<unsigned char>(v >> 8));
                rows[static_cast<size_t>(y)].push_back(static_cast<unsigned char>(v));
            }
        // Taken once the row is complete, since push_back may move its buffer while it grows.
        pointers.push_back(rows[static_cast<size_t>(y)].data());
    }
    // For an interlaced picture png_write_image makes the seven passes itself, so it is given
    // whole rows either way.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

/// What libpng's simplified reader makes of `bytes` (8-bit sRGB RGBA, straight alpha),
/// premultiplied as the game's pictures are.
std::vector<unsigned char> simplifiedRead(const std::string& bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // A failed read gives an empty vector, which the caller's size check turns into a test
    // failure.
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
    // Set after the header is read, because that step fills in the file's own format. The buffer
    // size below is worked out from this one.
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return {};
    // Alpha is left as it is, so the three colours of a pixel are all scaled by the same value,
    // with the rounding used for the other layouts.
    for (size_t i = 0; i < rgba.size(); i += 4)
        for (size_t k = 0; k < 3; ++k)
            rgba[i + k] = static_cast<unsigned char>((rgba[i + k] * rgba[i + 3] + 127) / 255);
    return rgba;
}

TEST_F(TextureCacheTest, SixteenBitPicturesDecodeAsLibpngsSimplifiedReaderReadsThem) {
    // 32 x 32, as the reference suite's images: samples over the whole 16-bit range, alpha 0
    // and 65535 among them.
    constexpr int kSide = 32;
    // Wraps at 65536, so neighbouring samples jump across the range: channel 0 at (31, 31) is
    // 65441 + 30287 = 95728, stored as 30192.
    auto value = [](int x, int y, int k) { return (x * 2111 + y * 977 + k * 20011) % 65536; };
    struct Kind {
        const char* name;
        int colorType;
        int channels;
    } kinds[] = {{"grey", PNG_COLOR_TYPE_GRAY, 1},
                 {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 2},
                 {"colour", PNG_COLOR_TYPE_RGB, 3},
                 {"colour and alpha", PNG_COLOR_TYPE_RGB_ALPHA, 4}};
    for (const Kind& kind : kinds)
        for (bool interlaced : {false, true})
            for (double gamma : {0.0, 1 / 2.2}) {
                SCOPED_TRACE(std::string(kind.name) + (interlaced ? ", interlaced" : "") +
                             (gamma > 0 ? ", gAMA 1/2.2" : ", no gAMA"));
                const std::string bytes =
                    writeWithLibpng(kSide, kSide, kind.colorType, 16, interlaced, gamma, [&](int x, int y) {
                        std::vector<int> v;
                        for (int k = 0; k < kind.channels; ++k)
                            v.push_back(value(x, y, k));
                        // Two and four channels are the kinds with alpha, and alpha comes last. It
                        // is forced to 0 where x + y divides by 5 and to 65535 one diagonal
                        // further: (2, 3) is clear, (3, 3) opaque, (3, 4) keeps its value.
                        if (kind.channels % 2 == 0)
                            v.back() = (x + y) % 5 == 0 ? 0 : (x + y) % 5 == 1 ? 65535 : v.back();
                        return v;
                    });
                const std::vector<unsigned char> expected = simplifiedRead(bytes);
                ASSERT_EQ(expected.size(), static_cast<size_t>(kSide) * kSide * 4);
                int w = 0, h = 0;
                std::vector<unsigned char> got;
                ASSERT_TRUE(TextureCache::decodePng(bytes, "sixteen.png", w, h, got));
                ASSERT_EQ(got.size(), expected.size());
                // Differences are gathered over the whole picture, so a mismatch gives one message
                // with its extent, not up to 4096 separate ones.
                int differing = 0, worst = 0;
                for (size_t i = 0; i < got.size(); ++i) {
                    int d = std::abs(got[i] - expected[i]);
                    differing += d > 0;
                    worst = std::max(worst, d);
                }
                EXPECT_EQ(differing, 0) << "channels differ by up to " << worst;
            }
}

TEST_F(TextureCacheTest, APictureLargerThanTheCapIsRefusedFromItsHeader) {
    std::vector<std::string> lines;
    // Collects the text of "log" events only. The sink refers to the local `lines`, so it is
    // usable only while this test runs.
    engine::trace::setSink([&](std::string_view ev, const nlohmann::json& f) {
        if (ev == "log") lines.push_back(f.value("text", ""));
    });
    // The refused ones have rows that are not even compressed data: they are never decoded.
    auto headerOnly = [](uint32_t w, uint32_t h) {
        auto be32 = [](uint32_t v) {
            return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                               static_cast<char>(v >> 8), static_cast<char>(v)};
        };
        // Header and checksums are well formed, so the size is what stands out before the rows are
        // reached.
        return "\x89PNG\r\n\x1a\n" + pngChunk("IHDR", be32(w) + be32(h) + std::string{8, 6, 0, 0, 0}) +
               pngChunk("IDAT", "not compressed rows") + pngChunk("IEND", "");
    };
    auto real = [](int w, int h) {
        return writeWithLibpng(w, h, PNG_COLOR_TYPE_GRAY, 8, false, 0,
                               [](int x, int) { return std::vector<int>{x % 256}; });
    };
    // Each side is tried alone at the limit and one past it, which fixes 4096 as the largest size
    // still accepted.
    struct {
        const char* name;
        std::string bytes;
        int w, h; // 0 x 0: refused
    } cases[] = {
        {"4096 wide", real(4096, 1), 4096, 1},
        {"4096 high", real(1, 4096), 1, 4096},
        {"4097 wide", headerOnly(4097, 1), 0, 0},
        {"4097 high", headerOnly(1, 4097), 0, 0},
        {"16384 x 16384", headerOnly(16384, 16384), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        { std::ofstream(m_dir + "/large.png", std::ios::binary) << c.bytes; }
        TextureCache::getInstance().removeAllTextures();
        lines.clear();
        Texture2D* t = TextureCache::getInstance().addImage("large.png");
        // A refused picture still yields a texture to call, one of size 0 x 0.
        EXPECT_EQ(t->getPixelsWide(), c.w);
        EXPECT_EQ(t->getPixelsHigh(), c.h);
        int w = 0, h = 0;
        std::vector<unsigned char> rgba;
        EXPECT_EQ(TextureCache::decodePng(c.bytes, "large.png", w, h, rgba), c.w > 0);
        if (c.w > 0) {
            EXPECT_TRUE(lines.empty());
            EXPECT_EQ(rgba.size(), static_cast<size_t>(c.w) * c.h * 4);
            continue;
        }
        // Once when the cache reads the header, once when the bytes are handed to the decoder.
        ASSERT_EQ(lines.size(), 2u);
        for (const std::string& line : lines)
            EXPECT_NE(line.find("picture 'large.png' is "), std::string::npos) << line;
        EXPECT_NE(lines[0].find("larger than 4096 pixels on a side"), std::string::npos) << lines[0];
        EXPECT_EQ(lines[0], lines[1]);
    }
    engine::trace::setSink({});
}

TEST_F(TextureCacheTest, APictureThatCannotBeReadIsLoggedByName) {
    std::vector<std::string> lines;
    engine::trace::setSink([&](std::string_view ev, const nlohmann::json& f) {
        if (ev == "log") lines.push_back(f.value("text", ""));
    });
    std::vector<unsigned char> px(8 * 8 * 4, 90);
    ASSERT_TRUE(engine::RenderTexture::writePng(m_dir + "/whole.png", 8, 8, px));
    std::string bytes;
    {
        std::ifstream in(m_dir + "/whole.png", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Each change leaves a file that disagrees with what the cache noted. The PNG signature and
    // header chunk take 33 bytes, so the file cut to 60 still announces its size and fails in what
    // follows.
    struct {
        const char* name;
        std::function<void()> change; // done to the file after the cache read its size
        const char* logged;
    } cases[] = {
        {"cut short", [&] { std::ofstream(m_dir + "/whole.png", std::ios::binary) << bytes.substr(0, 60); },
         "malformed picture 'whole.png'"},
        {"written again at another size",
         [&] {
             std::vector<unsigned char> small(4 * 4 * 4, 90);
             ASSERT_TRUE(engine::RenderTexture::writePng(m_dir + "/whole.png", 4, 4, small));
         },
         "'whole.png' is 4x4, not the 8x8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before spoilt the file, so the whole one is put back, and the emptied cache
        // then has to read its size afresh.
        std::ofstream(m_dir + "/whole.png", std::ios::binary) << bytes;
        TextureCache::getInstance().removeAllTextures();
        Texture2D* t = TextureCache::getInstance().addImage("whole.png");
        ASSERT_TRUE(t->isValid());
        // Must happen between addImage and readRows: the size is already known, the rows are not
        // yet read.
        c.change();
        // Only what readRows logs is to be counted.
        lines.clear();
        EXPECT_FALSE(t->readRows(64, [](int, int, const unsigned char*) {}));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
    }
    engine::trace::setSink({});
}

} // namespace
