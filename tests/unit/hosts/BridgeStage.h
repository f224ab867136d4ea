#pragma once
// The driver stage with the host bridge in a fresh state: no banner flags, nothing waiting for the
// main thread, a recording game side; the host channel and the game side go again after the test.
#include "DriverStage.h"
#include "engine/core/MainThread.h"
#include "services/HostChannel.h"
#include "services/SDKGameSide.h"
#include "state/DataManager.h"
#include "tests/unit/services/BridgeStandIns.h"

namespace hosts::testing {

class BridgeStage : public DriverStage {
protected:
    void SetUp() override {
        DriverStage::SetUp();
        engine::MainThread::instance().discard();
        DataManager::getInstance()->setBannerSuccess(false);
        DataManager::getInstance()->setBannerVisible(false);
        game = services_test::RecordingGameSide::install();
    }
    void TearDown() override {
        HostChannel::install(nullptr);
        SDKGameSide::install(nullptr);
        DriverStage::TearDown();
    }

    services_test::RecordingGameSide* game = nullptr;
};

}  // namespace hosts::testing
