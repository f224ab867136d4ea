/*
 * Passes the game's requests to the host through HostChannel and turns the host's call-backs into
 * changes of the play state and of the game side. A banner moves the layout only when it is both
 * loaded and wanted, and these can come about in either order, so showBanner and onBannerSuccess
 * both end in changeBanner, which tests the two flags. Advert requests look at the answer
 * askAdverts stored, so it has to run before them. A step whose channel or game side is not
 * installed does nothing.
 */
#include "services/SDKManager.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "services/OutsideLinks.h"
#include "services/SDKGameSide.h"
#include "state/DataManager.h"

namespace {
const char* const kNoArgs = "()V";
const char* const kReturnsString = "()Ljava/lang/String;";
constexpr int kBannerMargin = 15;

void callHost(const char* method) {
    if (HostChannel* host = HostChannel::current()) host->callVoid(method, kNoArgs);
}

// No channel and no answer both become an empty string, so a caller cannot tell them from a host
// that answered with empty text.
std::string askHost(const char* method) {
    HostChannel* host = HostChannel::current();
    if (!host) return {};
    return host->callString(method, kReturnsString).value_or(std::string());
}

// The backdrop under the banner strip, a child of the running scene made at start-up.
void setBannerBackdropVisible(bool visible) {
    // Looked up on every call rather than kept, so a change of scene cannot leave a stale pointer
    // to the old backdrop.
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    if (engine::Node* backdrop = scene->getChildByName("banner_bg")) backdrop->setVisible(visible);
}

void setMainLayerPositionY(float y) {
    if (SDKGameSide* game = SDKGameSide::current()) game->setMainLayerPositionY(y);
}

// A leading decimal integer (after blanks, with an optional sign); 0 when there is none. Values too
// large for the margin to be added saturate instead of overflowing.
int leadingInteger(const std::string& text) {
    // Leaves room for the margin: "99999999999" stops at INT_MAX - 15, and getBannerHeight's
    // addition then gives exactly INT_MAX. Ordinary text such as "50px" reads as 50 and makes a
    // height of 65.
    constexpr long long kLimit = INT_MAX - kBannerMargin;
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    // Clamping after every digit keeps the next multiplication by ten well inside a long long,
    // however many digits the host sends.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = std::min(value * 10 + (text[i] - '0'), kLimit);
    return int(negative ? -value : value);
}
}  // namespace

void SDKManager::askAdverts() {
    HostChannel* host = HostChannel::current();
    auto answer = host ? host->callString("getAdverts", kReturnsString) : std::nullopt;
    // An empty optional compares unequal to "none", so a missing channel or method counts as
    // having adverts.
    DataManager::getInstance()->setAdverts(answer != "none");
}

bool SDKManager::hasAdverts() {
    return DataManager::getInstance()->getAdverts();
}

void SDKManager::showBanner() {
    if (!hasAdverts()) return;
    // Set before changeBanner, which returns early while the banner is not wanted. If the banner
    // has not loaded yet, the flag stays set and onBannerSuccess does the lifting later.
    DataManager::getInstance()->setBannerVisible(true);
    changeBanner();
    callHost("showBanner");
}

void SDKManager::changeBanner() {
    DataManager* data = DataManager::getInstance();
    if (!data->getAdverts() || !data->getBannerSuccess() || !data->getBannerVisible()) return;
    setBannerBackdropVisible(true);
    setMainLayerPositionY(float(getBannerHeight()));
}

void SDKManager::hideBanner() {
    setBannerBackdropVisible(false);
    DataManager::getInstance()->setBannerVisible(false);
    // The layout is put back even without adverts; only the host call depends on them. The loaded
    // flag is left alone, so the next showBanner can lift the layer at once.
    setMainLayerPositionY(0);
    if (hasAdverts()) callHost("hideBanner");
}

int SDKManager::getBannerHeight() {
    HostChannel* host = HostChannel::current();
    auto text = host ? host->callString("getBannerHeight", kReturnsString) : std::nullopt;
    if (!text) return kBannerMargin;
    return leadingInteger(*text) + kBannerMargin;
}

void SDKManager::showCBInterstial() {
    if (hasAdverts()) callHost("showChartBoostInterstitial");
}
void SDKManager::showAmobInterstial() {
    if (hasAdverts()) callHost("showAdmobInterstitial");
}
void SDKManager::addRewardVideo() {
    if (hasAdverts()) callHost("addRewardVideo");
}

// Answers from the game side's flag without asking the host: onRewardVideoSuccess sets it and
// showRewardVideo clears it.
bool SDKManager::isRewardVideoLoader() {
    SDKGameSide* game = SDKGameSide::current();
    return game && game->getRewardVideoSuccess();
}

void SDKManager::showRewardVideo() {
    if (!hasAdverts()) return;
    if (SDKGameSide* game = SDKGameSide::current()) {
        // Done before the host is called, so the music is already stopped when the video starts;
        // onRewardVideoClose starts it again. Clearing the flag makes isRewardVideoLoader false
        // until the host reports another loaded video.
        game->onStopBgSoundAD();
        game->setRewardVideoSuccess(false);
    }
    callHost("showRewardVideo");
}

void SDKManager::showCommon() {
    callHost("showCommon");
}
void SDKManager::onCommon() {
    callHost("onCommon");
}
void SDKManager::onYinSiZhengCe() {
    callHost("onYinSiZhengCe");
}

void SDKManager::onOpenOther(const std::string& target) {
    // The target comes from the publisher's list: whatever host opens it, only a web link goes.
    if (!OutsideLinks::isOpenableLink(target)) return;
    if (HostChannel* host = HostChannel::current())
        host->callVoid("onOpenOther", "(Ljava/lang/String;)V", {target});
}

bool SDKManager::onSewingPattern(const std::string& file) {
    HostChannel* host = HostChannel::current();
    return host && host->callVoid("onSewingPattern", "(Ljava/lang/String;)V", {file});
}

std::string SDKManager::getLanguage() {
    return askHost("getLanguage");
}
std::string SDKManager::getCountry() {
    return askHost("getCountry");
}

void SDKManager::onRewardVideoClose(bool watched) {
    if (SDKGameSide* game = SDKGameSide::current()) {
        game->onPlayBgSoundAD();
        game->onRewardVideoClose(watched);
    }
}

void SDKManager::onRewardVideoSuccess() {
    if (SDKGameSide* game = SDKGameSide::current()) game->setRewardVideoSuccess(true);
}

void SDKManager::onBannerSuccess() {
    DataManager* data = DataManager::getInstance();
    // The flag is never cleared here, so a repeated report returns before it can move the layer
    // again.
    if (data->getBannerSuccess()) return;
    data->setBannerSuccess(true);
    if (data->getBannerVisible()) changeBanner();
}

void SDKManager::onHostEvent(HostEvent event) {
    switch (event) {
        case HostEvent::RewardVideoClose:
            onRewardVideoClose(false);
            break;
        case HostEvent::RewardVideoCloseComplete:
            onRewardVideoClose(true);
            break;
        case HostEvent::RewardVideoSuccess:
            onRewardVideoSuccess();
            break;
        case HostEvent::BannerSuccess:
            onBannerSuccess();
            break;
    }
}
