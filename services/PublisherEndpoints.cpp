/*
 * Requests are built here but not sent. The POSTs share one path: formBody encodes the parameters,
 * then post adds address, method, reply cap and tag. The icon GET takes its whole address from the
 * app list, and KQAppManager adjusts tags and caps before sending.
 */
#include "services/PublisherEndpoints.h"

#include "services/KQADManager.h"
#include "services/PublisherSettings.h"

namespace PublisherEndpoints {
namespace {
bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

void appendEncoded(std::string& out, const std::string& value) {
    static const char* const kHex = "0123456789ABCDEF";
    // Going through unsigned char keeps both hex indexes between 0 and 15 for bytes above 0x7f. A
    // space becomes "%20", and the two UTF-8 bytes of "é" become "%C3%A9".
    for (unsigned char c : value) {
        if (isUnreserved(c)) {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
}

engine::HttpRequest post(const char* path, std::string body, const char* tag) {
    engine::HttpRequest request;
    request.maxBodyBytes = kPingReplyBytes;  // the list asks for more
    // The two parts are joined as they are, so the slash comes from `path`.
    request.url = PublisherSettings::getApiBaseUrl() + path;
    request.method = engine::HttpMethod::Post;
    request.body = std::move(body);
    request.tag = tag;
    return request;
}
}  // namespace

std::string formBody(std::initializer_list<std::pair<const char*, std::string>> parameters) {
    std::string body;
    // Pairs keep their given order, as in "id=10&country=en-US&limit=1000". Keys are written
    // unencoded and must be plain; an "&" inside a value becomes "%26" and cannot start a new
    // pair.
    for (const auto& [key, value] : parameters) {
        if (!body.empty()) body += '&';
        body += key;
        body += '=';
        appendEncoded(body, value);
    }
    return body;
}

engine::HttpRequest appList(const std::string& countryB) {
    return post("/v1/api/appList", formBody({{"id", "10"}, {"country", countryB}, {"limit", "1000"}}),
                "http_loadApp");
}

// Sets neither a reply cap nor an address rule; onDownAppHttp adds both.
engine::HttpRequest appIcon(const std::string& imageUrl, int appId) {
    engine::HttpRequest request;
    request.url = imageUrl;
    request.method = engine::HttpMethod::Get;
    request.tag = std::to_string(appId);
    return request;
}

engine::HttpRequest moreClick(const std::string& countryA) {
    return post("/v1/api/moreClick",
                formBody({{"country", countryA}, {"app_code", KQADManager::getInstance()->getAppCode()}}),
                "http_ClickApp");
}

engine::HttpRequest checkCode() {
    return post("/v1/api/checkCode",
                formBody({{"app_code", KQADManager::getInstance()->getAppCode()},
                          {"app_bag", KQADManager::getInstance()->getAppBag()}}),
                "http_Check");
}

engine::HttpRequest commentClick(const std::string& countryA) {
    return post("/v1/api/commentClick",
                formBody({{"country", countryA}, {"app_code", KQADManager::getInstance()->getAppCode()}}),
                "http_ClickRateUs");
}
}  // namespace PublisherEndpoints
