// The publisher's requests against a real HTTP server on 127.0.0.1: the exact bodies the managers
// send, how replies are accepted, and replies of every wrong shape.
#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/net/HttpClient.h"
#include "engine/render/Image.h"
#include "services/KQADManager.h"
#include "services/KQAppManager.h"
#include "services/KQCheckManager.h"
#include "services/KQRateUsManager.h"
#include "services/PublisherEndpoints.h"
#include "services/PublisherSettings.h"
#include "tests/unit/engine/core/Stage.h"
#include "tests/unit/services/BridgeStandIns.h"
#include "tests/unit/services/PublisherStandIn.h"

namespace {
using services_test::PublisherStandIn;
using services_test::ScriptedHost;

// Every test gets its own server and scripted host, but the managers, the HTTP client and the
// settings are singletons that outlive a test. SetUp and TearDown therefore put back whatever a
// test may have changed in them, and a new test that alters more shared state has to do the same.
class PublisherTest : public engine::testing::Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        // The country codes are kept for the run; every test's host answers the same.
        host = ScriptedHost::install();
        // The host offers just these three methods; a manager that asks for another one finds it
        // missing.
        host->methods = {"getLanguage", "getCountry", "onOpenOther"};
        // The two answers lead to two different codes: "DE" becomes "de-DE", which the click pings
        // send, and "pt-BR" is taken as it is for the app list.
        host->answers = {{"getLanguage", "pt-BR"}, {"getCountry", "DE"}};
        PublisherSettings::setApiBaseUrl(server.base());
        // An empty code makes the app manager work it out from the host again, so a language set
        // by an earlier test does not leak into this one.
        apps()->setCountry("");
    }
    void TearDown() override {
        // The client stops first, while the server is still there: the server is a member and is
        // destroyed only after TearDown has returned.
        engine::HttpClient::instance().shutdown();
        // Back to the default limits, because one test lowers the body cap of the shared client.
        engine::HttpClient::instance().setLimits({});
        HostChannel::install(nullptr);
        Stage::TearDown();
    }

    static KQAppManager* apps() { return KQAppManager::getInstance(); }

    // Replies take effect while frames run, so tests wait by running frames until the condition
    // holds. The result has to be checked, since a false one means that the condition never came
    // true.
    static bool runUntil(const std::function<bool()>& done) { return services_test::framesUntil(done); }
    // Each load as if on a new screen, so that the pause after a failed list (tested on its own)
    // does not hold back the next case.
    bool loadAppList(const PublisherStandIn::Reply& reply) {
        // Must come before the load, as it lifts the pause that a failed list leaves behind.
        apps()->onScreenChanged();
        server.script("/v1/api/appList", reply);
        apps()->onLoadAppHttp();
        // The flag goes up for refused replies too, so true means "answered" and not "filled";
        // callers look at the list itself. The wait also relies on onLoadAppHttp lowering the flag
        // that the previous load raised, or it would end at once with the old list.
        return runUntil([] { return apps()->getListReplied(); });
    }
    std::vector<int> appIds() const {
        std::vector<int> ids;
        for (const KQAPP_TYPE& app : apps()->getAppList())
            ids.push_back(app.appId);
        return ids;
    }

    PublisherStandIn server;
    ScriptedHost* host = nullptr;
};

// Makes a real PNG of the given size by saving an image and reading the file back, as savePng
// writes to a path. Each call finishes with the file before it returns, so later calls in the same
// process can use the same name again.
std::string pngBytes(int width, int height) {
    engine::Image image(width, height);
    image.fill({200, 40, 40, 255});
    // A name of this process's own: tests run side by side would overwrite and delete a shared one.
    std::string path = ::testing::TempDir() + "icon-" + std::to_string(::getpid()) + ".png";
    EXPECT_TRUE(image.savePng(path));
    std::ifstream file(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    return bytes;
}

// Checks the requests as they are built, with nothing sent; the tests below check what reaches the
// server.
TEST_F(PublisherTest, EndpointCatalogue) {
    struct Case {
        engine::HttpRequest request;
        std::string url, body, tag;
        engine::HttpMethod method;
    };
    const std::string base = server.base();
    // Country codes go out unchanged whether they use a hyphen or an underscore. The icon request
    // is the odd one out: its address is used whole instead of being joined to the base, it is a
    // GET with an empty body, and its tag is the app's id as text.
    const Case cases[] = {
        {PublisherEndpoints::appList("zh-TW"), base + "/v1/api/appList", "id=10&country=zh-TW&limit=1000",
         "http_loadApp", engine::HttpMethod::Post},
        {PublisherEndpoints::moreClick("fa_AF"), base + "/v1/api/moreClick",
         "country=fa_AF&app_code=Q0000001", "http_ClickApp", engine::HttpMethod::Post},
        {PublisherEndpoints::checkCode(), base + "/v1/api/checkCode",
         "app_code=Q0000001&app_bag=com.brimble.Quiltora", "http_Check", engine::HttpMethod::Post},
        {PublisherEndpoints::commentClick("other"), base + "/v1/api/commentClick",
         "country=other&app_code=Q0000001", "http_ClickRateUs", engine::HttpMethod::Post},
        {PublisherEndpoints::appIcon("https://cdn.example.com/a.png", 12), "https://cdn.example.com/a.png",
         "", "12", engine::HttpMethod::Get},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.request.url, c.url);
        EXPECT_EQ(c.request.body, c.body);
        EXPECT_EQ(c.request.tag, c.tag);
        EXPECT_EQ(c.request.method, c.method) << c.url;
        EXPECT_TRUE(c.request.headers.empty());
    }
    // A value can never add or split a parameter.
    EXPECT_EQ(PublisherEndpoints::formBody({{"a", "x&b=1 %"}, {"c", "\xe4\xb8\xad"}}),
              "a=x%26b%3D1%20%25&c=%E4%B8%AD");
}

TEST_F(PublisherTest, StartUpRequestsAndPingsArriveWithTheirExactBodies) {
    apps()->onLoadAppHttp();
    KQCheckManager::getInstance()->onCheckHttp();
    apps()->onClickAppHttp();
    KQRateUsManager::getInstance()->onClickRateUsHttp();
    // Both conditions are needed: the server records a request before the client has handled its
    // answer, so four arrivals do not yet mean that the list reply was taken in.
    ASSERT_TRUE(runUntil([&] { return server.received().size() == 4 && apps()->getListReplied(); }));

    // Keyed by path because the four requests may arrive in any order. With exactly four received,
    // four different paths also show that none was sent twice.
    std::map<std::string, std::string> bodies;
    for (const auto& request : server.received()) {
        EXPECT_EQ(request.method, "POST");
        bodies[request.path] = request.body;
    }
    EXPECT_EQ(bodies, (std::map<std::string, std::string>{
                          {"/v1/api/appList", "id=10&country=pt-BR&limit=1000"},
                          {"/v1/api/checkCode", "app_code=Q0000001&app_bag=com.brimble.Quiltora"},
                          {"/v1/api/moreClick", "country=de-DE&app_code=Q0000001"},
                          {"/v1/api/commentClick", "country=de-DE&app_code=Q0000001"},
                      }));
}

TEST_F(PublisherTest, CountryCodesAreWorkedOutOnceAndCodeBCanBeReplaced) {
    // This code comes from the country alone: "DE" gives "de-DE", although the device language is
    // Portuguese.
    EXPECT_EQ(KQADManager::getInstance()->getCountry(), "de-DE");
    EXPECT_EQ(apps()->getCountry(), "pt-BR");
    // New answers from the host must change neither code, as both are already worked out.
    host->answers = {{"getLanguage", "zh"}, {"getCountry", "CN"}};
    EXPECT_EQ(KQADManager::getInstance()->getCountry(), "de-DE");
    EXPECT_EQ(apps()->getCountry(), "pt-BR");
    // At most one and not exactly one: this code is kept for the whole run, so an earlier test may
    // have caused the question already. The language is asked exactly once here because SetUp
    // cleared the app manager's code.
    EXPECT_LE(host->count("getCountry"), 1);
    EXPECT_EQ(host->count("getLanguage"), 1);

    apps()->setCountry("en-US");  // the player picked a language
    apps()->onLoadAppHttp();
    ASSERT_TRUE(runUntil([&] { return apps()->getListReplied(); }));
    EXPECT_EQ(server.received().back().body, "id=10&country=en-US&limit=1000");
}

TEST_F(PublisherTest, AppListSkipsTheGameItselfKeepsPositionIdsAndReadsWrongTypesAsEmpty) {
    // Five entries at positions 1 to 5. The second carries the game's own app_bag and the third is
    // a number, so both are dropped, and the others keep their positions as ids: 1, 4 and 5, not
    // 1, 2 and 3.
    const std::string reply = R"({"code":0,"data":{"apps":[
        {"app_bag":"com.other.one","app_name":"One","app_url":"https://s.example/one","app_image":"http://x/1.png"},
        {"app_bag":"com.brimble.Quiltora","app_name":"Us"},
        7,
        {"app_bag":"com.other.four","app_name":42,"app_url":null,"app_image":["no"]},
        {"app_name":"Five \u597d","app_url":"https://s.example/five"}
    ]}})";
    server.script("/v1/api/appList", {200, reply});
    apps()->onLoadAppHttp();
    // The reply is not applied inside the call; it needs frames to run.
    EXPECT_FALSE(apps()->getListReplied());
    ASSERT_TRUE(runUntil([] { return apps()->getListReplied(); }));

    EXPECT_EQ(appIds(), (std::vector<int>{1, 4, 5}));
    KQAPP_TYPE one = apps()->getApp(1), four = apps()->getApp(4), five = apps()->getApp(5);
    EXPECT_EQ(one.appName, "One");
    EXPECT_EQ(one.appUrl, "https://s.example/one");
    EXPECT_EQ(one.appImage, "http://x/1.png");
    EXPECT_EQ(one.appBag, "com.other.one");
    EXPECT_EQ(four.appBag, "com.other.four");
    // A number, a null and an array in place of text each read as an empty string, and the entry
    // itself stays in the list.
    EXPECT_EQ(four.appName, "");
    EXPECT_EQ(four.appUrl, "");
    EXPECT_EQ(four.appImage, "");
    EXPECT_EQ(five.appName, "Five \xe5\xa5\xbd");
    // An id without an app gives an empty record, recognisable by appId 0, as real ids start at 1.
    EXPECT_EQ(apps()->getApp(2).appId, 0);  // the game itself is not in the list
    EXPECT_EQ(apps()->getApp(99).appName, "");

    // A click ends in one host call that carries the app's address as its argument.
    apps()->clickApp(5);
    EXPECT_EQ(host->calls.back(), "onOpenOther (Ljava/lang/String;)V https://s.example/five");

    apps()->clearAppList();
    EXPECT_TRUE(apps()->getAppList().empty());
    // Clearing the list does not lower the flag, so an empty list with the flag up is a normal
    // state.
    EXPECT_TRUE(apps()->getListReplied());
}

TEST_F(PublisherTest, RepliesOfTheWrongShapeLeaveTheListEmpty) {
    const std::string good = R"({"data":{"apps":[{"app_bag":"a.b","app_name":"A"}]}})";
    // 1 << 20 is 1,048,576 bytes. The last case pads its body with twice as many spaces and so
    // goes over, while the deepest nesting, about 400,000 brackets, stays below and reaches the
    // parser.
    engine::HttpClient::instance().setLimits({.maxBodyBytes = 1 << 20});
    // The first two cases carry a perfectly good body, so the status alone has to refuse them. The
    // cut-off case loses the closing "]}}" of the good reply and so ends inside the array.
    const PublisherStandIn::Reply cases[] = {
        {500, good},
        {404, good},
        {200, ""},
        {200, "not json"},
        {200, R"([{"data":{"apps":[]}}])"},
        {200, R"("data")"},
        {200, R"({"apps":[{"app_bag":"a.b"}]})"},
        {200, R"({"data":[{"apps":[]}]})"},
        {200, R"({"data":"apps"})"},
        {200, R"({"data":{}})"},
        {200, R"({"data":{"apps":{"0":{"app_bag":"a.b"}}}})"},
        {200, R"({"data":{"apps":"a.b"}})"},
        {200, R"({"data":{"apps":[1,"two",null,[{}]]}, "data2":1})"},
        {200, good.substr(0, good.size() - 3)},
        // Nesting far deeper than any call stack: unterminated and complete.
        {200, R"({"data":{"apps":)" + std::string(200000, '[')},
        {200, R"({"data":{"apps":[)" + std::string(200000, '[') + std::string(200000, ']') + "]}}"},
        // Over the client's body cap.
        {200, R"({"data":{"apps":[)" + std::string(2 << 20, ' ') + "]}}"},
    };
    for (const auto& reply : cases) {
        // A good list goes in before each case, so the empty list afterwards is the work of the
        // bad reply and not a leftover from the case before.
        ASSERT_TRUE(loadAppList({200, good}));
        ASSERT_EQ(apps()->getAppList().size(), 1u);
        // Printed bodies are cut to 60 characters because some cases run to hundreds of thousands.
        ASSERT_TRUE(loadAppList(reply)) << reply.body.substr(0, 60);
        EXPECT_TRUE(apps()->getAppList().empty()) << reply.status << " " << reply.body.substr(0, 60);
    }
}

TEST_F(PublisherTest, IconsDownloadSideBySideOnceEachAndOnlyDecodedPicturesAreKept) {
    const std::string icons = server.base() + "/icons/";
    // Three apps with ids 1 to 3, of which the last two share one address.
    ASSERT_TRUE(loadAppList({200, R"({"data":{"apps":[{"app_image":")" + icons + R"(1.png"},{"app_image":")" +
                                      icons + R"(2.png"},{"app_image":")" + icons + R"(2.png"}]}})"}));
    server.script("/icons/1.png", {200, pngBytes(3, 2)});
    // Begins like a PNG but holds no picture, so the download succeeds and the decoding fails.
    server.script("/icons/2.png", {200, "\x89PNG but not really"});

    apps()->onDownAppHttp(1);
    EXPECT_TRUE(apps()->getIconBusy());
    apps()->onDownAppHttp(1);  // ignored while it is on its way
    ASSERT_TRUE(runUntil([] { return !apps()->getIconBusy(); }));
    std::shared_ptr<const engine::Image> image = apps()->getApp(1).image;
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 3);
    EXPECT_EQ(image->height(), 2);
    EXPECT_EQ(server.received().back().method, "GET");
    EXPECT_EQ(server.received().back().path, "/icons/1.png");
    // Two requests in all prove that the repeated call for app 1 sent nothing.
    EXPECT_EQ(server.received().size(), 2u);  // the list and one icon

    apps()->onDownAppHttp(2);
    ASSERT_TRUE(runUntil([] { return !apps()->getIconBusy(); }));
    EXPECT_FALSE(apps()->getApp(2).image);

    server.script("/icons/2.png", {500, pngBytes(1, 1)});
    apps()->onDownAppHttp(2);
    ASSERT_TRUE(runUntil([] { return !apps()->getIconBusy(); }));
    EXPECT_FALSE(apps()->getApp(2).image);

    // An id that is not in the list has no address to ask: nothing is sent.
    std::size_t sent = server.received().size();
    apps()->onDownAppHttp(9);
    EXPECT_FALSE(apps()->getIconBusy());
    // An unknown id counts as given up straight away, so a caller that keeps asking knows to stop.
    EXPECT_TRUE(apps()->getIconGivenUp(9));
    EXPECT_EQ(server.received().size(), sent);
}

TEST_F(PublisherTest, OnlyWebAddressesAreAskedForIcons) {
    const std::string base = server.base();
    const struct {
        std::string url;
        bool asked;
    } cases[] = {
        {"", false},
        {"ftp://127.0.0.1/1.png", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"http://", false},
        {"/icons/1.png", false},
        {base + "/icons/1.png", true},
        {"HTTP" + base.substr(4) + "/icons/1.png", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // A fresh list for each case also forgets that app 1 was given up in the case before;
        // otherwise the two good addresses at the end would never be asked.
        ASSERT_TRUE(loadAppList({200, R"({"data":{"apps":[{"app_image":")" + c.url + R"("}]}})"}));
        // Counted after the list has loaded, so the difference below is the icon request alone.
        std::size_t sent = server.received().size();
        apps()->onDownAppHttp(1);
        ASSERT_TRUE(runUntil([] { return !apps()->getIconBusy(); }));
        EXPECT_EQ(server.received().size(), sent + (c.asked ? 1 : 0));
        // A refused address is given up at once, without the retries and pauses that a failed
        // download gets.
        EXPECT_EQ(apps()->getIconGivenUp(1), !c.asked);
    }
}

TEST_F(PublisherTest, RepliesAreCappedInSizeInPictureSizeAndInApps) {
    std::string many;
    // 150 valid entries, of which the first hundred are kept: the last id is then 100 and not 150.
    for (int i = 0; i < 150; ++i)
        many += std::string(i ? "," : "") + R"({"app_bag":"a.b)" + std::to_string(i) + R"("})";
    ASSERT_TRUE(loadAppList({200, R"({"data":{"apps":[)" + many + "]}}"}));
    EXPECT_EQ(apps()->getAppList().size(), KQAppManager::kMaxApps);
    EXPECT_EQ(apps()->getAppList().back().appId, 100);

    std::string padded = R"({"data":{"apps":[{"app_bag":"a.b"}]}})";
    // Pads the reply to exactly one byte over the limit. Spaces after a complete JSON value are
    // still valid JSON, so only the size can be the reason for refusing it.
    padded += std::string(KQAppManager::kMaxReplyBytes + 1 - padded.size(), ' ');
    ASSERT_TRUE(loadAppList({200, padded}));
    EXPECT_TRUE(apps()->getAppList().empty()) << "a reply over 1 MiB";

    const std::string icon = server.base() + "/icons/1.png";
    // The limit is met on both sides: 512 is the largest side kept and 513 the first one refused.
    // The height stays at 8, so the width alone decides.
    const struct {
        int side;
        bool kept;
    } pictures[] = {{512, true}, {513, false}, {1024, false}};
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.side);
        ASSERT_TRUE(loadAppList({200, R"({"data":{"apps":[{"app_image":")" + icon + R"("}]}})"}));
        server.script("/icons/1.png", {200, pngBytes(picture.side, 8)});
        apps()->onDownAppHttp(1);
        ASSERT_TRUE(runUntil([] { return !apps()->getIconBusy(); }));
        EXPECT_EQ(bool(apps()->getApp(1).image), picture.kept);
    }
    // Copies of a record share its one picture.
    KQAPP_TYPE first = apps()->getApp(1), second = apps()->getApp(1);
    // The last picture above was refused, so a new list and a small icon are needed before there
    // is a picture to share.
    ASSERT_TRUE(loadAppList({200, R"({"data":{"apps":[{"app_image":")" + icon + R"("}]}})"}));
    server.script("/icons/1.png", {200, pngBytes(4, 4)});
    apps()->onDownAppHttp(1);
    ASSERT_TRUE(runUntil([] { return !apps()->getIconBusy(); }));
    first = apps()->getApp(1);
    second = apps()->getApp(1);
    ASSERT_TRUE(first.image);
    // Compares addresses and not pixels: both copies and the list's own record point to the same
    // image.
    EXPECT_EQ(first.image.get(), second.image.get());
    EXPECT_EQ(first.image.get(), apps()->getAppList()[0].image.get());
}

TEST_F(PublisherTest, AFailingIconWaitsLongerAfterEveryFailureAndIsThenGivenUp) {
    const std::string icon = server.base() + "/icons/1.png";
    ASSERT_TRUE(loadAppList({200, R"({"data":{"apps":[{"app_image":")" + icon + R"("}]}})"}));
    server.script("/icons/1.png", {500, ""});
    std::vector<double> askedAt;
    // Asks again in every frame, as a screen that keeps drawing the icon would, and leaves it to
    // the manager to decide which calls send something.
    for (int frame = 0; frame < 60 * 60; ++frame) {
        std::size_t sent = server.received().size();
        apps()->onDownAppHttp(1);
        // Busy right after the call means that this call sent a request; in the other frames it
        // was held back by the pause or the icon was already given up.
        if (apps()->getIconBusy()) {
            askedAt.push_back(director()->getTotalTime());
            ASSERT_TRUE(runUntil([] { return !apps()->getIconBusy(); }));
            EXPECT_EQ(server.received().size(), sent + 1);
        }
        // Running a frame moves the director's clock on, and without that no pause would ever end.
        frames(1);
    }
    ASSERT_EQ(askedAt.size(), std::size_t(KQAppManager::kIconAttempts));
    // The least gap doubles after each failure: kFirstIconPause times 1, then 2, then 4. The gaps
    // are measured from one request to the next, so they also contain the wait for the reply,
    // hence "at least".
    for (std::size_t i = 1; i < askedAt.size(); ++i)
        EXPECT_GE(askedAt[i] - askedAt[i - 1], KQAppManager::kFirstIconPause * (1 << (i - 1))) << i;
    EXPECT_TRUE(apps()->getIconGivenUp(1));
}

TEST_F(PublisherTest, RepliesForAListEmptiedSinceAreDroppedAndTheListIsLoadedAgain) {
    const std::string icon = server.base() + "/icons/1.png";
    const std::string english = R"({"data":{"apps":[{"app_name":"One","app_image":")" + icon + R"("}]}})";
    ASSERT_TRUE(loadAppList({200, english}));
    server.script("/icons/1.png", {200, pngBytes(2, 2)});

    // An icon on its way when the language changes lands on no app of the new list.
    apps()->onDownAppHttp(1);
    // The order matters: the icon request must still be on its way when the list is emptied.
    apps()->clearAppList();
    apps()->setCountry("zh-CN");
    server.script("/v1/api/appList", {200, R"({"data":{"apps":[{"app_name":"Yi"}]}})"});
    apps()->onLoadAppHttp();
    // Waits for the old icon's reply as well, as otherwise it could still arrive after the checks
    // below.
    ASSERT_TRUE(runUntil([] { return apps()->getListReplied() && !apps()->getIconBusy(); }));
    EXPECT_EQ(apps()->getApp(1).appName, "Yi");
    // The new app has id 1 just like the old one, so a reply matched by id alone would give it the
    // wrong picture.
    EXPECT_FALSE(apps()->getApp(1).image);

    // The list request on its way when the language changes is sent again for the new language.
    server.script("/v1/api/appList", {200, english});
    apps()->setCountry("en-US");
    apps()->onLoadAppHttp();
    // Emptied before any frame has run, so the reply for en-US finds a list that no longer wants
    // it. No second onLoadAppHttp follows: the manager has to send the new request by itself.
    apps()->clearAppList();
    apps()->setCountry("zh-CN");
    server.script("/v1/api/appList", {200, R"({"data":{"apps":[{"app_name":"Er"}]}})"});
    ASSERT_TRUE(runUntil([] { return apps()->getListReplied(); }));
    EXPECT_EQ(apps()->getApp(1).appName, "Er");
    // A copy, so the size and the indexes below refer to the same moment.
    auto received = server.received();
    ASSERT_GE(received.size(), 2u);
    // The last two bodies show the order: first the request that was overtaken, then its
    // replacement with the new country.
    EXPECT_EQ(received[received.size() - 2].body, "id=10&country=en-US&limit=1000");
    EXPECT_EQ(received.back().body, "id=10&country=zh-CN&limit=1000");
}

}  // namespace
