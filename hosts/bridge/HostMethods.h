#pragma once
// The static methods of the Android host's bridge class that the game calls, with their JNI
// signatures: the methods the desktop and headless hosts stand in for.
#include <optional>
#include <string_view>
#include <vector>

namespace hosts {

struct HostMethod {
    std::string_view name;
    std::string_view signature;
};

const std::vector<HostMethod>& hostMethods();

// The method's signature, or nothing for a name the host does not have.
std::optional<std::string_view> hostMethodSignature(std::string_view name);

}  // namespace hosts
