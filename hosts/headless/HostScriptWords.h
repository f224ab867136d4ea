#pragma once
// The driver's words for the host: `host EVENT` delivers an advert event as the Android host would
// (video-ready, video-complete, video-closed, banner-loaded; the game handles it during the next
// frame), and `expect host calls METHOD OP N` compares how often the game has called a host method.
#include <memory>

#include "hosts/headless/HeadlessHostChannel.h"

namespace hosts {

void registerHostScriptWords(std::shared_ptr<const HostCallLog> log);

}  // namespace hosts
