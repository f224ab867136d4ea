#pragma once
// The publisher's other apps for cross-promotion: the app list loaded from the web service, their
// icons downloaded one at a time, taps handed to the host, and country code B that the list request
// and the cross-promotion pictures depend on.
#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpClient.h"
#include "engine/render/Image.h"

// One app of the list.
struct KQAPP_TYPE {
    int appId = 0;  // position in the reply's "apps" array plus 1
    std::string appName;
    std::string appUrl;                          // the link handed to the host on a tap
    std::string appImage;                        // the icon's URL
    std::string appBag;                          // the app's package id
    std::shared_ptr<const engine::Image> image;  // null until the icon has downloaded
};

class KQAppManager {
public:
    static KQAppManager* getInstance();

    // Sends the app-list request; the list stays as it is until the reply.
    void onLoadAppHttp();
    void onResponseCallback_Load(const engine::HttpResponse& reply);
    // False while an app-list request waits for its reply.
    bool getListReplied() const { return listReplied; }
    const std::vector<KQAPP_TYPE>& getAppList() const { return appList; }
    // A copy of the app with that id; an empty record when there is none.
    KQAPP_TYPE getApp(int id) const;
    // Empties the list (the language changed); the flags stay as they are.
    void clearAppList() { appList.clear(); }

    // Downloads the app's icon unless another icon is downloading.
    void onDownAppHttp(int id);
    void onResponseCallback_Down(const engine::HttpResponse& reply);
    bool getIconBusy() const { return iconBusy; }

    // Opens the app's link through the host.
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

    std::vector<KQAPP_TYPE> appList;
    bool listReplied = true;
    bool iconBusy = false;
    std::string country;
};
