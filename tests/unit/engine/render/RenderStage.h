#pragma once
// The virtual-clock stage with a small headless render context, plus picture helpers.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Resources.h"
#include "engine/render/Image.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Texture.h"
#include "tests/unit/engine/core/Stage.h"

namespace engine::testing {

// A fresh folder under the system's temporary one, removed with the object.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quiltora-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return (std::filesystem::path(path_) / name).string(); }

private:
    std::string path_;
};

inline Image solidImage(int width, int height, Color4B color) {
    Image image(width, height);
    image.fill(color);
    return image;
}

// Writes a picture under `dir` (creating folders) and returns its path.
inline std::string writePicture(const TempDir& dir, const std::string& name, const Image& image) {
    std::string path = dir.file(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    EXPECT_TRUE(image.savePng(path)) << path;
    return path;
}

// Colours compared channel by channel with a tolerance for rounding in blending.
inline ::testing::AssertionResult colorNear(Color4B actual, Color4B expected, int tolerance = 2) {
    auto near = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (near(actual.r, expected.r) && near(actual.g, expected.g) && near(actual.b, expected.b) &&
        near(actual.a, expected.a))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", "
           << int(actual.a) << "), expected (" << int(expected.r) << ", " << int(expected.g) << ", "
           << int(expected.b) << ", " << int(expected.a) << ")";
}

inline constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255};

class RenderStage : public Stage {
protected:
    static constexpr int kWidth = 64, kHeight = 64;

    void SetUp() override {
        Stage::SetUp();
        openContext();
        ASSERT_TRUE(context) << "no headless render context";
        Resources::instance().setRoot(pictures.path());
        Resources::instance().clearSearchPaths();
        Resources::instance().clearMissing();
    }
    void TearDown() override {
        Stage::TearDown();
        context.reset();
    }

    // A fresh headless context of the stage's size (null when none can be had).
    void openContext() {
        RenderContextOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.headless = true;
        context = RenderContext::create(options);
    }

    // Draws a frame and reads it back.
    Image frame() {
        context->renderFrame();
        return context->readPixels();
    }
    // The colour at a world point (origin bottom-left) of a frame read back.
    static Color4B at(const Image& frame, int x, int y) { return frame.pixel(x, frame.height() - 1 - y); }

    // A picture of one colour, which the renderer fills without its texture.
    static Texture* solidTexture(int width, int height, Color4B color) {
        return Texture::create(solidImage(width, height, color));
    }
    // Nearly so, but one pixel is a level off, so that it is drawn from its texture (for what depends
    // on textures: batching).
    static Texture* sampledTexture(int width, int height, Color4B color) {
        Image image = solidImage(width, height, color);
        color.g = color.g > 0 ? color.g - 1 : 1;
        image.setPixel(width - 1, height - 1, color);
        return Texture::create(image);
    }

    TempDir pictures;
    std::unique_ptr<RenderContext> context;
};

}  // namespace engine::testing
