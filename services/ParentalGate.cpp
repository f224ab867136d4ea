/*
 * The setting is read at every guard call, which either runs the way out itself or hands it to the
 * one installed asker.
 */
#include "services/ParentalGate.h"

#include "services/PublisherSettings.h"

namespace ParentalGate {

namespace {
std::function<void(Leave)>& asker() {
    static std::function<void(Leave)> installed;
    return installed;
}
}  // namespace

void setAsker(std::function<void(Leave)> ask) {
    asker() = std::move(ask);
}

void guard(Leave leave) {
    if (!PublisherSettings::getParentalGate())
        leave();
    else if (asker())
        asker()(std::move(leave));
}

}  // namespace ParentalGate
