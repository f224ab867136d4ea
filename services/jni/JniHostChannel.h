#pragma once
// The Android host: static methods of its bridge class, called through JNI. The class and each
// method are looked up at every call, so a host without them is skipped rather than trusted.
#include <string>
#include <vector>

#include "services/HostChannel.h"

class JniHostChannel : public HostChannel {
public:
    // `hostClass`: the bridge class's slash-separated name ("com/example/ADView").
    explicit JniHostChannel(std::string hostClass) : hostClass_(std::move(hostClass)) {}

    bool callVoid(const std::string& method, const std::string& signature, const Args& args) override;
    std::optional<std::string> callString(const std::string& method, const std::string& signature,
                                          const Args& args) override;
    std::optional<int> callInt(const std::string& method, const std::string& signature,
                               const Args& args) override;

private:
    template <class Result, class Invoke>
    std::optional<Result> call(const std::string& method, const std::string& signature, const Args& args,
                               std::string_view returnType, Invoke invoke);

    std::string hostClass_;
};
