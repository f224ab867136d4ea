/*
 * Hands the parsed options to the process-wide objects the game reads its setup from. An option
 * that was not given leaves the service address, the parental gate or the safe area untouched, so
 * their own defaults stand.
 */
#include "hosts/GameSetup.h"

#include <cstdlib>

#include "engine/core/Director.h"
#include "engine/core/Resources.h"
#include "engine/platform/UserDataFolder.h"
#include "services/PublisherSettings.h"

namespace hosts {

void prepareGame(const HostOptions& options) {
    std::srand(options.seed);
    engine::Resources::instance().setRoot(options.assetsFolder);
    engine::UserDataFolder::set(options.dataFolder);
    if (options.apiUrl) PublisherSettings::setApiBaseUrl(*options.apiUrl);
    if (options.parentalGate) PublisherSettings::setParentalGate(true);
    if (const auto& insets = options.safeArea)
        engine::Director::getInstance()->setSafeAreaInsets(insets->left, insets->bottom, insets->right,
                                                           insets->top);
}

}  // namespace hosts
