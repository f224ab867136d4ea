#pragma once
// The identifiers the publisher's requests carry: the app code, the app's package id and country
// code A (worked out once per run from the device's country).
#include <string>

class KQADManager {
public:
    static KQADManager* getInstance();

    const std::string& getAppCode() const { return appCode; }
    const std::string& getAppBag() const { return appBag; }
    // Country code A: asks the host the first time, then keeps the answer for the run.
    std::string getCountry();

private:
    KQADManager();

    std::string appCode;
    std::string appBag;
    std::string country;
};
