/*
 * Holds the publisher's identifiers, read from the settings once when the single instance is
 * created.
 */
#include "services/KQADManager.h"

#include "services/CountryCodes.h"
#include "services/PublisherSettings.h"
#include "services/SDKManager.h"

KQADManager* KQADManager::getInstance() {
    static KQADManager* manager = new KQADManager();  // lives for the whole run
    return manager;
}

KQADManager::KQADManager()
    : appCode(PublisherSettings::getAppCode()), appBag(PublisherSettings::getAppPackageId()) {}

std::string KQADManager::getCountry() {
    // An unknown country is kept too: it becomes "other", which is not empty, so the host is not
    // asked again.
    if (country.empty()) country = countryCodeForCountry(SDKManager::getCountry());
    return country;
}
