#pragma once
// The rate-us ping: tells the publisher that the player tapped the rate-us badge. The reply is not read.
#include "engine/net/HttpClient.h"

class KQRateUsManager {
public:
    static KQRateUsManager* getInstance();
    void onClickRateUsHttp();
    void onResponseCallback_Click(const engine::HttpResponse& reply);

private:
    KQRateUsManager() = default;
};
