// What a hostile publisher service on 127.0.0.1 can make the game's requests cost: replies cut at
// their readers' caps while they arrive, icons that claim to be huge, stalls, other ports, a failing
// list asked for less and less often, and numbers no double can hold.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "IconPainter.h"
#include "PublisherService.h"
#include "engine/core/MainThread.h"
#include "engine/net/HttpClient.h"
#include "services/KQAppManager.h"
#include "services/KQCheckManager.h"
#include "services/PublisherEndpoints.h"
#include "services/PublisherSettings.h"
#include "tests/unit/engine/core/Stage.h"
#include "tests/unit/services/BridgeStandIns.h"
#include "tests/unit/services/PublisherStandIn.h"

namespace {
using services_test::PublisherStandIn;

class OutsideReplies : public engine::testing::Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        host = services_test::ScriptedHost::install();
        host->methods = {"getLanguage", "getCountry"};
        host->answers = {{"getLanguage", "en-US"}, {"getCountry", "US"}};
        PublisherSettings::setApiBaseUrl(standIn.base());
        apps()->onScreenChanged();
    }
    void TearDown() override {
        engine::HttpClient::instance().shutdown();
        engine::HttpClient::instance().setLimits({});
        stopService();
        apps()->clearAppList();
        HostChannel::install(nullptr);
        Stage::TearDown();
    }

    static KQAppManager* apps() { return KQAppManager::getInstance(); }
    static bool runUntil(const std::function<bool()>& done) { return services_test::framesUntil(done); }

    // The stand-in of tools/publisher playing a fault, as the service the game talks to.
    void serve(const std::string& fault, const std::string& target) {
        publisher::ServiceOptions options;
        options.apps = 5;
        ASSERT_TRUE(options.faults.add(fault, target));
        service = std::make_unique<publisher::PublisherService>("", std::move(options));
        ASSERT_GT(service->bind(0), 0);
        serving = std::thread([this] { service->serve(); });
        PublisherSettings::setApiBaseUrl(service->baseUrl());
    }
    void stopService() {
        if (!service) return;
        engine::HttpClient::instance().shutdown();
        service->stop();
        serving.join();
        service.reset();
    }

    static bool loadList() {
        apps()->onScreenChanged();
        apps()->onLoadAppHttp();
        return runUntil([] { return apps()->getListReplied(); });
    }
    bool loadList(const std::string& body) {
        standIn.script("/v1/api/appList", {200, body});
        return loadList();
    }
    // A list of `count` apps whose icons all come from `icon`.
    bool loadAppsWithIcon(int count, const std::string& icon) {
        std::string entries;
        for (int i = 0; i < count; ++i)
            entries += std::string(i ? "," : "") + R"({"app_name":"A)" + std::to_string(i) +
                       R"(","app_image":")" + icon + R"("})";
        return loadList(R"({"data":{"apps":[)" + entries + "]}}");
    }
    // Asks for every icon, as visible slots do each frame, until each has arrived or been given up;
    // each frame's replies are in before the next frame. False after a minute of real time.
    bool fetchEveryIcon() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            bool done = true;
            for (const KQAPP_TYPE& app : apps()->getAppList()) {
                if (app.image || apps()->getIconGivenUp(app.appId)) continue;
                done = false;
                apps()->onDownAppHttp(app.appId);
            }
            if (done) return true;
            while (engine::HttpClient::instance().inFlight() > 0) {
                if (std::chrono::steady_clock::now() > deadline) return false;
                engine::MainThread::instance().drain();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            frames(1);
        }
        return false;
    }

    PublisherStandIn standIn;
    std::unique_ptr<publisher::PublisherService> service;
    std::thread serving;
    services_test::ScriptedHost* host = nullptr;
};

std::string pngBytes(int width, int height) {
    engine::Image image(width, height);
    image.fill({40, 120, 200, 255});
    std::string path = ::testing::TempDir() + "outside-icon-" + std::to_string(::getpid()) + ".png";
    EXPECT_TRUE(image.savePng(path));
    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    return bytes;
}

// A picture of under 100 bytes whose placement chunk claims 4096 × 4096 decoded as a game asset
// would (64 MB, and as much again as a texture); a hundred apps sent it.
TEST_F(OutsideReplies, TheIconBombIsRefusedAndAHundredIconsStayWithinTheirBudget) {
    const std::string bomb = publisher::placementBomb();
    ASSERT_LT(bomb.size(), 100u);
    engine::Image asAsset;
    ASSERT_TRUE(engine::Image::decode(std::vector<uint8_t>(bomb.begin(), bomb.end()), asAsset));
    ASSERT_EQ(asAsset.width(), 4096) << "a real bomb: the game's own decoding takes the claim";
    asAsset = {};
    standIn.script("/icon.png", {200, bomb});
    ASSERT_TRUE(loadAppsWithIcon(int(KQAppManager::kMaxApps), standIn.base() + "/icon.png"));
    ASSERT_TRUE(fetchEveryIcon());
    for (const KQAPP_TYPE& app : apps()->getAppList())
        EXPECT_FALSE(app.image) << app.appId;
    EXPECT_EQ(apps()->getIconBytes(), 0u);

    // Honest icons of the largest size allowed are kept at the size a slot shows.
    standIn.script("/icon.png", {200, pngBytes(KQAppManager::kMaxIconSide, KQAppManager::kMaxIconSide)});
    ASSERT_TRUE(loadAppsWithIcon(int(KQAppManager::kMaxApps), standIn.base() + "/icon.png"));
    ASSERT_TRUE(fetchEveryIcon());
    for (const KQAPP_TYPE& app : apps()->getAppList()) {
        ASSERT_TRUE(app.image) << app.appId;
        EXPECT_EQ(app.image->width(), KQAppManager::kKeptIconSide);
    }
    EXPECT_LE(apps()->getIconBytes(), KQAppManager::kIconBudgetBytes);
    EXPECT_EQ(apps()->getIconBytes(),
              KQAppManager::kMaxApps * KQAppManager::kKeptIconSide * KQAppManager::kKeptIconSide * 4);
    // Every slot draws one shared texture of an app.
    EXPECT_EQ(apps()->getIconTexture(1), apps()->getIconTexture(1));
    EXPECT_NE(apps()->getIconTexture(1), nullptr);
}

// Icon addresses come from the list: only web ports, or the service's own, and no redirect elsewhere.
TEST_F(OutsideReplies, IconsAreFetchedOnlyFromWebPortsOrTheServiceItself) {
    PublisherStandIn elsewhere;  // another service on another port of the same host
    elsewhere.script("/icon.png", {200, pngBytes(4, 4)});
    standIn.script("/icon.png", {200, pngBytes(4, 4)});
    standIn.redirect("/moved.png", elsewhere.base() + "/icon.png");
    standIn.redirect("/moved-here.png", "/icon.png");
    const struct {
        std::string icon;
        bool kept;
    } cases[] = {
        {standIn.base() + "/icon.png", true},    {standIn.base() + "/moved-here.png", true},
        {elsewhere.base() + "/icon.png", false}, {standIn.base() + "/moved.png", false},
        {"http://127.0.0.1:22/icon.png", false}, {"https://127.0.0.1:8443/icon.png", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.icon);
        ASSERT_TRUE(loadAppsWithIcon(1, c.icon));
        ASSERT_TRUE(fetchEveryIcon());
        EXPECT_EQ(bool(apps()->getApp(1).image), c.kept);
    }
    EXPECT_TRUE(elsewhere.received().empty()) << "the other port was contacted";
}

// One icon that never answers: the others arrive meanwhile, and the stalled one ends at the
// low-speed limit rather than the whole timeout.
TEST_F(OutsideReplies, AStalledIconHoldsUpNoOtherAndEndsEarly) {
    engine::HttpLimits limits;
    limits.lowSpeedTime = std::chrono::seconds(1);
    engine::HttpClient::instance().setLimits(limits);
    serve("stall", "icon=1");
    ASSERT_TRUE(loadList());
    ASSERT_GE(apps()->getAppList().size(), 3u);
    apps()->onDownAppHttp(1);
    for (const KQAPP_TYPE& app : apps()->getAppList())
        apps()->onDownAppHttp(app.appId);
    EXPECT_TRUE(runUntil([] { return apps()->getApp(3).image && apps()->getApp(4).image; }));
    EXPECT_TRUE(runUntil([] { return !apps()->getIconBusy(); })) << "the stall outlived the low-speed limit";
    EXPECT_FALSE(apps()->getApp(1).image);
}

// Replies of 7 MiB sent without a declared length: the transfer stops where its reader's cap is.
TEST_F(OutsideReplies, OversizedRepliesStopAtTheirReadersCapsWhileArriving) {
    engine::HttpClient& http = engine::HttpClient::instance();
    serve("huge", "all");
    std::uint64_t before = http.receivedBytes();
    ASSERT_TRUE(loadList());
    EXPECT_TRUE(apps()->getAppList().empty());
    EXPECT_LE(http.receivedBytes() - before, KQAppManager::kMaxReplyBytes + (64 << 10));
    // A ping's reply is never read: little of it is taken.
    before = http.receivedBytes();
    KQCheckManager::getInstance()->onCheckHttp();
    ASSERT_TRUE(runUntil([&] { return http.inFlight() == 0; }));
    EXPECT_GT(http.receivedBytes() - before, 0u);
    EXPECT_LE(http.receivedBytes() - before, PublisherEndpoints::kPingReplyBytes + (64 << 10));

    // An icon stops at what the largest icon allowed could need.
    stopService();
    standIn.script("/v1/api/appList", {200, R"({"data":{"apps":[{"app_image":"http://127.0.0.1/x.png"}]}})"});
    serve("huge", "icons");
    std::string list = R"({"data":{"apps":[{"app_image":")" + service->baseUrl() + R"(/icons/1.png"}]}})";
    PublisherSettings::setApiBaseUrl(standIn.base());
    ASSERT_TRUE(loadList(list));
    PublisherSettings::setApiBaseUrl(service->baseUrl());  // the icon's own service
    before = http.receivedBytes();
    apps()->onDownAppHttp(1);
    ASSERT_TRUE(runUntil([] { return !apps()->getIconBusy(); }));
    EXPECT_FALSE(apps()->getApp(1).image);
    EXPECT_GT(http.receivedBytes() - before, 0u);
    EXPECT_LE(http.receivedBytes() - before, KQAppManager::kMaxIconBytes + (64 << 10));
}

// The views look every second while the list is empty; a failing service is asked after pauses of
// 1, 2, 4 … up to 60 s of play, and at once again after a list came or the screen changed.
TEST_F(OutsideReplies, AFailingListIsAskedForLessAndLessOftenUntilASuccessOrAScreenChange) {
    standIn.script("/v1/api/appList", {500, ""});
    auto askedAt = [&](double forSeconds) {
        std::vector<double> times;
        double end = director()->getTotalTime() + forSeconds;
        while (director()->getTotalTime() < end) {
            std::size_t sent = standIn.received().size();
            if (apps()->getListReplied()) apps()->onLoadAppHttp();
            if (!apps()->getListReplied()) {
                times.push_back(director()->getTotalTime());
                EXPECT_TRUE(runUntil([] { return apps()->getListReplied(); }));
                EXPECT_EQ(standIn.received().size(), sent + 1);
            }
            frames(1);
        }
        return times;
    };
    std::vector<double> times = askedAt(130);
    ASSERT_EQ(times.size(), 8u);
    const double pauses[] = {1, 2, 4, 8, 16, 32, 60};
    for (std::size_t i = 1; i < times.size(); ++i)
        EXPECT_NEAR(times[i] - times[i - 1], pauses[std::min<std::size_t>(i - 1, 6)], 1.0 / 30) << i;

    apps()->onScreenChanged();
    EXPECT_EQ(askedAt(0.5).size(), 1u) << "a new screen asks at once";

    standIn.script("/v1/api/appList", {200, R"({"data":{"apps":[{"app_name":"One"}]}})"});
    apps()->onScreenChanged();
    ASSERT_TRUE(loadList());
    ASSERT_EQ(apps()->getAppList().size(), 1u);
    standIn.script("/v1/api/appList", {500, ""});
    apps()->onLoadAppHttp();
    ASSERT_TRUE(runUntil([] { return apps()->getListReplied(); }));
    times = askedAt(2.5);
    ASSERT_EQ(times.size(), 1u) << "after a list, the first pause is 1 s again";
}

TEST_F(OutsideReplies, ANumberNoDoubleCanHoldDropsOnlyItsOwnEntry) {
    ASSERT_TRUE(loadList(R"({"data":{"count":1e999,"apps":[
        {"app_name":"One"},
        {"app_name":"Two","rating":1e400},
        {"app_name":"Three","meta":{"sizes":[1,-1e400]}},
        {"app_name":1e400},
        {"app_name":"Five","tiny":1e-400,"big":1.7e308},
        {"app_name":"Six 1e400"}
    ]}})"));
    std::vector<std::pair<int, std::string>> kept;
    for (const KQAPP_TYPE& app : apps()->getAppList())
        kept.emplace_back(app.appId, app.appName);
    EXPECT_EQ(kept, (std::vector<std::pair<int, std::string>>{{1, "One"}, {5, "Five"}, {6, "Six 1e400"}}));
    // Still refused whole: a body that is not JSON for other reasons.
    ASSERT_TRUE(loadList(R"({"data":{"apps":[{"app_name":"One"},1e400,]}})"));
    EXPECT_TRUE(apps()->getAppList().empty());
}

}  // namespace
