// SPDX-License-Identifier: Apache-2.0
// GL failures that matter are logged with their cause and leave the game running: a program
// that does not compile or link, a picture the driver refuses, and (debug builds) any GL error
// a wrapped call leaves, named with the call, the error, the file and the line.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>
#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "platform/shell/Allocator.h"
#include "render/GlCheck.h"
#include "render/Renderer.h"
#include "render/TextRenderer.h"

namespace {
// The width of texture the driver below refuses (0: it refuses none).
int g_refusedTextureWidth = 0;
} // namespace

// A driver that refuses textures of one width: this program's glTexImage2D stands in front of
// the GL library's and passes every call on, one of that width with a width the driver answers
// with GL_INVALID_VALUE, as a driver that cannot hold it would.
extern "C" GL_APICALL void GL_APIENTRY glTexImage2D(GLenum target, GLint level, GLint internalformat,
                                                    GLsizei width, GLsizei height, GLint border,
                                                    GLenum format, GLenum type, const void* pixels) {
    using Call = void (*)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*);
    static const auto driver = reinterpret_cast<Call>(dlsym(RTLD_NEXT, "glTexImage2D"));
    if (g_refusedTextureWidth > 0 && width == g_refusedTextureWidth) width = -1;
    driver(target, level, internalformat, width, height, border, format, type, pixels);
}

namespace {

// Makes the driver refuse textures `width` pixels wide while it lives.
class RefusingDriver {
public:
    explicit RefusingDriver(int width) { g_refusedTextureWidth = width; }
    ~RefusingDriver() { g_refusedTextureWidth = 0; }
    RefusingDriver(const RefusingDriver&) = delete;
    RefusingDriver& operator=(const RefusingDriver&) = delete;
};

// Every log line while it lives.
class LogLines {
public:
    LogLines() {
        engine::trace::setSink([this](std::string_view ev, const nlohmann::json& f) {
            std::lock_guard lock(m_mutex);
            if (ev == "log") m_lines.push_back(f.value("text", ""));
        });
    }
    ~LogLines() { engine::trace::setSink({}); }
    std::vector<std::string> containing(const std::string& part) {
        std::lock_guard lock(m_mutex);
        std::vector<std::string> out;
        for (const auto& l : m_lines)
            if (l.find(part) != std::string::npos) out.push_back(l);
        return out;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// The design area of the fixture's view.
const engine::DesignArea kDesign{{64, 64}, engine::ResolutionPolicy::ExactFit};

class GlFailureTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        shell::setAllocatorForPictures(); // as in every process that draws
        ASSERT_TRUE(render::installOffscreenPainter());
    }
    void SetUp() override {
        render::installOffscreenPainter(); // the shared context is current again
        m_dir = std::filesystem::temp_directory_path() / ("zb-glfail-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
        engine::FileUtils::getInstance().setAssetRoot(m_dir.string());
        auto* view = new engine::GLView();
        view->setFrameSize(64, 64);
        view->setDesignResolutionSize(64, 64, engine::ResolutionPolicy::ExactFit);
        engine::Director::getInstance()->setOpenGLView(view);
        m_scene = engine::Scene::create();
        m_scene->retain();
    }
    void TearDown() override {
        m_scene->release();
        engine::Director::destroyInstance();
        std::filesystem::remove_all(m_dir);
    }
    void picture(const std::string& name, int w, int h, unsigned char r, unsigned char g, unsigned char b) {
        std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
        for (size_t i = 0; i < px.size(); i += 4)
            px[i] = r, px[i + 1] = g, px[i + 2] = b, px[i + 3] = 255;
        ASSERT_TRUE(engine::RenderTexture::writePng((m_dir / name).string(), w, h, px));
    }

    std::filesystem::path m_dir;
    engine::Scene* m_scene = nullptr;
};

const char* kVertexOk = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec4 u_projection;
varying vec2 v_uv;
void main() { v_uv = a_uv; gl_Position = vec4(a_pos * u_projection.xy + u_projection.zw, 0.0, 1.0); }
)";

TEST_F(GlFailureTest, AProgramThatDoesNotCompileOrLinkMeansNoRendererWithTheDriversLog) {
    struct Case {
        const char* what;
        const char* vertex;
        const char* fragment;
        const char* expect;
    } cases[] = {
        {"vertex", "void main() { gl_Position = undeclared; }", nullptr,
         "the vertex shader does not compile: "},
        {"fragment", nullptr, "void main() { gl_FragColor = vec4(1.0) * nothing; }",
         "the fragment shader does not compile: "},
        // Each compiles alone; the fragment shader reads a varying the vertex shader never has.
        {"link", kVertexOk,
         "precision mediump float; varying vec3 v_missing; void main() { gl_FragColor = vec4(v_missing, "
         "1.0); }",
         "the shader program does not link: "},
    };
    m_scene->addChild(engine::LayerColor::create({255, 0, 0}, 255));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogLines log;
        auto shaders = render::Renderer::builtInShaders();
        if (c.vertex) shaders.vertex = c.vertex;
        if (c.fragment) shaders.fragment = c.fragment;
        render::Renderer renderer(shaders);
        EXPECT_FALSE(renderer.ensureGL());
        auto lines = log.containing("render: no renderer: ");
        ASSERT_EQ(lines.size(), 1u);
        std::string line = lines[0];
        size_t at = line.find(c.expect);
        ASSERT_NE(at, std::string::npos) << line;
        // The driver's own words follow.
        EXPECT_GT(line.size(), at + std::string(c.expect).size() + 3) << line;
        // Nothing is drawn, nothing breaks, and the failure is not logged again each frame.
        std::vector<unsigned char> px;
        EXPECT_FALSE(renderer.paint({m_scene}, 64, 64, kDesign, px));
        renderer.drawScene(m_scene, kDesign);
        renderer.drawScene(m_scene, kDesign);
        EXPECT_EQ(log.containing("render: no renderer").size(), 1u);
        EXPECT_EQ(render::glUploadFailed(), 0u);
    }
    // The built-in program still works on the same context.
    render::Renderer good;
    EXPECT_TRUE(good.ensureGL());
}

// Text whose image is wider than any texture the driver takes (no picture file can be: the
// texture cache refuses those before they reach the renderer).
class TooWideText : public render::TextRenderer {
public:
    explicit TooWideText(int width) : m_width(width) {}
    engine::Size measure(const std::string&, const std::string&, float) override {
        return {static_cast<float>(m_width), 1};
    }
    render::TextImage rasterise(const std::string&, const std::string&, float) override {
        render::TextImage img;
        img.width = m_width, img.height = 1;
        img.rgba.assign(static_cast<size_t>(m_width) * 4, 255);
        return img;
    }

private:
    int m_width;
};

TEST_F(GlFailureTest, AnImageTheDriverRefusesIsLoggedOnceAndTheRestIsDrawn) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    ASSERT_GT(maxSize, 0);
    render::setTextRenderer(std::make_unique<TooWideText>(maxSize + 1));
    picture("glfailure-red.png", 16, 16, 255, 0, 0);
    auto* label = engine::Label::createWithSystemFont("far too wide", "Arial", 20);
    label->setPosition(32, 48);
    m_scene->addChild(label);
    auto* red = engine::Sprite::create("glfailure-red.png");
    red->setPosition(32, 20);
    m_scene->addChild(red);

    LogLines log;
    render::Renderer renderer;
    std::vector<unsigned char> px;
    for (int frame = 0; frame < 3; ++frame)
        ASSERT_TRUE(renderer.paint({m_scene}, 64, 64, kDesign, px));
    render::setTextRenderer(nullptr);
    auto lines = log.containing("render: cannot upload a label's text");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(std::to_string(maxSize + 1) + "x1"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("GL_INVALID_VALUE"), std::string::npos) << lines[0];
    // The red picture is drawn (row 43 from the top is design y 20).
    const unsigned char* p = &px[(static_cast<size_t>(63 - 20) * 64 + 32) * 4];
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 0);
}

// A picture too large for a page gets a texture of its own; when the driver refuses it, the
// page's sprites drawn in the same frame, before it or after it, still draw from their page.
TEST_F(GlFailureTest, APictureOfItsOwnTheDriverRefusesLeavesThePageSpritesDrawn) {
    picture("glfailure-red.png", 16, 16, 255, 0, 0);
    picture("glfailure-wide.png", 1500, 4, 0, 255, 0);
    for (bool wideFirst : {false, true}) {
        SCOPED_TRACE(wideFirst ? "refused picture drawn first" : "refused picture drawn last");
        engine::RefPtr<engine::Scene> scene = engine::Scene::create();
        auto* red = engine::Sprite::create("glfailure-red.png");
        red->setPosition(32, 20);
        auto* wide = engine::Sprite::create("glfailure-wide.png");
        wide->setPosition(32, 48);
        scene->addChild(wideFirst ? wide : red);
        scene->addChild(wideFirst ? red : wide);

        RefusingDriver driver(1500);
        LogLines log;
        render::Renderer renderer;
        std::vector<unsigned char> px;
        for (int frame = 0; frame < 2; ++frame) {
            SCOPED_TRACE(frame);
            ASSERT_TRUE(renderer.paint({scene.get()}, 64, 64, kDesign, px));
            // Row 43 from the top is design y 20.
            const unsigned char* p = &px[(static_cast<size_t>(63 - 20) * 64 + 32) * 4];
            EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{255, 0, 0, 255}));
        }
        EXPECT_EQ(log.containing("glfailure-wide.png (1500x4)").size(), 1u);
    }
}

#ifndef NDEBUG
TEST_F(GlFailureTest, ADebugBuildNamesTheCallTheErrorAndThePlace) {
    LogLines log;
    int line = 0;
    for (int i = 0; i < 3; ++i) {
        ZB_GL(glBindTexture(GL_FRAMEBUFFER, 0));
        line = __LINE__ - 1;
    }
    auto lines = log.containing("after glBindTexture(GL_FRAMEBUFFER, 0)");
    // Once per place in the code, however often it fails there.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("render: GL_INVALID_ENUM after"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("GlFailureTest.cpp:" + std::to_string(line)), std::string::npos) << lines[0];
    // A call that succeeds says nothing.
    ZB_GL(glBindTexture(GL_TEXTURE_2D, 0));
    EXPECT_EQ(log.containing("render: GL_").size(), 1u);
}
#endif

} // namespace
