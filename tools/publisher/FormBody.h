#pragma once
// POST form bodies: key=value pairs joined by '&'. The service is fed raw values, so '%XX' is decoded
// where it stands for a byte and any other text is taken as it is ('+' included).
#include <map>
#include <string>
#include <string_view>

namespace publisher {

// Later duplicates win; a pair without '=' is a key with an empty value.
std::map<std::string, std::string> parseForm(std::string_view body);

}  // namespace publisher
