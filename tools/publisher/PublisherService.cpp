#include "PublisherService.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <thread>

#include "FormBody.h"
#include "IconPainter.h"
#include "SampleApps.h"

namespace publisher {

namespace {
constexpr int kIconSize = 160;
constexpr const char* kJson = "application/json; charset=utf-8";

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// {"code":…,"msg":…,"data":{ what `data` writes }}
template <class Data>
std::string envelope(int code, const std::string& message, Data data) {
    // `data` is called while the inner object is open, so it must write whole key and value pairs
    // and leave that object for this function to close.
    rapidjson::StringBuffer buffer;
    Writer json(buffer);
    json.StartObject();
    json.Key("code");
    json.Int(code);
    json.Key("msg");
    json.String(message.c_str());
    json.Key("data");
    json.StartObject();
    data(json);
    json.EndObject();
    json.EndObject();
    return buffer.GetString();
}

// "data" is still present as {}, so refusals and pings have the same outline as the app list.
std::string empty(int code, const std::string& message) {
    return envelope(code, message, [](Writer&) {});
}

// The first of `fields` the form lacks, or "".
std::string missingField(const std::map<std::string, std::string>& form,
                         const std::vector<std::string>& fields) {
    // Only presence counts: "limit=" passes here and is refused later, when its text is read as a
    // number. With several fields missing, the first in the order of `fields` is named.
    for (const auto& field : fields)
        if (!form.count(field)) return field;
    return {};
}

// True means the 400 reply is already filled in and the handler must return without touching it.
bool reject(const std::map<std::string, std::string>& form, const std::vector<std::string>& fields,
            httplib::Response& response) {
    std::string missing = missingField(form, fields);
    if (missing.empty()) return false;
    response.status = 400;
    response.set_content(empty(1, "missing field " + missing), kJson);
    return true;
}
}  // namespace

PublisherService::PublisherService(const std::string& logPath, ServiceOptions options)
    : options_(std::move(options)), log_(logPath) {
    // The order ties icons to apps: icons_[0] is the picture of the first app and is served as
    // /icons/1.png. All are painted even when options_.apps shortens the list.
    for (const auto& app : sampleApps())
        icons_.push_back(paintIcon(app, kIconSize));
    addRoutes();
    // Logged once the reply is ready and before it is sent: whoever has the reply can read its line.
    server_.set_post_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        log_.write(request.method, request.target, request.body, response.status);
    });
}

int PublisherService::bind(int port) {
    // A failure leaves port_ at -1, which serve() takes as nothing to listen on.
    port_ = port == 0 ? server_.bind_to_any_port("127.0.0.1")
                      : (server_.bind_to_port("127.0.0.1", port) ? port : -1);
    return port_;
}

bool PublisherService::serve() {
    // Must be set before stopping_ is read. stop() goes the other way round, setting stopping_ and
    // then reading serving_, so either this call sees the stop and never listens, or stop() sees
    // serving_ and waits for the loop.
    serving_ = true;
    bool stopped = false;
    {
        std::lock_guard lock(stallMutex_);
        stopped = stopping_;
    }
    // A stop that came first counts as served, so an early signal is not reported as a failure.
    bool served = stopped || (port_ > 0 && server_.listen_after_bind());
    // Also frees a stop() still waiting for a loop that failed to start.
    serving_ = false;
    return served;
}

void PublisherService::stop() {
    {
        std::lock_guard lock(stallMutex_);
        stopping_ = true;
    }
    // Wakes every stalled or dripping reply. Left asleep, they would hold the server's worker
    // threads and keep serve() from finishing.
    stallEnd_.notify_all();
    // The server ignores a stop that comes before its accept loop runs, and would then serve for
    // ever: a signal right after start-up hung the stand-in. Wait for the loop unless serving ended.
    while (serving_ && !server_.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server_.stop();
}

bool PublisherService::playFault(const Target& target, httplib::Response& response) {
    auto fault = options_.faults.forRequest(target);
    if (!fault) return false;
    switch (*fault) {
        case Fault::Fail:
            response.status = 500;
            response.set_content(empty(1, "failing on purpose"), kJson);
            break;
        case Fault::Stall: {
            std::unique_lock lock(stallMutex_);
            stallEnd_.wait(lock, [this] { return stopping_; });
            response.status = 503;
            break;
        }
        case Fault::Garbage:
            // Starts like a PNG and like JSON, and is neither.
            static const char kGarbage[] = "\x89PNG\r\n{\"data\":\xff\xfe garbage \x00\x01";
            response.set_content(std::string(kGarbage, sizeof kGarbage - 1), "application/octet-stream");
            break;
        case Fault::Reset:
            // Promises 4 kB, sends the first bytes of a reply, then drops the connection.
            response.set_content_provider(
                4096, kJson, [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    static const std::string kStart =
                        "{\"code\":0,\"msg\":\"success\",\"data\":{\"apps\":[{\"app_bag\":";
                    if (offset == 0) sink.write(kStart.data(), kStart.size());
                    return offset == 0;
                });
            break;
        case Fault::Drip:
            response.set_chunked_content_provider(kJson, [this](std::size_t offset, httplib::DataSink& sink) {
                std::unique_lock lock(stallMutex_);
                if (stallEnd_.wait_for(lock, std::chrono::milliseconds(500), [this] { return stopping_; }))
                    return false;
                char byte = offset == 0 ? '{' : ' ';
                return sink.write(&byte, 1);
            });
            break;
        case Fault::Redirect: {
            static const char* const kElsewhere[] = {"file:///etc/passwd", "ftp://127.0.0.1/apps.json",
                                                     "gopher://127.0.0.1/apps"};
            response.set_redirect(kElsewhere[redirects_++ % 3], 302);
            break;
        }
        case Fault::WrongTypes:
            response.set_content(
                target.kind == Target::Icon
                    ? std::string("{\"code\":0}")
                    : R"({"code":"0","msg":7,"data":{"count":"many","apps":[{"app_bag":5,"app_name":["x"],)"
                      R"("app_url":{},"app_image":null},3,"text",[],{"app_bag":"com.example","app_name":12,)"
                      R"("app_url":true,"app_image":{"url":"http://127.0.0.1/1.png"}}]}})",
                target.kind == Target::Icon ? "image/png" : kJson);
            break;
        case Fault::Deep: {
            constexpr std::size_t kDepth = 200000;
            response.set_content(R"({"code":0,"msg":"success","data":{"apps":)" + std::string(kDepth, '[') +
                                     std::string(kDepth, ']') + "}}",
                                 kJson);
            break;
        }
        case Fault::Oversize: {
            constexpr std::size_t kSize = 9 << 20;
            std::string body = R"({"code":0,"msg":"success","data":{"apps":[]},"pad":")";
            body += std::string(kSize - body.size() - 2, 'x') + "\"}";
            response.set_content(body, kJson);
            break;
        }
        case Fault::HugeIcon:
            response.set_content(hugePicture(), "image/png");
            break;
        case Fault::Huge: {
            static constexpr std::size_t kSize = 7 << 20;
            static constexpr std::size_t kChunk = 64 << 10;
            bool list = target.kind != Target::Icon;
            response.set_chunked_content_provider(
                list ? kJson : "image/png", [this, list](std::size_t offset, httplib::DataSink& sink) {
                    static const std::string kListStart =
                        R"({"code":0,"msg":"success","data":{"apps":[]},"pad":")";
                    static const std::string kIconStart("\x89PNG\r\n\x1a\n", 8);
                    std::string piece = offset == 0 ? (list ? kListStart : kIconStart) : std::string();
                    piece.resize(std::min(kChunk, kSize - offset), 'x');
                    if (!sink.write(piece.data(), piece.size())) return false;
                    hugeBytesSent_ += piece.size();
                    if (offset + piece.size() >= kSize) sink.done();
                    return true;
                });
            break;
        }
        case Fault::Bomb:
            response.set_content(placementBomb(), "image/png");
            break;
        case Fault::Truncated: {
            const std::string& icon = icons_.empty() ? std::string() : icons_.front();
            response.set_content(icon.substr(0, icon.size() / 2), "image/png");
            break;
        }
    }
    return true;
}

// Call it after a successful bind(); until then port_ is -1 and the address leads nowhere.
std::string PublisherService::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::string PublisherService::appListReply(const std::string& country, std::size_t limit) const {
    // A prefix test: "zh-CN" and "zh-Hant-TW" get the Chinese names, and other text gets the
    // English ones.
    bool chinese = country.rfind("zh", 0) == 0;
    return envelope(0, "success", [&](Writer& json) {
        const auto& apps = sampleApps();
        // The smallest wins: a limit of 1000, 13 apps and an option of 3 give 3 entries. A limit
        // of 0 gives an empty array.
        std::size_t count = std::min({limit, apps.size(), options_.apps});
        json.Key("count");
        json.Int(int(count));
        json.Key("apps");
        json.StartArray();
        for (std::size_t i = 0; i < count; ++i) {
            const SampleApp& app = apps[i];
            json.StartObject();
            json.Key("app_bag");
            json.String(app.bag.c_str());
            json.Key("app_name");
            json.String((chinese ? app.nameZh : app.name).c_str());
            json.Key("app_url");
            json.String(("https://play.google.com/store/apps/details?id=" + app.bag).c_str());
            json.Key("app_image");
            json.String((baseUrl() + "/icons/" + std::to_string(i + 1) + ".png").c_str());
            json.EndObject();
        }
        json.EndArray();
    });
}

void PublisherService::addRoutes() {
    server_.Post("/v1/api/appList", [this](const httplib::Request& request, httplib::Response& response) {
        // Faults come before the form is read, so they also hit requests that would be refused.
        if (playFault({Target::List}, response)) return;
        auto form = parseForm(request.body);
        if (reject(form, {"id", "country", "limit"}, response)) return;
        const std::string& limitText = form["limit"];
        std::size_t limit = 0;
        auto [end, error] = std::from_chars(limitText.data(), limitText.data() + limitText.size(), limit);
        // Reading must succeed and also use up the text: "12abc" stops at the 'a', while "", "-1"
        // and a number too large for size_t give an error.
        if (error != std::errc() || end != limitText.data() + limitText.size()) {
            response.status = 400;
            response.set_content(empty(1, "limit is not a number"), kJson);
            return;
        }
        response.set_content(appListReply(form["country"], limit), kJson);
    });
    addPing("/v1/api/moreClick", {"country", "app_code"});
    addPing("/v1/api/checkCode", {"app_code", "app_bag"});
    addPing("/v1/api/commentClick", {"country", "app_code"});
    // At most four digits match, so stoul() cannot overflow; a longer number finds no route.
    server_.Get(R"(/icons/(\d{1,4})\.png)",
                [this](const httplib::Request& request, httplib::Response& response) {
                    std::size_t n = std::stoul(request.matches[1].str());
                    if (playFault({Target::Icon, n}, response)) return;
                    // N counts from 1, so 0 has to be refused before n - 1 is used as an index.
                    if (n < 1 || n > icons_.size()) {
                        response.status = 404;
                        return;
                    }
                    response.set_content(icons_[n - 1], "image/png");
                });
}

// The handler outlives this call, so it takes `fields` over as its own. Extra fields in the form
// are ignored.
void PublisherService::addPing(const std::string& path, std::vector<std::string> fields) {
    server_.Post(path, [this, fields = std::move(fields)](const httplib::Request& request,
                                                          httplib::Response& response) {
        if (playFault({Target::Ping}, response)) return;
        if (reject(parseForm(request.body), fields, response)) return;
        response.set_content(empty(0, "success"), kJson);
    });
}

}  // namespace publisher
