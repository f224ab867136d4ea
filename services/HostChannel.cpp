#include "services/HostChannel.h"

#include "engine/core/MainThread.h"
#include "services/SDKManager.h"

namespace {
std::unique_ptr<HostChannel>& installed() {
    static auto* channel = new std::unique_ptr<HostChannel>();  // host threads may use it until exit
    return *channel;
}
}  // namespace

void HostChannel::install(std::unique_ptr<HostChannel> channel) {
    installed() = std::move(channel);
}

HostChannel* HostChannel::current() {
    return installed().get();
}

void HostChannel::deliver(HostEvent event) {
    // The handling touches the play state, the node tree and the audio: main thread only.
    engine::MainThread::instance().post([event] { SDKManager::onHostEvent(event); });
}
