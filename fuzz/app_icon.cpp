// An app icon's reply: the bytes of a picture that the cross-promotion shows, from the network.
#include <cstdint>

#include "services/KQAppManager.h"

namespace {
// A single app in the list, so the icon has exactly one record to land in.
const char kList[] = R"({"data":{"apps":[{"app_name":"A","app_url":"https://example.com/a",)"
                     R"("app_image":"https://example.com/a.png","app_bag":"com.example.a"}]}})";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    KQAppManager* apps = KQAppManager::getInstance();
    engine::HttpResponse list;
    list.succeeded = true;
    list.status = 200;
    list.body.assign(kList, kList + sizeof kList - 1);
    list.tag = "http_loadApp@" + std::to_string(apps->getListGeneration());
    apps->onResponseCallback_Load(list);
    if (apps->getAppList().size() != 1) __builtin_trap();
    int id = apps->getAppList().front().appId;

    engine::HttpResponse icon;
    icon.succeeded = true;
    icon.status = 200;
    icon.body.assign(data, data + size);
    icon.tag = std::to_string(id) + "@" + std::to_string(apps->getListGeneration());
    apps->onResponseCallback_Down(icon);
    const auto& image = apps->getApp(id).image;
    // Kept at most at the shown size, and within the icons' budget.
    if (apps->getIconBytes() > KQAppManager::kIconBudgetBytes) __builtin_trap();
    if (image && (image->empty() || image->width() > KQAppManager::kKeptIconSide ||
                  image->height() > KQAppManager::kKeptIconSide ||
                  image->dataLength() != image->pitch() * std::size_t(image->height())))
        __builtin_trap();
    return 0;
}
