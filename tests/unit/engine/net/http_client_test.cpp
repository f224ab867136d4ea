/*
 * Drives the process-wide HttpClient against a local server and checks what its replies carry. A
 * request goes out through send(), its reply is queued on MainThread, and the callback runs when
 * the test thread drains that queue, so a test that waits without draining sees the reply pending
 * but not delivered. fetch() wraps the round trip for tests that need one reply at a time. Client
 * and queue outlive each test, so the fixture resets both around it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <thread>

#include "LocalServer.h"
#include "SelfSignedCertificate.h"
#include "engine/core/MainThread.h"
#include "engine/net/HttpClient.h"

using namespace engine;
using namespace std::chrono_literals;
using ::testing::HasSubstr;

namespace {
// The server is a member, so every test has its own port and hit count. TearDown runs before
// members are destroyed, which means the client has dropped its transfers by the time their server
// goes.
class Http : public ::testing::Test {
protected:
    void SetUp() override {
        // Limits stay on the singleton, so a test that lowers a timeout or a cap would otherwise
        // pass it on to the next one.
        client().setLimits({});
        MainThread::instance().discard();
    }
    void TearDown() override {
        // Shutdown comes before the discard: a transfer still running could otherwise queue a
        // reply behind it, and queued callbacks refer to locals of the finished test.
        client().shutdown();
        MainThread::instance().discard();
    }
    static HttpClient& client() { return HttpClient::instance(); }

    // Waits in real time until `done` holds or the time runs out; with `frames`, drains the main-thread
    // queue meanwhile, as the frame loop does.
    template <class Condition>
    static bool waitUntil(Condition done, std::chrono::milliseconds limit = 5s, bool frames = false) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            // The condition is checked before the clock, so one that already holds succeeds
            // whatever the limit.
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(2ms);
            // Callbacks run here, on the calling thread, and the loop tests the condition again
            // before it looks at the deadline.
            if (frames) MainThread::instance().drain();
        }
        return true;
    }
    template <class Condition>
    static bool runFramesUntil(Condition done, std::chrono::milliseconds limit = 5s) {
        return waitUntil(done, limit, true);
    }

    static HttpRequest get(const std::string& url, const std::string& tag = "t") {
        HttpRequest request;
        request.url = url;
        request.tag = tag;
        return request;
    }

    // Sends one request and waits for its reply.
    std::optional<HttpResponse> fetch(HttpRequest request) {
        std::optional<HttpResponse> reply;
        // The request is a copy, so this replaces only the copy's callback and the caller can
        // change its own request and send it again.
        request.onReply = [&](const HttpResponse& response) { reply = response; };
        client().send(std::move(request));
        runFramesUntil([&] { return reply.has_value(); });
        // Empty means that no reply came in five seconds; a failed transfer still fills it, which
        // is why callers assert the reply before they look at succeeded.
        return reply;
    }
    static std::string text(const HttpResponse& response) {
        return {response.body.begin(), response.body.end()};
    }

    engine::testing::LocalServer server;
};
}  // namespace

TEST_F(Http, RepliesArriveOnTheMainThreadDuringAFrame) {
    std::optional<HttpResponse> reply;
    std::thread::id deliveredOn;
    auto request = get(server.url("/hello"), "http_loadApp");
    request.onReply = [&](const HttpResponse& response) {
        reply = response;
        // Recorded inside the callback, because only there does the thread id tell who delivers
        // the reply.
        deliveredOn = std::this_thread::get_id();
    };
    client().send(std::move(request));
    // Waits without draining, so the finished reply stays queued and the next check can show that
    // it was not delivered early.
    ASSERT_TRUE(waitUntil([] { return MainThread::instance().pending() > 0; }));
    EXPECT_FALSE(reply) << "a finished reply waits for the frame loop";
    ASSERT_TRUE(runFramesUntil([&] { return reply.has_value(); }));
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());
    EXPECT_TRUE(reply->succeeded);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(text(*reply), "hello");
    EXPECT_EQ(reply->tag, "http_loadApp");
}

TEST_F(Http, AnyHttpStatusCountsAsACompletedTransfer) {
    const std::vector<std::tuple<std::string, long, std::string>> cases = {
        {"/hello", 200, "hello"}, {"/fail", 500, "boom"}, {"/missing", 404, ""}, {"/to-hello", 200, "hello"}};
    for (const auto& [path, status, body] : cases) {
        SCOPED_TRACE(path);
        auto reply = fetch(get(server.url(path)));
        ASSERT_TRUE(reply);
        EXPECT_TRUE(reply->succeeded) << reply->error;
        EXPECT_EQ(reply->status, status);
        // An empty expected body means the body is not compared, as for the 404, where only the
        // status matters.
        if (!body.empty()) {
            EXPECT_EQ(text(*reply), body);
        }
    }
}

TEST_F(Http, FailedTransfersSayWhy) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"http://127.0.0.1:" + std::to_string(engine::testing::closedPort()) + "/hello",
         "refused connection"},
        {server.url("/loop"), "endless redirects"},
        {server.url("/to-file"), "redirect to a file"},
        {"file:///etc/hostname", "file scheme"},
        {"ftp://127.0.0.1/x", "ftp scheme"},
        {"", "no url"},
    };
    for (const auto& [url, what] : cases) {
        SCOPED_TRACE(what);
        // The label doubles as the tag, so each case also shows that a failed reply keeps the tag
        // of its request.
        auto request = get(url, what);
        auto reply = fetch(request);
        ASSERT_TRUE(reply) << "a failure is a reply too";
        EXPECT_FALSE(reply->succeeded);
        EXPECT_FALSE(reply->error.empty());
        EXPECT_TRUE(reply->body.empty());
        EXPECT_EQ(reply->tag, what);
    }
}

TEST_F(Http, PostBodiesAndHeadersArriveIntact) {
    // The text mixes separators, a newline, UTF-8 bytes and a percent escape, so encoding or
    // decoding on the way would show: a decoded %41 would come back as A.
    std::string body = "id=10&country=zh-CN&limit=1000&name=熊猫 & raw=%41\n";
    for (int i = 0; i < 3000; ++i)
        body += char('a' + i % 26);  // large enough to span several packets
    HttpRequest request = get(server.url("/echo"), "post");
    request.method = HttpMethod::Post;
    request.body = body;
    request.headers = {"X-Test: yes"};
    auto reply = fetch(request);
    ASSERT_TRUE(reply);
    ASSERT_TRUE(reply->succeeded) << reply->error;
    EXPECT_EQ(text(*reply), body);

    // Only the address changes; method, body and headers are still set, since fetch worked on a
    // copy. The answer joins the content type and the X-Test value with a bar.
    request.url = server.url("/seen");
    reply = fetch(request);
    ASSERT_TRUE(reply);
    EXPECT_EQ(text(*reply), "application/x-www-form-urlencoded|yes") << "a form unless told otherwise";
}

TEST_F(Http, AStalledServerTimesOut) {
    HttpLimits limits;
    limits.totalTimeout = 300ms;
    client().setLimits(limits);
    EXPECT_EQ(client().getLimits().totalTimeout, 300ms);
    auto started = std::chrono::steady_clock::now();
    auto reply = fetch(get(server.url("/stall")));
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->succeeded);
    // Without its first letter the text matches both "Timed out" and "timed out".
    EXPECT_THAT(reply->error, HasSubstr("imed out"));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
}

TEST_F(Http, BodiesOverTheCapFail) {
    HttpLimits limits;
    limits.maxBodyBytes = 1000;
    client().setLimits(limits);
    // The cap is inclusive: 1000 bytes pass and 1001 fail.
    const std::vector<std::tuple<std::string, bool>> cases = {{"/bytes?n=1000", true},
                                                              {"/bytes?n=1001", false},
                                                              {"/stream?n=1000", true},
                                                              {"/stream?n=5000", false}};
    for (const auto& [path, fits] : cases) {
        SCOPED_TRACE(path);
        auto reply = fetch(get(server.url(path)));
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->succeeded, fits) << reply->error;
        // A body over the cap is dropped whole; the reply never carries its first 1000 bytes.
        EXPECT_EQ(reply->body.size(), fits ? 1000u : 0u);
        if (!fits) {
            EXPECT_THAT(reply->error, HasSubstr("larger than 1000 bytes"));
        }
    }
}

TEST_F(Http, TheDefaultCapIsEightMebibytes) {
    EXPECT_EQ(client().getLimits().maxBodyBytes, 8u << 20);
    // One byte over the cap: 8388608 + 1.
    auto reply = fetch(get(server.url("/stream?n=" + std::to_string((8 << 20) + 1))));
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->succeeded);
}

// The reader's cap ends the transfer while it downloads: a declared body over it is refused before
// any of it comes, an undeclared one is cut where it passes the cap, and the client's cap still holds.
TEST_F(Http, ARequestsOwnCapEndsItsTransferAsItPassesTheCap) {
    constexpr std::size_t kCap = 1 << 20;
    const std::size_t sevenMiB = 7 << 20;
    const struct {
        std::string path;
        std::size_t requestCap;
        bool succeeds;
        // Bounds what came over the wire, not what was kept. A body of undeclared length may
        // overshoot by the chunk that crosses the cap, so 64 KiB are allowed: 1048576 + 65536 =
        // 1114112, far below the 7340032 on offer.
        std::size_t mostReceived;
    } cases[] = {
        {"/bytes?n=" + std::to_string(sevenMiB), kCap, false, 0},
        {"/stream?n=" + std::to_string(sevenMiB), kCap, false, kCap + (64 << 10)},
        {"/stream?n=" + std::to_string(kCap), kCap, true, kCap},
        {"/stream?n=2000", 100 << 20, false, 1000 + (64 << 10)},  // never above the client's cap
    };
    HttpLimits limits;
    limits.maxBodyBytes = 1000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Only the last case asks for more than kCap and gets the 1000-byte client limit. The
        // others run under the default 8 MiB, which is above 7 MiB, so only the request's own cap
        // can stop them.
        client().setLimits(c.requestCap > kCap ? limits : HttpLimits{});
        auto request = get(server.url(c.path));
        request.maxBodyBytes = c.requestCap;
        // The client's counter runs on across requests, so each case compares the difference.
        std::uint64_t before = client().receivedBytes();
        auto reply = fetch(request);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->succeeded, c.succeeds) << reply->error;
        EXPECT_LE(reply->receivedBytes, c.mostReceived);
        EXPECT_EQ(client().receivedBytes() - before, reply->receivedBytes);
    }
}

// A request's own rule is asked for its address before anything is sent and for every redirect
// before it is followed.
TEST_F(Http, ARequestGoesOnlyWhereItsRuleAllows) {
    engine::testing::LocalServer elsewhere;
    const std::string here = server.url("");
    auto onlyHere = [here](const std::string& url) { return url.rfind(here, 0) == 0; };
    // Cuts the address down to port and path, "40123/hello" for example; the part before the slash
    // then goes into the /to-port query.
    const std::string otherPort = elsewhere.url("/hello").substr(std::string("http://127.0.0.1:").size());
    const struct {
        std::string url;
        bool succeeds;
    } cases[] = {
        {server.url("/to-hello"), true},  // a redirect within the rule
        {elsewhere.url("/hello"), false},
        {server.url("/to-port?p=" + otherPort.substr(0, otherPort.find('/'))), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto request = get(c.url);
        request.allowAddress = onlyHere;
        auto reply = fetch(request);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->succeeded, c.succeeds) << reply->error;
        if (c.succeeds) {
            EXPECT_EQ(text(*reply), "hello");
        } else {
            EXPECT_THAT(reply->error, HasSubstr("not allowed"));
        }
    }
    // Covers both refusals: the direct address and the redirect that the first server answered
    // with.
    EXPECT_EQ(elsewhere.hits(), 0) << "the other port was never contacted";
}

// A server that accepts and then sends nothing is left after the low-speed time, not the whole timeout.
TEST_F(Http, AStalledTransferEndsAtTheLowSpeedLimit) {
    HttpLimits limits;
    // Far above the four seconds checked below, so the total timeout cannot be what ends the
    // transfer.
    limits.totalTimeout = 20s;
    limits.lowSpeedTime = 1s;
    client().setLimits(limits);
    auto started = std::chrono::steady_clock::now();
    auto reply = fetch(get(server.url("/stall")));
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->succeeded);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 4s);
}

TEST_F(Http, FiftyRequestsAtOnceEachGetTheirOwnReply) {
    std::map<std::string, std::string> bodies;
    for (int i = 0; i < 50; ++i) {
        auto request = get(server.url("/tag?n=" + std::to_string(i)), std::to_string(i));
        // Runs only while this thread drains the queue, so the map needs no lock.
        request.onReply = [&](const HttpResponse& response) {
            EXPECT_TRUE(response.succeeded) << response.error;
            bodies[response.tag] = text(response);
        };
        client().send(std::move(request));
    }
    ASSERT_TRUE(runFramesUntil([&] { return bodies.size() == 50; }, 10s)) << bodies.size() << " replies";
    // The server answers with the number from the query, which is also the tag, so a reply handed
    // to the wrong request shows as a mismatch.
    for (const auto& [tag, body] : bodies)
        EXPECT_EQ(tag, body);
}

TEST_F(Http, CertificatesAreVerified) {
    auto folder = std::filesystem::temp_directory_path() / ("quiltora-tls-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    engine::testing::writeSelfSignedCertificate(folder / "cert.pem", folder / "key.pem");
    httplib::SSLServer tls((folder / "cert.pem").c_str(), (folder / "key.pem").c_str());
    ASSERT_TRUE(tls.is_valid());
    tls.Get("/hello", [](const auto&, auto& response) { response.set_content("hello", "text/plain"); });
    // The port is bound before the thread starts, so it is known and can be put in the address at
    // once.
    int port = tls.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { tls.listen_after_bind(); });

    auto reply = fetch(get("https://127.0.0.1:" + std::to_string(port) + "/hello"));
    tls.stop();
    // Joined before the assertions: a failed ASSERT returns from the test, and destroying a thread
    // that is still joinable ends the process.
    serving.join();
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->succeeded) << "a certificate nobody vouches for is refused";
    EXPECT_THAT(reply->error, HasSubstr("certificate"));
}

TEST_F(Http, ShutdownCancelsWhatIsInFlightAndNothingArrivesAfterIt) {
    int replies = 0;
    for (int i = 0; i < 3; ++i) {
        auto request = get(server.url("/stall"));
        request.onReply = [&](const HttpResponse&) { ++replies; };
        client().send(std::move(request));
    }
    // One that has finished, its reply waiting for the next frame.
    auto done = get(server.url("/hello"));
    done.onReply = [&](const HttpResponse&) { ++replies; };
    client().send(std::move(done));
    // Does not drain, so the finished reply stays queued and shutdown meets both kinds: three
    // transfers held by the server and one reply not yet delivered.
    ASSERT_TRUE(waitUntil([&] { return server.stalled() == 3 && MainThread::instance().pending() == 1; }));

    auto started = std::chrono::steady_clock::now();
    client().shutdown();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s) << "shutdown does not wait for the server";
    // The condition never holds, so this drains for the full 300 ms and gives a late reply its
    // chance to be counted.
    runFramesUntil([] { return false; }, 300ms);
    EXPECT_EQ(replies, 0);

    auto reply = fetch(get(server.url("/hello")));
    ASSERT_TRUE(reply) << "the client works again after a shutdown";
    EXPECT_TRUE(reply->succeeded);
}

TEST_F(Http, TheProcessExitsCleanlyWithRequestsInFlight) {
    // The threadsafe style runs the test binary again for the child instead of carrying on from a
    // bare fork, so the child has its own running server and client threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child leaves through std::exit, which destroys static objects but does not unwind the
    // test, so TearDown never shuts the client down first. It waits until five requests are held,
    // so that they are surely in flight at exit.
    EXPECT_EXIT(
        {
            for (int i = 0; i < 5; ++i)
                client().send(get(server.url("/stall")));
            client().send(get("http://127.0.0.1:" + std::to_string(engine::testing::closedPort()) + "/"));
            while (server.stalled() < 5)
                std::this_thread::sleep_for(5ms);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
