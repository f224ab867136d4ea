/*
 * Runs the real service on a free local port and checks it through an HTTP client, along with the
 * form parser and the fault table by themselves. The fixture serves from a second thread and logs
 * to a temporary file; tests that need options or their own timing build a service directly. In
 * each case the order is bind, serve on a thread, send requests, stop, join.
 */
#include <cairo.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "FormBody.h"
#include "PublisherService.h"

namespace fs = std::filesystem;
using publisher::PublisherService;

namespace {
// Gives each test a fresh service without faults, a client for it and a log file. bind() finishes
// before the thread starts, so the port is known to both the client and the served links.
class Publisher : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_GT(port = service.bind(0), 0);
        serving = std::thread([this] { service.serve(); });
        client = std::make_unique<httplib::Client>("127.0.0.1", port);
    }
    void TearDown() override {
        // stop() has to come before join(), since serve() returns only once it is told to end.
        service.stop();
        serving.join();
        fs::remove(logPath);
    }
    // A POST as the game sends it: a raw form body.
    httplib::Result post(const std::string& path, const std::string& body) {
        return client->Post(path.c_str(), body, "application/x-www-form-urlencoded");
    }
    static rapidjson::Document json(const httplib::Result& reply) {
        rapidjson::Document document;
        document.Parse(reply->body.c_str());
        return document;
    }
    // Can be read as soon as a reply has arrived, because the line is written and flushed before
    // the reply goes out.
    std::vector<std::string> logLines() const {
        std::ifstream in(logPath);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // The size of a PNG, or 0 when it does not decode.
    static int pngWidth(const std::string& bytes) {
        struct Reader {
            const std::string& bytes;
            std::size_t at = 0;
        } reader{bytes};
        cairo_surface_t* image = cairo_image_surface_create_from_png_stream(
            [](void* closure, unsigned char* data, unsigned int length) {
                auto& r = *static_cast<Reader*>(closure);
                // Cairo asks for exact amounts, so running short is an error; a picture cut off in
                // the middle therefore fails to decode and gives width 0.
                if (r.bytes.size() - r.at < length) return CAIRO_STATUS_READ_ERROR;
                std::copy_n(r.bytes.data() + r.at, length, data);
                r.at += length;
                return CAIRO_STATUS_SUCCESS;
            },
            &reader);
        int width =
            cairo_surface_status(image) == CAIRO_STATUS_SUCCESS ? cairo_image_surface_get_width(image) : 0;
        cairo_surface_destroy(image);
        return width;
    }

    // Declared before `service`, which is built from it: members are initialised in the order they
    // are declared. The process id keeps test programs that run at the same time from sharing a
    // log.
    std::string logPath =
        (fs::temp_directory_path() / ("quiltora-publisher-" + std::to_string(::getpid()))).string();
    PublisherService service{logPath};
    int port = 0;
    std::thread serving;
    std::unique_ptr<httplib::Client> client;
};
}  // namespace

TEST_F(Publisher, TheAppListNamesAboutADozenAppsWithTheGameAmongThem) {
    auto reply = post("/v1/api/appList", "id=10&country=en-US&limit=1000");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    auto document = json(reply);
    ASSERT_TRUE(document.IsObject());
    EXPECT_EQ(document["code"].GetInt(), 0);
    const auto& apps = document["data"]["apps"];
    ASSERT_TRUE(apps.IsArray());
    // A range and not the exact 13, so the catalogue may change a little without breaking the
    // test.
    EXPECT_GE(apps.Size(), 10u);
    EXPECT_LE(apps.Size(), 14u);
    bool hasGame = false;
    for (const auto& app : apps.GetArray()) {
        for (const char* field : {"app_bag", "app_name", "app_url", "app_image"}) {
            ASSERT_TRUE(app.HasMember(field) && app[field].IsString()) << field;
            EXPECT_GT(app[field].GetStringLength(), 0u) << field;
        }
        hasGame |= std::string(app["app_bag"].GetString()) == "com.brimble.Quiltora";
        // Found at position 0, so the link starts with the address this service is bound to, port
        // included.
        EXPECT_EQ(std::string(app["app_image"].GetString()).rfind(service.baseUrl() + "/icons/", 0), 0u);
    }
    EXPECT_TRUE(hasGame);
    EXPECT_STREQ(apps[0]["app_name"].GetString(), "Puppy Spa");

    auto chinese = json(post("/v1/api/appList", "id=10&country=zh-CN&limit=3"));
    EXPECT_EQ(chinese["data"]["apps"].Size(), 3u) << "the limit is honoured";
    EXPECT_STREQ(chinese["data"]["apps"][0]["app_name"].GetString(), "小狗水疗");
}

TEST_F(Publisher, IconsAreRealPngs) {
    auto list = json(post("/v1/api/appList", "id=10&country=en-US&limit=1000"));
    std::string firstIcon = list["data"]["apps"][0]["app_image"].GetString();
    // The client already knows host and port, so only the path of the link is passed on.
    auto icon = client->Get(firstIcon.substr(service.baseUrl().size()).c_str());
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->status, 200);
    EXPECT_EQ(icon->get_header_value("Content-Type"), "image/png");
    EXPECT_EQ(pngWidth(icon->body), 160);
    // One below the first icon, one past the last, and a name that the route's pattern does not
    // match.
    for (const char* missing : {"/icons/0.png", "/icons/999.png", "/icons/x.png"}) {
        auto reply = client->Get(missing);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 404) << missing;
    }
}

TEST_F(Publisher, PingsAnswerAndRequestsWithoutTheirFieldsAreRefused) {
    // Each case is path, body and expected status. The last two differ in kind: one lacks the
    // limit, the other has one that is not a number.
    const std::vector<std::tuple<std::string, std::string, int>> cases = {
        {"/v1/api/moreClick", "country=de-DE&app_code=Q1234567", 200},
        {"/v1/api/checkCode", "app_code=Q1234567&app_bag=com.brimble.Quiltora", 200},
        {"/v1/api/commentClick", "country=other&app_code=Q1234567", 200},
        {"/v1/api/commentClick", "country=other", 400},
        {"/v1/api/checkCode", "", 400},
        {"/v1/api/appList", "id=10&country=en-US", 400},
        {"/v1/api/appList", "id=10&country=en-US&limit=lots", 400},
    };
    for (const auto& [path, body, status] : cases) {
        SCOPED_TRACE(path + " " + body);
        auto reply = post(path, body);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, status);
        auto document = json(reply);
        // Refusals must carry a "data" object too, so a reader can rely on the same outline for
        // both outcomes.
        ASSERT_TRUE(document.IsObject() && document.HasMember("data") && document["data"].IsObject());
        EXPECT_EQ(document["code"].GetInt(), status == 200 ? 0 : 1);
    }
}

TEST_F(Publisher, EveryRequestIsLoggedOnOneLine) {
    post("/v1/api/checkCode", "app_code=Q1234567&app_bag=com.brimble.Quiltora");
    // A raw line break and a tab in the body must come out as \n and \t in the log, or this
    // request would spread over two lines and gain a column.
    post("/v1/api/moreClick", "country=zh-CN&app_code=\nQ1\t");
    client->Get("/icons/1.png");
    // A path without a route is logged as well, with the 404 the server gives it.
    client->Get("/nowhere");
    EXPECT_EQ(logLines(), (std::vector<std::string>{
                              "POST\t/v1/api/checkCode\tapp_code=Q1234567&app_bag=com.brimble.Quiltora\t200",
                              "POST\t/v1/api/moreClick\tcountry=zh-CN&app_code=\\nQ1\\t\t200",
                              "GET\t/icons/1.png\t\t200",
                              "GET\t/nowhere\t\t404",
                          }));
}

TEST(PublisherFaults, AreAimedAtTargetsAndTheSingleIconBeforeAllIcons) {
    using publisher::Fault;
    using publisher::Target;
    publisher::Faults faults;
    // A known fault with a bad target and an unknown fault with a good target are both refused.
    // Icons count from 1, so "icon=0" is no target, and neither is a number that is missing or not
    // numeric.
    for (auto [fault, target] : std::vector<std::pair<std::string, std::string>>{{"fail", "nothing"},
                                                                                 {"break", "list"},
                                                                                 {"stall", "icon=0"},
                                                                                 {"stall", "icon=x"},
                                                                                 {"fail", "icon="}})
        EXPECT_FALSE(faults.add(fault, target)) << fault << " " << target;
    // The refused calls must have left nothing behind.
    EXPECT_FALSE(faults.forRequest({Target::List}));
    ASSERT_TRUE(faults.add("garbage", "icons"));
    ASSERT_TRUE(faults.add("stall", "icon=3"));
    ASSERT_TRUE(faults.add("fail", "pings"));
    // Icon 3 has a fault of its own and icon 4 falls back to the one for all icons.
    EXPECT_EQ(faults.forRequest({Target::Icon, 3}), Fault::Stall);
    EXPECT_EQ(faults.forRequest({Target::Icon, 4}), Fault::Garbage);
    EXPECT_EQ(faults.forRequest({Target::Ping}), Fault::Fail);
    EXPECT_FALSE(faults.forRequest({Target::List}));
    // Nothing was aimed at the list until now, so "all" is what reaches it.
    ASSERT_TRUE(faults.add("stall", "all"));
    EXPECT_EQ(faults.forRequest({Target::List}), Fault::Stall);
}

TEST(PublisherService, PlaysItsFaultsAndServesAShorterCatalogue) {
    publisher::ServiceOptions options;
    options.apps = 3;
    ASSERT_TRUE(options.faults.add("fail", "pings"));
    ASSERT_TRUE(options.faults.add("garbage", "icon=1"));
    ASSERT_TRUE(options.faults.add("stall", "icon=3"));
    // With an empty path no log is written. The options are moved in, so the faults must be added
    // before this.
    PublisherService service("", std::move(options));
    int port = service.bind(0);
    ASSERT_GT(port, 0);
    std::thread serving([&] { service.serve(); });
    httplib::Client client("127.0.0.1", port);
    // 300,000 microseconds, or 0.3 s: the stalled icon below then costs the test only a short
    // wait.
    client.set_read_timeout(0, 300'000);

    auto list = client.Post("/v1/api/appList", "id=10&country=en-US&limit=1000", "text/plain");
    ASSERT_TRUE(list);
    rapidjson::Document document;
    document.Parse(list->body.c_str());
    // The request asks for 1000, so the 3 comes from options.apps.
    EXPECT_EQ(document["data"]["apps"].Size(), 3u);
    auto ping = client.Post("/v1/api/moreClick", "country=de-DE&app_code=Q1234567", "text/plain");
    ASSERT_TRUE(ping);
    EXPECT_EQ(ping->status, 500);
    auto garbage = client.Get("/icons/1.png");
    ASSERT_TRUE(garbage);
    EXPECT_EQ(garbage->status, 200);
    EXPECT_EQ(garbage->body.rfind("\x89PNG", 0), 0u);
    document.Parse(garbage->body.c_str());
    // The body starts like a PNG and yet must fail as JSON, whichever way a reader tries it.
    EXPECT_TRUE(document.HasParseError());
    // Faults are aimed at icons 1 and 3, so the one between them must still be served normally.
    auto good = client.Get("/icons/2.png");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->status, 200);
    EXPECT_FALSE(client.Get("/icons/3.png"));  // no answer while the service runs

    // Icon 3's handler is still waiting inside the service although its client has given up;
    // stop() releases it so that the join can finish.
    service.stop();
    serving.join();
}

TEST(PublisherForm, ReadsRawPairs) {
    using Form = std::map<std::string, std::string>;
    EXPECT_EQ(publisher::parseForm("id=10&country=zh-Hant-TW&limit=1000"),
              (Form{{"id", "10"}, {"country", "zh-Hant-TW"}, {"limit", "1000"}}));
    // An empty pair is skipped, "b" gets an empty value, only the first '=' splits "c=x=y", and
    // the second "a" replaces the first.
    EXPECT_EQ(publisher::parseForm("a=1&b&&c=x=y&a=2"), (Form{{"a", "2"}, {"b", ""}, {"c", "x=y"}}));
    // Three escapes make the three UTF-8 bytes of one character, '+' stays a plus, and a '%'
    // without two hex digits is kept.
    EXPECT_EQ(publisher::parseForm("name=%E7%86%8A+cat&raw=100%&odd=%zz%4"),
              (Form{{"name", "熊+cat"}, {"raw", "100%"}, {"odd", "%zz%4"}}));
    EXPECT_TRUE(publisher::parseForm("").empty());
}

// The stand-in is stopped by a signal at any moment after start-up, even before its accept loop runs.
TEST(PublisherStop, AStopRightAfterTheStartEndsServing) {
    // Whether the stop lands before serve(), during its start or after the loop runs depends on
    // the scheduler, so many rounds are needed to meet the different orders.
    for (int i = 0; i < 100; ++i) {
        PublisherService service{""};
        ASSERT_GT(service.bind(0), 0);
        // serve() must report success even when the stop came first; if the stop were lost, the
        // join below would hang.
        std::thread serving([&] { EXPECT_TRUE(service.serve()); });
        service.stop();
        serving.join();
    }
}
