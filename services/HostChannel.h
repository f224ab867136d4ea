#pragma once
// The one way from the game to the host application and back.
//
// Game → host: static methods of the host's bridge class, named with a JNI-style signature such as
// "()V" or "(Ljava/lang/String;)V". Arguments are strings only; the result is nothing, a string or
// an int, and the signature's return type must match the call ("V", "Ljava/lang/String;", "I").
// Every call reports whether the host had the method: a host that lacks it (or whose method failed)
// answers "missing" and the caller falls back. With no channel installed every method is missing.
//
// Host → game: the host reports advert events with `HostChannel::deliver`, from any thread. The
// event is handed to the game's main thread and handled there during the next frame.
//
// Implementations: JNI (the Android host, services/jni) and those of the desktop and headless hosts.
#include <memory>
#include <optional>
#include <string>
#include <vector>

enum class HostEvent {
    RewardVideoClose,          // closed before the end: no reward
    RewardVideoCloseComplete,  // watched to the end
    RewardVideoSuccess,        // a rewarded video is loaded and ready
    BannerSuccess,             // the banner has loaded
};

class HostChannel {
public:
    using Args = std::vector<std::string>;

    virtual ~HostChannel() = default;

    // False when the host has no such method (or it failed).
    virtual bool callVoid(const std::string& method, const std::string& signature, const Args& args = {}) = 0;
    // A null string from the host reads as empty text.
    virtual std::optional<std::string> callString(const std::string& method, const std::string& signature,
                                                  const Args& args = {}) = 0;
    virtual std::optional<int> callInt(const std::string& method, const std::string& signature,
                                       const Args& args = {}) = 0;

    // Installs the channel for the rest of the run (null: no host); done once at start-up, before
    // the game calls the host.
    static void install(std::unique_ptr<HostChannel> channel);
    // The installed channel, or null.
    static HostChannel* current();

    // Safe from any thread.
    static void deliver(HostEvent event);
};
