#pragma once
// The game started as the host starts it, on a virtual 1/60 s clock, with the generated assets, a
// silent recording audio backend and a fresh settings folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/Director.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderContext.h"
#include "engine/storage/Settings.h"

namespace game::testing {

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dataFolder = std::filesystem::temp_directory_path() /
                     ("quiltora-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter()));
        std::filesystem::create_directories(dataFolder);
        engine::Settings::instance().setFolder(dataFolder.string());
        engine::Resources::instance().setRoot(QUILTORA_ASSET_DIR);
        engine::Resources::instance().clearSearchPaths();
        engine::AudioEngine::install(nullptr);
        director()->reset();
        director()->setWinSize({1080, 1920});
        std::srand(1);
        if (launch()) AppDelegate().applicationDidFinishLaunching();
    }
    void TearDown() override {
        director()->reset();
        std::filesystem::remove_all(dataFolder);
    }
    // Tests that need to prepare something before start-up return false and launch themselves.
    virtual bool launch() { return true; }

    static engine::Director* director() { return engine::Director::getInstance(); }
    // A headless renderer the size of the test window, for tests that draw into off-screen canvases.
    static std::unique_ptr<engine::RenderContext> headlessRenderer() {
        engine::RenderContextOptions options;
        options.width = 1080;
        options.height = 1920;
        options.headless = true;
        return engine::RenderContext::create(options);
    }
    static engine::RecordingAudio* audio() { return engine::RecordingAudio::installed(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            director()->stepFrame(1.0 / 60);
    }
    void seconds(double s) { frames(int(s * 60 + 0.5)); }
    void tap(engine::Vec2 at) {
        auto& events = director()->getEventDispatcher();
        events.touchBegan(0, at);
        frames(1);
        events.touchEnded(0, at);
        frames(1);
    }
    static engine::Vec2 centreOf(engine::Node* node) {
        engine::Size s = node->getContentSize();
        return node->convertToWorldSpace({s.width / 2, s.height / 2});
    }

    std::filesystem::path dataFolder;

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
};

}  // namespace game::testing
