/*
 * Screens the game's bridge calls before a subclass acts on them. Each call is first reported
 * through attempted(); void and string calls are then matched against the method table, the
 * argument count, the set of missing methods and the return type the caller expects. Calls that
 * pass go on to perform() or answer(); the rest come back as missing.
 */
#include "hosts/bridge/SimulatedHost.h"

#include "hosts/bridge/HostMethods.h"

namespace hosts {

namespace {
constexpr std::string_view kString = "Ljava/lang/String;";

// Looks only as far as the closing bracket, so a string return type does not count:
// "()Ljava/lang/String;" gives 0 and "(Ljava/lang/String;)V" gives 1.
std::size_t stringParameters(std::string_view signature) {
    std::string_view parameters = signature.substr(0, signature.find(')'));
    std::size_t count = 0;
    for (auto at = parameters.find(kString); at != std::string_view::npos;
         at = parameters.find(kString, at + 1))
        ++count;
    return count;
}

// The type must follow the ')' directly, which keeps an array return such as "[Ljava/lang/String;"
// from passing as a string.
bool returns(std::string_view signature, std::string_view type) {
    return signature.size() > type.size() && signature.ends_with(type) &&
           signature[signature.size() - type.size() - 1] == ')';
}
}  // namespace

bool SimulatedHost::has(const std::string& method, const std::string& signature, const Args& args) const {
    auto expected = hostMethodSignature(method);
    return expected && *expected == signature && stringParameters(signature) == args.size() &&
           !missing_.count(method);
}

bool SimulatedHost::callVoid(const std::string& method, const std::string& signature, const Args& args) {
    attempted(method);
    if (!has(method, signature, args) || !returns(signature, "V")) return false;
    perform(method, args);
    return true;
}

std::optional<std::string> SimulatedHost::callString(const std::string& method, const std::string& signature,
                                                     const Args& args) {
    attempted(method);
    if (!has(method, signature, args) || !returns(signature, kString)) return std::nullopt;
    return answer(method);
}

std::optional<int> SimulatedHost::callInt(const std::string& method, const std::string&, const Args&) {
    attempted(method);
    return std::nullopt;
}

}  // namespace hosts
