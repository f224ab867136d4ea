#pragma once
// The publisher's other apps for cross-promotion: the app list loaded from the web service, their
// icons downloaded one at a time, taps handed to the host, and country code B that the list request
// and the cross-promotion pictures depend on.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

// One app of the list.
struct KQAPP_TYPE {
    int appId = 0;  // position in the reply's "apps" array plus 1
    std::string appName;
    std::string appUrl;    // the link handed to the host on a tap
    std::string appImage;  // the icon's URL
    std::string appBag;    // the app's package id
    // Null until the icon has downloaded; copies of the record share the one decoded picture.
    std::shared_ptr<const engine::Image> image;
    // The picture on the device, made once for every slot that shows it (KQAppManager::getIconTexture).
    engine::RefPtr<engine::Texture> texture;
};

class KQAppManager {
public:
    // What the service may send: larger replies, larger icons and longer lists are refused or cut.
    // A transfer ends as soon as it passes its cap.
    static constexpr std::size_t kMaxReplyBytes = 1 << 20;
    static constexpr int kMaxIconSide = 512;
    // An icon within kMaxIconSide never needs more bytes than its raw pixels and the format's framing.
    static constexpr std::size_t kMaxIconBytes = std::size_t(kMaxIconSide) * kMaxIconSide * 4 + (64 << 10);
    static constexpr std::size_t kMaxApps = 100;
    // Icons are kept at the size a slot shows at most, and all of them within a budget: a hundred
    // apps cost a few megabytes, whatever pictures they send.
    static constexpr int kKeptIconSide = 192;
    static constexpr std::size_t kIconBudgetBytes = 16 << 20;
    // Icons download side by side, so one that stalls holds up none of the others.
    static constexpr std::size_t kIconsAtOnce = 4;
    // A failing icon is asked for this many times in all, with a pause after each failure that
    // starts at kFirstIconPause seconds of game time and doubles.
    static constexpr int kIconAttempts = 4;
    static constexpr double kFirstIconPause = 2;
    // After a list request that brought no apps, the next one waits kFirstListPause seconds of game
    // time from it, doubling up to kLongestListPause; an app list or a screen change ends the pauses.
    static constexpr double kFirstListPause = 1;
    static constexpr double kLongestListPause = 60;

    static KQAppManager* getInstance();

    // Sends the app-list request, unless the last one failed and its pause has not run out; the list
    // stays as it is until the reply.
    void onLoadAppHttp();
    // A new screen: a list that failed may be asked for again at once.
    void onScreenChanged();
    void onResponseCallback_Load(const engine::HttpResponse& reply);
    // False while an app-list request waits for its reply.
    bool getListReplied() const { return listReplied; }
    const std::vector<KQAPP_TYPE>& getAppList() const { return appList; }
    // A copy of the app with that id; an empty record when there is none.
    KQAPP_TYPE getApp(int id) const;
    // Empties the list (the language changed); the flags stay as they are. Replies to requests sent
    // before are dropped when they arrive, and a list request still on its way is sent again.
    void clearAppList();
    // Bumped by clearAppList; requests carry it in their tag ("http_loadApp@3", "5@3").
    unsigned getListGeneration() const { return generation; }

    // Downloads the app's icon unless it is on its way, kIconsAtOnce others are, its address is not
    // one an icon may come from (OutsideLinks::isIconAddress), it is still pausing after a failure
    // or it has failed too often.
    void onDownAppHttp(int id);
    void onResponseCallback_Down(const engine::HttpResponse& reply);
    // Whether any icon download is under way.
    bool getIconBusy() const { return !iconsInFlight.empty(); }
    // The app's icon has failed kIconAttempts times, can never be asked for, or would pass the
    // budget: no use waiting.
    bool getIconGivenUp(int id) const;
    // The app's icon on the device, shared by every slot; null without a picture.
    engine::Texture* getIconTexture(int id);
    // Bytes of the icons the list holds.
    std::size_t getIconBytes() const { return iconBytes; }

    // Opens the app's link through the host, behind the parental gate (services/ParentalGate.h).
    void clickApp(int id);
    // The more-games ping; its reply is not read.
    void onClickAppHttp();
    void onResponseCallback_Click(const engine::HttpResponse& reply);

    // Country code B: worked out from the device's language the first time; the language picker's
    // choice replaces it.
    std::string getCountry();
    void setCountry(const std::string& code) { country = code; }

private:
    KQAppManager() = default;
    struct IconAttempts {
        int failures = 0;
        double notBefore = 0;  // game time
    };
    // The request's tag with the list's generation, so late replies of an emptied list are known.
    std::string taggedWithGeneration(const std::string& tag) const;
    void onIconFailed(int id);
    // Reads the accepted reply's apps into the list; false when it brought none.
    bool readAppList(const engine::HttpResponse& reply);
    void resetIcons();

    std::vector<KQAPP_TYPE> appList;
    bool listReplied = true;
    std::set<std::string> iconsInFlight;  // request tags
    std::size_t iconBytes = 0;
    int listFailures = 0;
    double listSentAt = 0;     // game time
    double listNotBefore = 0;  // game time
    std::string country;
    unsigned generation = 0;
    std::map<int, IconAttempts> iconAttempts;
};
