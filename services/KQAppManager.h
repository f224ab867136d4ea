#pragma once
// The publisher's other apps for cross-promotion: the app list loaded from the web service, their
// icons downloaded one at a time, taps handed to the host, and country code B that the list request
// and the cross-promotion pictures depend on.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpClient.h"
#include "engine/render/Image.h"

// One app of the list.
struct KQAPP_TYPE {
    int appId = 0;  // position in the reply's "apps" array plus 1
    std::string appName;
    std::string appUrl;    // the link handed to the host on a tap
    std::string appImage;  // the icon's URL
    std::string appBag;    // the app's package id
    // Null until the icon has downloaded; copies of the record share the one decoded picture.
    std::shared_ptr<const engine::Image> image;
};

class KQAppManager {
public:
    // What the service may send: larger replies, larger icons and longer lists are refused or cut.
    static constexpr std::size_t kMaxReplyBytes = 1 << 20;
    static constexpr int kMaxIconSide = 512;
    static constexpr std::size_t kMaxApps = 100;
    // A failing icon is asked for this many times in all, with a pause after each failure that
    // starts at kFirstIconPause seconds of game time and doubles.
    static constexpr int kIconAttempts = 4;
    static constexpr double kFirstIconPause = 2;

    static KQAppManager* getInstance();

    // Sends the app-list request; the list stays as it is until the reply.
    void onLoadAppHttp();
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

    // Downloads the app's icon unless another icon is downloading, its address is not http(s), it
    // is still pausing after a failure or it has failed too often.
    void onDownAppHttp(int id);
    void onResponseCallback_Down(const engine::HttpResponse& reply);
    bool getIconBusy() const { return iconBusy; }
    // The app's icon has failed kIconAttempts times (or can never be asked for): no use waiting.
    bool getIconGivenUp(int id) const;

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

    std::vector<KQAPP_TYPE> appList;
    bool listReplied = true;
    bool iconBusy = false;
    std::string country;
    unsigned generation = 0;
    std::map<int, IconAttempts> iconAttempts;
};
