#pragma once
// A running scene on a virtual 1/60 s clock, fresh for every test.
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"

namespace engine::testing {

class Stage : public ::testing::Test {
protected:
    void SetUp() override {
        director()->reset();
        director()->setWinSize({680, 1024});
        scene = Scene::create();
        director()->runWithScene(scene);
    }
    void TearDown() override { director()->reset(); }

    static Director* director() { return Director::getInstance(); }
    static constexpr double kFrame = 1.0 / 60;
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            director()->stepFrame(kFrame);
    }
    // Steps frames until `seconds` of virtual time have passed.
    void seconds(double s) { frames(int(s * 60 + 0.5)); }

    Scene* scene = nullptr;
};

}  // namespace engine::testing
