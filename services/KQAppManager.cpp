/*
 * Two request flows work alike: a request goes out with the list generation in its tag, and the
 * reply handler compares that with the current one before touching anything but its own
 * bookkeeping. A current list reply replaces appList and restarts the icon counts; icon replies
 * then attach decoded pictures to its records, from which textures are made on first use. A
 * failure in either flow sets a game time before which further requests are ignored, so callers
 * can simply keep asking.
 */
#include "services/KQAppManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <optional>
#include <string_view>

#include "engine/core/Director.h"
#include "services/CountryCodes.h"
#include "services/KQADManager.h"
#include "services/OutsideLinks.h"
#include "services/ParentalGate.h"
#include "services/PublisherEndpoints.h"
#include "services/PublisherReply.h"
#include "services/PublisherSettings.h"
#include "services/SDKManager.h"

namespace {
void send(KQAppManager* manager, engine::HttpRequest request,
          void (KQAppManager::*handler)(const engine::HttpResponse&)) {
    // The raw pointer stays good for late replies because getInstance never destroys its object.
    request.onReply = [manager, handler](const engine::HttpResponse& reply) { (manager->*handler)(reply); };
    engine::HttpClient::instance().send(std::move(request));
}

// A plain decimal number; nothing for anything else.
std::optional<unsigned> decimal(std::string_view text) {
    // For an unsigned value from_chars takes no minus sign and reports overflow, and the end check
    // refuses trailing text, so "-1" and "12x" both give nothing.
    unsigned value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A tag "WHAT@GENERATION" split in two; nothing without a generation.
std::optional<std::pair<std::string_view, unsigned>> splitTag(const std::string& tag) {
    // "5@3" gives "5" and 3. The first part is a view into `tag`, so that string has to outlive
    // the result.
    std::size_t at = tag.rfind('@');
    if (at == std::string::npos) return std::nullopt;
    auto generation = decimal(std::string_view(tag).substr(at + 1));
    if (!generation) return std::nullopt;
    return std::pair{std::string_view(tag).substr(0, at), *generation};
}

bool isIconAddress(const std::string& url) {
    return OutsideLinks::isIconAddress(url, PublisherSettings::getApiBaseUrl());
}

constexpr double kFrameSlack = 1.0 / 120;

double gameTime() {
    return engine::Director::getInstance()->getTotalTime();
}
}  // namespace

KQAppManager* KQAppManager::getInstance() {
    static KQAppManager* manager = new KQAppManager();  // lives for the whole run
    return manager;
}

std::string KQAppManager::taggedWithGeneration(const std::string& tag) const {
    return tag + "@" + std::to_string(generation);
}

void KQAppManager::onLoadAppHttp() {
    // The views ask again every second while the list is empty: a failing service is not asked
    // that often. Pauses count from the request before, so the views' one-second steps meet them
    // (with a frame's slack for the clock's rounding).
    if (listFailures > 0 && gameTime() < listNotBefore - kFrameSlack) return;
    listReplied = false;
    listSentAt = gameTime();
    engine::HttpRequest request = PublisherEndpoints::appList(getCountry());
    request.tag = taggedWithGeneration(request.tag);
    // Replaces the smaller cap that PublisherEndpoints puts on its POST requests.
    request.maxBodyBytes = kMaxReplyBytes;
    send(this, std::move(request), &KQAppManager::onResponseCallback_Load);
}

void KQAppManager::onScreenChanged() {
    // At zero the pause check in onLoadAppHttp is skipped, and the next failure starts again from
    // the shortest pause.
    listFailures = 0;
    listNotBefore = 0;
}

void KQAppManager::onResponseCallback_Load(const engine::HttpResponse& reply) {
    auto tag = splitTag(reply.tag);
    if (!tag || tag->second != generation) {
        // Asked for a list that has been emptied since (another language): ask again.
        if (!listReplied) onLoadAppHttp();
        return;
    }
    // The old list goes even if this reply proves unusable. Ids are positions in a reply, so id 3
    // may now be another app, and failure counts kept by id must not carry over.
    appList.clear();
    resetIcons();
    listReplied = true;
    if (readAppList(reply)) {
        listFailures = 0;
        return;
    }
    // Successive failures pause for 1, 2, 4, 8, 16, 32 and then 60 seconds. Capping the shift at
    // 16 keeps a long run of failures from overflowing the int.
    double pause = std::min(kFirstListPause * double(1 << std::min(listFailures, 16)), kLongestListPause);
    ++listFailures;
    listNotBefore = listSentAt + pause;
}

bool KQAppManager::readAppList(const engine::HttpResponse& reply) {
    if (reply.body.size() > kMaxReplyBytes) return false;
    rapidjson::Document document;
    // `data` points into `document`, which therefore has to stay alive until the last entry is
    // read.
    const rapidjson::Value* data = PublisherReply::findData(reply, document);
    if (!data) return false;
    auto apps = data->FindMember("apps");
    if (apps == data->MemberEnd() || !apps->value.IsArray()) return false;
    const auto& entries = apps->value.GetArray();
    for (rapidjson::SizeType i = 0; i < entries.Size() && appList.size() < kMaxApps; ++i) {
        const rapidjson::Value& entry = entries[i];
        if (!entry.IsObject() || PublisherReply::hasUnreadableNumber(entry)) continue;
        std::string bag = PublisherReply::readString(entry, "app_bag");
        // The game does not advertise itself. Skipped entries do not count towards kMaxApps.
        if (bag == KQADManager::getInstance()->getAppBag()) continue;
        KQAPP_TYPE app;
        // Skipped entries still use up a number: if the first entry is this game, the next one
        // gets id 2.
        app.appId = int(i) + 1;
        app.appName = PublisherReply::readString(entry, "app_name");
        app.appUrl = PublisherReply::readString(entry, "app_url");
        app.appImage = PublisherReply::readString(entry, "app_image");
        app.appBag = std::move(bag);
        appList.push_back(std::move(app));
    }
    // A reply that names this game alone counts as a failure too, and so brings a pause.
    return !appList.empty();
}

void KQAppManager::resetIcons() {
    iconAttempts.clear();
    iconBytes = 0;
}

KQAPP_TYPE KQAppManager::getApp(int id) const {
    for (const KQAPP_TYPE& app : appList)
        if (app.appId == id) return app;
    return {};
}

void KQAppManager::clearAppList() {
    appList.clear();
    resetIcons();
    // Tags of transfers still running stay in iconsInFlight and fill its places until their
    // replies come. The new number keeps them apart: "5@3" does not block a request for "5@4".
    ++generation;
}

bool KQAppManager::getIconGivenUp(int id) const {
    // An unknown id ends here as well, since its empty record has an empty address.
    if (!isIconAddress(getApp(id).appImage)) return true;
    auto attempts = iconAttempts.find(id);
    return attempts != iconAttempts.end() && attempts->second.failures >= kIconAttempts;
}

void KQAppManager::onDownAppHttp(int id) {
    std::string tag = taggedWithGeneration(std::to_string(id));
    if (iconsInFlight.count(tag) || iconsInFlight.size() >= kIconsAtOnce || getIconGivenUp(id)) return;
    auto attempts = iconAttempts.find(id);
    if (attempts != iconAttempts.end() && gameTime() < attempts->second.notBefore) return;
    iconsInFlight.insert(tag);
    engine::HttpRequest request = PublisherEndpoints::appIcon(getApp(id).appImage, id);
    // Replaces the bare id set by appIcon: the reply handler needs the generation and erases
    // exactly this text from iconsInFlight.
    request.tag = tag;
    request.maxBodyBytes = kMaxIconBytes;
    // Checked on the HTTP worker for the address and every redirect: it gets its own copy of the base.
    request.allowAddress = [base = PublisherSettings::getApiBaseUrl()](const std::string& url) {
        return OutsideLinks::isIconAddress(url, base);
    };
    send(this, std::move(request), &KQAppManager::onResponseCallback_Down);
}

void KQAppManager::onResponseCallback_Down(const engine::HttpResponse& reply) {
    // Comes before every check, so that a failed or outdated transfer also frees its place;
    // otherwise kIconsAtOnce such replies would stop all icon downloads.
    iconsInFlight.erase(reply.tag);
    auto tag = splitTag(reply.tag);
    if (!tag || tag->second != generation) return;
    auto parsedId = decimal(tag->first);
    // Ids start at 1, and the upper bound keeps the conversion to int in range.
    if (!parsedId || *parsedId == 0 || *parsedId > unsigned(INT_MAX)) return;
    int id = int(*parsedId);
    if (!PublisherReply::isAccepted(reply) || reply.body.size() > kMaxIconBytes) return onIconFailed(id);
    std::vector<uint8_t> bytes(reply.body.begin(), reply.body.end());
    engine::Image decoded;
    if (!engine::Image::decode(bytes, decoded, engine::Image::outsideRules(kMaxIconSide)))
        return onIconFailed(id);
    // Shrinking comes before the budget check, so the kept size is what counts. At four bytes a
    // pixel, a 192 by 192 icon takes 147456 bytes, and a hundred of them fit in the 16777216
    // allowed.
    auto image = std::make_shared<const engine::Image>(decoded.scaledToFit(kKeptIconSide));
    if (iconBytes + image->dataLength() > kIconBudgetBytes) {
        iconAttempts[id].failures = kIconAttempts;  // it would never fit: given up
        return;
    }
    for (KQAPP_TYPE& app : appList) {
        // A record that already has its picture keeps it, so its bytes are not added to iconBytes
        // twice.
        if (app.appId != id || app.image) continue;
        app.image = image;
        iconBytes += image->dataLength();
    }
}

engine::Texture* KQAppManager::getIconTexture(int id) {
    for (KQAPP_TYPE& app : appList) {
        if (app.appId != id || !app.image) continue;
        // Made on the first request for it. The record holds the reference, which ends when the
        // list is emptied or replaced.
        if (!app.texture) app.texture = engine::Texture::create(*app.image);
        return app.texture.get();
    }
    return nullptr;
}

void KQAppManager::onIconFailed(int id) {
    IconAttempts& attempts = iconAttempts[id];
    // The pauses are 2, 4 and 8 seconds, counted from the failure rather than from the sending as
    // for the list. The fourth failure reaches kIconAttempts, after which getIconGivenUp stops
    // further requests.
    double pause = kFirstIconPause * double(1 << std::min(attempts.failures, 16));
    ++attempts.failures;
    attempts.notBefore = gameTime() + pause;
}

void KQAppManager::clickApp(int id) {
    // A copy, because the list may have changed by the time the gate's question is answered.
    std::string url = getApp(id).appUrl;
    // An app without a link leads nowhere: the host refuses it, no grown-up is needed.
    if (url.empty())
        SDKManager::onOpenOther(url);
    else
        ParentalGate::guard([url] { SDKManager::onOpenOther(url); });
}

void KQAppManager::onClickAppHttp() {
    // This ping carries country code A from KQADManager, not the code B that this class's own
    // getCountry returns.
    send(this, PublisherEndpoints::moreClick(KQADManager::getInstance()->getCountry()),
         &KQAppManager::onResponseCallback_Click);
}

void KQAppManager::onResponseCallback_Click(const engine::HttpResponse&) {}

std::string KQAppManager::getCountry() {
    // Empty stands for "not worked out yet", so setting an empty code brings the device's language
    // back.
    if (country.empty()) country = countryCodeForLanguage(SDKManager::getLanguage());
    return country;
}
