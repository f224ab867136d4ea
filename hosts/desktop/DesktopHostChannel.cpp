#include "hosts/desktop/DesktopHostChannel.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "engine/core/AtomicFile.h"
#include "engine/core/Director.h"
#include "engine/core/FileRead.h"
#include "engine/core/Scene.h"
#include "hosts/bridge/FreshFileNames.h"
#include "hosts/bridge/WebLinks.h"
#include "hosts/desktop/LinkOpener.h"
#include "hosts/desktop/PicturesFolder.h"
#include "hosts/desktop/overlays/AdvertOverlay.h"
#include "hosts/desktop/overlays/BannerStrip.h"
#include "hosts/desktop/overlays/NoticeOverlay.h"
#include "hosts/desktop/overlays/RewardVideoOverlay.h"
#include "hosts/overlay/OverlayKit.h"

namespace hosts {

namespace {
constexpr std::size_t kLongestShownLink = 80;

// The scene's children the overlays are added as (a new one replaces the one showing).
const char* const kBannerName = "host_banner";
// Both networks' interstitials use this name, so a second one takes the first one's place.
const char* const kInterstitialName = "host_interstitial";
const char* const kRewardVideoName = "host_reward_video";
const char* const kNoticeName = "host_notice";

// Runs `work` `seconds` from now on the game's clock (at once when no scene runs).
void later(const char* key, float seconds, std::function<void()> work) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) {
        work();
        return;
    }
    scene->scheduleOnce([work = std::move(work)](float) { work(); }, seconds, key);
}

void notify(const std::string& text) {
    overlay::attachToScene(NoticeOverlay::create(text), kNoticeName, 3);
}

// A text of 81 bytes or more comes out as 83: the first 80 and three dots.
std::string shortened(const std::string& text) {
    return text.size() <= kLongestShownLink ? text : text.substr(0, kLongestShownLink) + "...";
}

// The strip's height: the reported text's leading digits, as the game reads them.
float stripHeight(const std::string& text) {
    // Text that does not start with a number gives 0, which placeBanner() takes as no strip at
    // all; "50dp" gives 50.
    return float(std::strtol(text.c_str(), nullptr, 10));
}
}  // namespace

struct DesktopHostChannel::State {
    bool bannerWanted = false;
    bool bannerLoadStarted = false;
    bool bannerLoaded = false;
    // Tests false once the strip is gone, so the next placement creates another.
    engine::WeakRef<BannerStrip> strip;
    bool videoLoading = false;
    bool videoReady = false;
    FreshFileNames photos;
    // The last photo path handed to the game, repeated in the notices about saving and mailing;
    // empty before the first request and when no path was found.
    std::string lastPhoto;

    // A loaded banner is shown exactly while the game wants it.
    void placeBanner(float height) {
        if (!bannerLoaded || height <= 0) return;
        // A strip is made only when it is wanted, so a banner hidden before its load ends makes
        // none.
        if (!strip && bannerWanted) {
            BannerStrip* created = BannerStrip::create(height);
            if (overlay::attachToScene(created, kBannerName, 0)) strip = created;
        }
        if (strip) strip->setVisible(bannerWanted);
    }
};

// The base class copies the missing methods before `settings` is moved from, and the locale is
// parsed from the member, not from the moved-from parameter; `settings_` must therefore be
// declared ahead of `locale_`.
DesktopHostChannel::DesktopHostChannel(DesktopHostSettings settings)
    : SimulatedHost(settings.missing),
      settings_(std::move(settings)),
      locale_(parseLocale(settings_.locale)),
      state_(std::make_shared<State>()) {}

DesktopHostChannel::~DesktopHostChannel() = default;

void DesktopHostChannel::perform(const std::string& method, const Args& args) {
    using Action = std::function<void(DesktopHostChannel&, const Args&)>;
    auto interstitialOf = [](const char* text) -> Action {
        return [text](DesktopHostChannel&, const Args&) {
            overlay::attachToScene(AdvertOverlay::create("Advert", text, {}), kInterstitialName, 1);
        };
    };
    static const std::map<std::string, Action> actions = {
        {"showBanner", [](DesktopHostChannel& host, const Args&) { host.showBanner(); }},
        {"hideBanner", [](DesktopHostChannel& host, const Args&) { host.hideBanner(); }},
        {"showChartBoostInterstitial", interstitialOf("An interstitial of the first network (Chartboost).")},
        {"showAdmobInterstitial", interstitialOf("An interstitial of the second network (AdMob).")},
        {"addRewardVideo", [](DesktopHostChannel& host, const Args&) { host.addRewardVideo(); }},
        {"showRewardVideo", [](DesktopHostChannel& host, const Args&) { host.showRewardVideo(); }},
        // Both are the game's "rate us" (the bar's comment button and the home screen's badge).
        {"showCommon", [](DesktopHostChannel& host, const Args&) { host.openGamePage(); }},
        {"onCommon", [](DesktopHostChannel& host, const Args&) { host.openGamePage(); }},
        {"onOpenOther",
         [](DesktopHostChannel& host, const Args& link) { host.openLink(link.at(0), "the app's page"); }},
        {"onYinSiZhengCe", [](DesktopHostChannel& host, const Args&) { host.openPrivacyPage(); }},
        {"savePrintScreen",
         [](DesktopHostChannel& host, const Args&) { notify("Photo saved: " + host.state_->lastPhoto); }},
        {"onSewingPattern",
         [](DesktopHostChannel& host, const Args& file) { host.keepSewingPattern(file.at(0)); }},
        {"sendEmailPrintScreen",
         [](DesktopHostChannel& host, const Args&) {
             // The desktop has no mail of its own to hand the photo to: say where it is to attach it.
             notify("Photo saved, to attach to an e-mail: " + host.state_->lastPhoto);
         }},
    };
    if (auto action = actions.find(method); action != actions.end()) action->second(*this, args);
}

std::string DesktopHostChannel::answer(const std::string& method) {
    if (method == "getAdverts") return settings_.adverts ? "simulated" : "none";
    if (method == "getBannerHeight") return settings_.bannerHeight;
    if (method == "getLanguage") return settings_.language.value_or(locale_.languageTag());
    if (method == "getCountry") return settings_.country.value_or(locale_.territory);
    if (method == "getSDPictures") {
        auto folder = photoFolder(std::getenv);
        state_->lastPhoto =
            folder.empty() ? "" : state_->photos.next(folder, photoStem(std::chrono::system_clock::now()));
        // No path means no photo: the player hears why instead of a button that does nothing.
        if (state_->lastPhoto.empty())
            notify(folder.empty() ? "No photo: there is no pictures folder (no HOME)"
                                  : "No photo: the folder " + folder.string() + " cannot be written");
        return state_->lastPhoto;
    }
    return {};
}

void DesktopHostChannel::showBanner() {
    State& state = *state_;
    state.bannerWanted = true;
    float height = stripHeight(settings_.bannerHeight);
    state.placeBanner(height);
    // The banner load is started once per channel; later calls only show the strip again.
    if (state.bannerLoadStarted) return;
    state.bannerLoadStarted = true;
    later("host.banner-load", kLoadSeconds, [weak = std::weak_ptr<State>(state_), height] {
        auto state = weak.lock();
        if (!state) return;
        state->bannerLoaded = true;
        // Delivered before the strip is placed, so a hideBanner() the game makes while handling
        // the event still keeps it off the screen.
        HostChannel::deliver(HostEvent::BannerSuccess);
        state->placeBanner(height);
    });
}

void DesktopHostChannel::hideBanner() {
    state_->bannerWanted = false;
    state_->placeBanner(stripHeight(settings_.bannerHeight));
}

void DesktopHostChannel::addRewardVideo() {
    State& state = *state_;
    // A second request during a load is dropped, so one load brings one event.
    if (state.videoLoading) return;
    state.videoLoading = true;
    later("host.video-load", kLoadSeconds, [weak = std::weak_ptr<State>(state_)] {
        auto state = weak.lock();
        if (!state) return;
        // Both flags are settled before the event, so the game may ask for or show a video from
        // its handler.
        state->videoLoading = false;
        state->videoReady = true;
        HostChannel::deliver(HostEvent::RewardVideoSuccess);
    });
}

void DesktopHostChannel::showRewardVideo() {
    // With nothing loaded there is nothing to watch: report it closed at once, so the game's
    // waiting spinner goes and no reward is given.
    if (!state_->videoReady ||
        !overlay::attachToScene(RewardVideoOverlay::create([](bool watched) {
                                    HostChannel::deliver(watched ? HostEvent::RewardVideoCloseComplete
                                                                 : HostEvent::RewardVideoClose);
                                }),
                                kRewardVideoName, 2)) {
        HostChannel::deliver(HostEvent::RewardVideoClose);
        return;
    }
    // A video is used up by being shown; if the overlay could not be attached, it stays ready.
    // Showing another needs another load.
    state_->videoReady = false;
}

void DesktopHostChannel::keepSewingPattern(const std::string& file) {
    auto folder = photoFolder(std::getenv);
    std::string kept =
        folder.empty() ? ""
                       : state_->photos.next(
                             folder, photoStem(std::chrono::system_clock::now(), "quiltora-pattern"), ".pdf");
    // Copied as the game writes its own files: whole or not at all, never through a planted link.
    constexpr std::size_t kMaxPatternBytes = 256 << 20;
    std::optional<std::string> bytes =
        kept.empty() ? std::nullopt : engine::readFileText(file, kMaxPatternBytes);
    if (!bytes || !engine::writeFileAtomically(kept, *bytes)) {
        notify("The sewing pattern could not be saved in the pictures folder");
        return;
    }
    notify((openOwnFile(kept) ? "Sewing pattern saved and opened: " : "Sewing pattern saved: ") + kept);
}

// The browser coming up says enough; a notice, which might sit over a screen's buttons, comes only
// when it cannot.
void DesktopHostChannel::openLink(const std::string& link, const std::string& what) {
    if (!isWebLink(link))
        notify("Not opened (only web links are): " + shortened(link));
    else if (!openWebLink(link))
        notify("The browser could not be started for " + what);
}

void DesktopHostChannel::openPrivacyPage() {
    if (!settings_.privacyUrl.empty()) {
        openLink(settings_.privacyUrl, "the privacy policy");
        return;
    }
    if (!openOwnFile(settings_.privacyFile)) notify("The privacy policy is missing from this installation");
}

void DesktopHostChannel::openGamePage() {
    if (!settings_.gamePage.empty()) openLink(settings_.gamePage, "the game's page");
}

}  // namespace hosts
