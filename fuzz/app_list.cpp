// The publisher's app-list reply, as the body of a successful transfer with status 200.
#include <cstdint>

#include "services/KQAppManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    KQAppManager* apps = KQAppManager::getInstance();
    engine::HttpResponse reply;
    reply.succeeded = true;
    reply.status = 200;
    reply.body.assign(data, data + size);
    reply.tag = "http_loadApp@" + std::to_string(apps->getListGeneration());
    apps->onResponseCallback_Load(reply);
    if (!apps->getListReplied() || apps->getAppList().size() > KQAppManager::kMaxApps) __builtin_trap();
    for (const KQAPP_TYPE& app : apps->getAppList()) {
        // Every listed app is found again by its id; taps on it look up the same record.
        if (app.appId <= 0 || apps->getApp(app.appId).appBag != app.appBag) __builtin_trap();
        apps->getIconGivenUp(app.appId);
    }
    return 0;
}
