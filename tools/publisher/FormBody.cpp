/*
 * Splits a form body into a map at each '&' and at the first '=' of a pair, and only then decodes
 * the key and the value, so an escaped %26 or %3D stays inside its text. hexValue() both checks
 * and converts the digits for decode().
 */
#include "FormBody.h"

namespace publisher {

namespace {
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string decode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must be there and be hex: the '%' in "100%" or "%zz" is copied as it stands.
        bool escaped =
            text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0;
        if (!escaped) {
            out += text[i];
            continue;
        }
        out += char(hexValue(text[i + 1]) << 4 | hexValue(text[i + 2]));
        i += 2;
    }
    return out;
}
}  // namespace

std::map<std::string, std::string> parseForm(std::string_view body) {
    std::map<std::string, std::string> fields;
    while (!body.empty()) {
        auto end = body.find('&');
        std::string_view pair = body.substr(0, end);
        auto equals = pair.find('=');
        // An empty pair, as between the two '&' of "b&&c", adds no field.
        if (!pair.empty())
            fields[decode(pair.substr(0, equals))] =
                equals == std::string_view::npos ? "" : decode(pair.substr(equals + 1));
        if (end == std::string_view::npos) break;
        body.remove_prefix(end + 1);
    }
    return fields;
}

}  // namespace publisher
