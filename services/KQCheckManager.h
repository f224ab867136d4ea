#pragma once
// The install check: tells the publisher at every start that this app runs. The reply is not read.
#include "engine/net/HttpClient.h"

class KQCheckManager {
public:
    static KQCheckManager* getInstance();
    void onCheckHttp();
    void onResponseCallback_Check(const engine::HttpResponse& reply);

private:
    KQCheckManager() = default;
};
