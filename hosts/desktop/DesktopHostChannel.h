#pragma once
// The desktop's stand-in for the Android host, so that every flow can be played with a mouse:
//   - banner: the first "showBanner" loads it (reported kLoadSeconds later); a loaded banner shows as
//     a strip of the reported height at the bottom while the game wants it;
//   - interstitials: a card over the game with a close button;
//   - rewarded videos: "addRewardVideo" loads one (reported kLoadSeconds later), "showRewardVideo"
//     plays it in an overlay that can be watched to the end or closed early;
//   - no adverts at all unless its settings ask for the stand-ins ("getAdverts");
//   - language and country from the locale; links, the privacy page (the one installed with the game
//     unless a web page is given) and the game's own page for rating it in the desktop's browser (web
//     links only); photos and sewing patterns under the user's pictures folder (a pattern also opens
//     in the desktop's viewer).
// Overlays are nodes of the running scene, drawn above the game and taking touches before it.
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "hosts/bridge/SimulatedHost.h"
#include "hosts/desktop/DesktopLocale.h"

namespace hosts {

struct DesktopHostSettings {
    std::string bannerHeight = "50";
    std::set<std::string> missing;
    // The privacy-policy page on the web; empty: the page shipped with the game (privacyFile).
    std::string privacyUrl;
    // The POSIX locale the language and country come from, unless they are given.
    std::string locale;
    std::optional<std::string> language, country;
    // Whether "getAdverts" says the host has its stand-ins for adverts; a family's desktop has none.
    bool adverts = false;
    // The privacy page installed with the game (an absolute path to an HTML file).
    std::string privacyFile{};
    // The game's own page, which rating it ("onCommon", "showCommon") opens; empty: nothing happens.
    std::string gamePage{};
};

class DesktopHostChannel final : public SimulatedHost {
public:
    static constexpr float kLoadSeconds = 1;

    explicit DesktopHostChannel(DesktopHostSettings settings);
    ~DesktopHostChannel() override;

protected:
    void perform(const std::string& method, const Args& args) override;
    std::string answer(const std::string& method) override;

private:
    struct State;

    void showBanner();
    void hideBanner();
    void addRewardVideo();
    void showRewardVideo();
    void openLink(const std::string& link, const std::string& what);
    void openPrivacyPage();
    // The game's page, when it has one; nothing at all when it has none.
    void openGamePage();
    // A copy of the game's pattern in the pictures folder, opened in the desktop's viewer.
    void keepSewingPattern(const std::string& file);

    DesktopHostSettings settings_;
    LocaleParts locale_;
    // Shared with the timers on the scene, which may outlive the channel.
    std::shared_ptr<State> state_;
};

}  // namespace hosts
