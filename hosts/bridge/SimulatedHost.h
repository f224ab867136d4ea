#pragma once
// A host that runs in this process in place of the Android one. Like the real bridge it has only the
// methods of hostMethods(), each under its own signature: a call by another name or signature, with
// the wrong number of arguments, or to a method configured as missing, answers "missing" and the
// game falls back. The methods the host has are left to the subclass.
#include <set>
#include <string>

#include "services/HostChannel.h"

namespace hosts {

class SimulatedHost : public HostChannel {
public:
    // `missing`: methods of the host that behave as if the host lacked them.
    explicit SimulatedHost(std::set<std::string> missing) : missing_(std::move(missing)) {}

    bool callVoid(const std::string& method, const std::string& signature, const Args& args) final;
    std::optional<std::string> callString(const std::string& method, const std::string& signature,
                                          const Args& args) final;
    // The host has no method that returns an int.
    std::optional<int> callInt(const std::string& method, const std::string& signature,
                               const Args& args) final;

protected:
    // Every call the game makes, before it is known whether the host has the method.
    virtual void attempted(const std::string& /*method*/) {}
    // A method of the host that returns nothing, with the arguments its signature takes.
    virtual void perform(const std::string& method, const Args& args) = 0;
    // A method of the host that returns a string.
    virtual std::string answer(const std::string& method) = 0;

private:
    bool has(const std::string& method, const std::string& signature, const Args& args) const;

    std::set<std::string> missing_;
};

}  // namespace hosts
