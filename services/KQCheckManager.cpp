/*
 * Sends the install-check request through the shared HTTP client and ignores the outcome, so a
 * failed transfer goes unnoticed and is not repeated here.
 */
#include "services/KQCheckManager.h"

#include "services/PublisherEndpoints.h"

KQCheckManager* KQCheckManager::getInstance() {
    static KQCheckManager* manager = new KQCheckManager();  // lives for the whole run
    return manager;
}

void KQCheckManager::onCheckHttp() {
    engine::HttpRequest request = PublisherEndpoints::checkCode();
    // Capturing `this` relies on the instance never being destroyed.
    request.onReply = [this](const engine::HttpResponse& reply) { onResponseCallback_Check(reply); };
    engine::HttpClient::instance().send(std::move(request));
}

void KQCheckManager::onResponseCallback_Check(const engine::HttpResponse&) {}
