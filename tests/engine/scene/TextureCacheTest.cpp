// The texture cache keeps what the running scene shows and decides that from the scene, not
// from how many references a texture has.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "engine/StageTestSupport.h"
#include "engine/base/FileUtils.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/transitions/TransitionScene.h"

namespace {

using engine::RefPtr;
using engine::Texture2D;
using engine::TextureCache;

class TextureCacheTest : public zbtest::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        m_dir =
            (std::filesystem::temp_directory_path() / ("zb-texcache-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(m_dir);
        std::vector<unsigned char> px(4 * 4 * 4, 200);
        for (const char* name : {"a.png", "b.png", "c.png"})
            ASSERT_TRUE(engine::RenderTexture::writePng(m_dir + "/" + name, 4, 4, px));
        m_oldRoot = engine::FileUtils::getInstance().getAssetRoot();
        engine::FileUtils::getInstance().setAssetRoot(m_dir);
        TextureCache::getInstance().removeAllTextures();
    }
    void TearDown() override {
        TextureCache::getInstance().removeAllTextures();
        engine::FileUtils::getInstance().setAssetRoot(m_oldRoot);
        std::filesystem::remove_all(m_dir);
        StageTest::TearDown();
    }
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
        scene->removeAllChildren();
        scene->addChild(engine::Sprite::create("a.png"));
        RefPtr<engine::Sprite> offStage(engine::Sprite::create("b.png"));
        cache.addImage("c.png");
        RefPtr<Texture2D> extra;
        if (c.hold == Copy) extra = cache.addImage(c.file);
        if (c.hold == Moved) {
            RefPtr<Texture2D> first(cache.addImage(c.file));
            extra = std::move(first);
        }
        cache.removeUnusedTextures(scene);
        EXPECT_TRUE(cached("a.png"));
        EXPECT_FALSE(cached("b.png"));
        EXPECT_FALSE(cached("c.png"));
        EXPECT_FALSE(cache.stateOf(offStage->getTexture()).inUse);
    }
}

TEST_F(TextureCacheTest, WhatTheSceneShowsIsInUseHiddenOrInATransition) {
    auto& cache = TextureCache::getInstance();
    // The outgoing scene shows "a.png" under a hidden parent; the incoming one "b.png".
    auto* parent = engine::Node::create();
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
    frames(2);
    ASSERT_EQ(director->getRunningScene(), fade);
    cache.lookAt({director->getRunningScene()});
    EXPECT_TRUE(cache.stateOf(hidden->getTexture()).inUse);
    EXPECT_TRUE(cache.stateOf(incoming->getTexture()).inUse);
    EXPECT_FALSE(cache.stateOf(unused.get()).inUse);
    // Once the fade is over only the incoming scene counts, and the cache lets the rest go.
    frames(90);
    ASSERT_EQ(director->getRunningScene(), next);
    EXPECT_TRUE(cached("b.png"));
    EXPECT_FALSE(cached("a.png"));
    EXPECT_FALSE(cached("c.png"));
}

} // namespace
