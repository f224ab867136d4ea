/*
 * Sends the rate-us ping with country code A through the shared HTTP client; whatever comes back,
 * nothing in the game changes.
 */
#include "services/KQRateUsManager.h"

#include "services/KQADManager.h"
#include "services/PublisherEndpoints.h"

KQRateUsManager* KQRateUsManager::getInstance() {
    static KQRateUsManager* manager = new KQRateUsManager();  // lives for the whole run
    return manager;
}

void KQRateUsManager::onClickRateUsHttp() {
    // The first use of the country may ask the host, after which KQADManager answers from its own
    // copy.
    engine::HttpRequest request = PublisherEndpoints::commentClick(KQADManager::getInstance()->getCountry());
    request.onReply = [this](const engine::HttpResponse& reply) { onResponseCallback_Click(reply); };
    engine::HttpClient::instance().send(std::move(request));
}

void KQRateUsManager::onResponseCallback_Click(const engine::HttpResponse&) {}
