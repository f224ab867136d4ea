/*
 * Keeps the fixed table of method names with their JNI signatures and finds a signature by exact
 * name; a name outside the table yields nothing.
 */
#include "hosts/bridge/HostMethods.h"

namespace hosts {

const std::vector<HostMethod>& hostMethods() {
    // The views point at string literals, so they stay valid for the whole run.
    // "(Ljava/lang/String;)V" takes one string and returns nothing; "()Ljava/lang/String;" takes
    // nothing and returns a string.
    static const std::vector<HostMethod> methods = {
        {"getAdverts", "()Ljava/lang/String;"},
        {"showBanner", "()V"},
        {"hideBanner", "()V"},
        {"getBannerHeight", "()Ljava/lang/String;"},
        {"showChartBoostInterstitial", "()V"},
        {"showAdmobInterstitial", "()V"},
        {"addRewardVideo", "()V"},
        {"showRewardVideo", "()V"},
        {"showCommon", "()V"},
        {"onCommon", "()V"},
        {"onOpenOther", "(Ljava/lang/String;)V"},
        {"onYinSiZhengCe", "()V"},
        {"getLanguage", "()Ljava/lang/String;"},
        {"getCountry", "()Ljava/lang/String;"},
        {"getSDPictures", "()Ljava/lang/String;"},
        {"savePrintScreen", "()V"},
        {"sendEmailPrintScreen", "()V"},
        {"onSewingPattern", "(Ljava/lang/String;)V"},
    };
    return methods;
}

std::optional<std::string_view> hostMethodSignature(std::string_view name) {
    for (const HostMethod& method : hostMethods())
        if (method.name == name) return method.signature;
    return std::nullopt;
}

}  // namespace hosts
