#pragma once
// The game's requests to the host application (adverts, host actions, language, country, links,
// privacy page) and its handling of the host's advert call-backs. Each request calls one method of
// the host's bridge through the installed HostChannel and is skipped silently when the host lacks it.
// The bridge keeps no state: the banner flags live in the play state, the rewarded-video flag with
// the lock manager (through SDKGameSide).
#include <string>

#include "services/HostChannel.h"

class SDKManager {
public:
    // ---- whether there are adverts ----
    // Asks the host once, at start-up, and keeps the answer in the play state: a host whose
    // "getAdverts" answers "none" shows none; a host without the method (Android's) has them. With no
    // adverts every advert request below is skipped, so the host is never asked for one.
    static void askAdverts();
    static bool hasAdverts();

    // ---- banner ----
    // Wants the banner, places the game around it if it has loaded, asks the host to show it.
    static void showBanner();
    // Lifts the main layer above a loaded, wanted banner and shows the backdrop under it.
    static void changeBanner();
    // Hides the backdrop, no longer wants the banner, puts the main layer back, asks the host to hide.
    static void hideBanner();
    // The host's banner height text read as a leading decimal integer, plus 15; 15 without the method.
    static int getBannerHeight();

    // ---- interstitials and rewarded videos ----
    static void showCBInterstial();
    static void showAmobInterstial();
    static void addRewardVideo();
    static bool isRewardVideoLoader();
    // Pauses the music, uses up the loaded video and asks the host to play it.
    static void showRewardVideo();

    // ---- host actions, links, device ----
    static void showCommon();
    static void onCommon();
    // Only an openable web link (OutsideLinks) reaches the host; anything else is dropped.
    static void onOpenOther(const std::string& target);
    static void onYinSiZhengCe();
    // Offers the toy's sewing pattern, a PDF at `file`, to the player (to open, print or share); an
    // optional method that older hosts lack: false then.
    static bool onSewingPattern(const std::string& file);
    // Empty when the host lacks the method.
    static std::string getLanguage();
    static std::string getCountry();

    // ---- the host's call-backs, on the main thread ----
    static void onRewardVideoClose(bool watched);
    static void onRewardVideoSuccess();
    // The first load report lifts the game if the banner is wanted; later reports change nothing.
    static void onBannerSuccess();
    // Dispatches an event that HostChannel::deliver handed over to the main thread.
    static void onHostEvent(HostEvent event);
};
