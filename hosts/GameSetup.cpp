/*
 * Carries the parsed options into the game's process-wide settings before it launches. An unset
 * service address or safe area makes no call and so leaves what was there.
 */
#include "hosts/GameSetup.h"

#include <cstdlib>
#include <iostream>

#include "engine/core/Director.h"
#include "engine/core/Resources.h"
#include "engine/platform/UserDataFolder.h"
#include "services/PublisherSettings.h"

namespace hosts {

void prepareGame(const HostOptions& options) {
    std::srand(options.seed);
    engine::Resources::instance().setRoot(options.assetsFolder);
    // Set before the check below, so that a folder named by --data counts there.
    engine::UserDataFolder::set(options.dataFolder);
    // Never the current folder instead: the run plays on and keeps its settings in memory.
    if (engine::UserDataFolder::get().empty())
        std::cerr << "quiltora: no home folder (HOME is unset and the account has none): the settings last "
                     "for this run only; --data DIR keeps them\n";
    if (options.apiUrl) PublisherSettings::setApiBaseUrl(*options.apiUrl);
    // False makes no call, so it cannot turn off a gate the build has on.
    if (options.parentalGate) PublisherSettings::setParentalGate(true);
    if (const auto& insets = options.safeArea)
        engine::Director::getInstance()->setSafeAreaInsets(insets->left, insets->bottom, insets->right,
                                                           insets->top);
}

}  // namespace hosts
