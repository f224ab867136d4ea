#include "services/KQAppManager.h"

#include <charconv>

#include "services/CountryCodes.h"
#include "services/KQADManager.h"
#include "services/PublisherEndpoints.h"
#include "services/PublisherReply.h"
#include "services/SDKManager.h"

namespace {
void send(KQAppManager* manager, engine::HttpRequest request,
          void (KQAppManager::*handler)(const engine::HttpResponse&)) {
    request.onReply = [manager, handler](const engine::HttpResponse& reply) { (manager->*handler)(reply); };
    engine::HttpClient::instance().send(std::move(request));
}

// The app id an icon reply is tagged with; 0 for anything but a plain decimal number.
int idFromTag(const std::string& tag) {
    int id = 0;
    auto [end, error] = std::from_chars(tag.data(), tag.data() + tag.size(), id);
    return error == std::errc() && end == tag.data() + tag.size() ? id : 0;
}
}  // namespace

KQAppManager* KQAppManager::getInstance() {
    static KQAppManager* manager = new KQAppManager();  // lives for the whole run
    return manager;
}

void KQAppManager::onLoadAppHttp() {
    listReplied = false;
    send(this, PublisherEndpoints::appList(getCountry()), &KQAppManager::onResponseCallback_Load);
}

void KQAppManager::onResponseCallback_Load(const engine::HttpResponse& reply) {
    appList.clear();
    listReplied = true;
    rapidjson::Document document;
    const rapidjson::Value* data = PublisherReply::findData(reply, document);
    if (!data) return;
    auto apps = data->FindMember("apps");
    if (apps == data->MemberEnd() || !apps->value.IsArray()) return;
    const auto& entries = apps->value.GetArray();
    for (rapidjson::SizeType i = 0; i < entries.Size(); ++i) {
        const rapidjson::Value& entry = entries[i];
        if (!entry.IsObject()) continue;
        std::string bag = PublisherReply::readString(entry, "app_bag");
        if (bag == KQADManager::getInstance()->getAppBag()) continue;
        KQAPP_TYPE app;
        app.appId = int(i) + 1;
        app.appName = PublisherReply::readString(entry, "app_name");
        app.appUrl = PublisherReply::readString(entry, "app_url");
        app.appImage = PublisherReply::readString(entry, "app_image");
        app.appBag = std::move(bag);
        appList.push_back(std::move(app));
    }
}

KQAPP_TYPE KQAppManager::getApp(int id) const {
    for (const KQAPP_TYPE& app : appList)
        if (app.appId == id) return app;
    return {};
}

void KQAppManager::onDownAppHttp(int id) {
    if (iconBusy) return;
    iconBusy = true;
    send(this, PublisherEndpoints::appIcon(getApp(id).appImage, id), &KQAppManager::onResponseCallback_Down);
}

void KQAppManager::onResponseCallback_Down(const engine::HttpResponse& reply) {
    iconBusy = false;
    if (!PublisherReply::isAccepted(reply)) return;
    int id = idFromTag(reply.tag);
    if (id <= 0) return;
    auto image = std::make_shared<engine::Image>();
    if (!engine::Image::decode(std::vector<uint8_t>(reply.body.begin(), reply.body.end()), *image)) return;
    for (KQAPP_TYPE& app : appList)
        if (app.appId == id) app.image = image;
}

void KQAppManager::clickApp(int id) {
    SDKManager::onOpenOther(getApp(id).appUrl);
}

void KQAppManager::onClickAppHttp() {
    send(this, PublisherEndpoints::moreClick(KQADManager::getInstance()->getCountry()),
         &KQAppManager::onResponseCallback_Click);
}

void KQAppManager::onResponseCallback_Click(const engine::HttpResponse&) {}

std::string KQAppManager::getCountry() {
    if (country.empty()) country = countryCodeForLanguage(SDKManager::getLanguage());
    return country;
}
