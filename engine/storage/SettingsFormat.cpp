/*
 * Converts the settings map to line-based text and back. Encoding escapes keys and texts so that
 * spaces and line breaks serve only as separators; decoding checks the frame of first and last
 * line, splits each entry at those separators and undoes the escapes. Decoding is all or nothing:
 * one bad line rejects the whole text.
 */
#include "engine/storage/SettingsFormat.h"

#include <charconv>
#include <vector>

namespace engine {

namespace {
constexpr std::string_view kHeader = "quiltora-settings 1";
constexpr std::string_view kEnd = "end";

// Takes an unsigned char so that bytes from 0x80 up, as in UTF-8 letters, do not compare as
// negative and pass through unescaped.
bool needsEscape(unsigned char c) {
    return c <= ' ' || c == '%' || c == 0x7f;
}

// "50% up" becomes "50%25%20up".
std::string escape(std::string_view text) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (needsEscape(c)) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        } else {
            out += char(c);
        }
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<std::string> unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = text[i];
        if (c != '%') {
            // A raw byte that escape() would have encoded means the text did not come from it.
            if (needsEscape(c)) return std::nullopt;
            out += char(c);
            continue;
        }
        // Two digits must follow: "%2" has size 2, and 0 + 2 >= 2 refuses it.
        if (i + 2 >= text.size()) return std::nullopt;
        int high = hexDigit(text[i + 1]), low = hexDigit(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        // "%20" gives 2 and 0, so 2 * 16 + 0 = 32, a space.
        out += char(high << 4 | low);
        i += 2;
    }
    return out;
}

std::optional<SettingValue> parseValue(char type, std::string_view text) {
    switch (type) {
        case 'b':
            if (text == "true") return true;
            if (text == "false") return false;
            return std::nullopt;
        case 'i': {
            int n = 0;
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
            // from_chars stops at the first character it cannot use, so "12x" parses as 12 but
            // ends early and is refused, as is a number too large for int.
            if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
            return n;
        }
        case 's':
            if (auto s = unescape(text)) return *s;
            return std::nullopt;
    }
    return std::nullopt;
}

// The views point into the caller's text, which must outlive them. A final line break adds no
// empty last line.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        auto end = text.find('\n');
        if (end == std::string_view::npos) {
            lines.push_back(text);  // no final line break: the file was cut off
            break;
        }
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    return lines;
}
}  // namespace

std::string encodeSettings(const SettingMap& values) {
    std::string out(kHeader);
    out += '\n';
    // The map iterates in key order, so equal maps give identical text.
    for (const auto& [key, value] : values) {
        std::string line;
        // Just one of these three matches. A new value type needs a branch here and a letter in
        // parseValue; without one its entry would be a blank line, which decoding refuses.
        if (auto* b = std::get_if<bool>(&value)) line = "b " + escape(key) + (*b ? " true" : " false");
        if (auto* i = std::get_if<int>(&value)) line = "i " + escape(key) + ' ' + std::to_string(*i);
        if (auto* s = std::get_if<std::string>(&value)) line = "s " + escape(key) + ' ' + escape(*s);
        out += line + '\n';
    }
    out += kEnd;
    out += '\n';
    return out;
}

std::optional<SettingMap> decodeSettings(std::string_view text) {
    // Catches a cut inside the last line, even one that loses only the final line break.
    if (text.empty() || text.back() != '\n') return std::nullopt;
    auto lines = splitLines(text);
    // At least two lines, so that one line cannot serve as both header and end.
    if (lines.size() < 2 || lines.front() != kHeader || lines.back() != kEnd) return std::nullopt;
    SettingMap values;
    for (std::size_t n = 1; n + 1 < lines.size(); ++n) {
        std::string_view line = lines[n];
        // "T KEY VALUE": the key and value hold no raw spaces, so the two separators are certain.
        auto keyEnd = line.find(' ', 2);
        if (line.size() < 3 || line[1] != ' ' || keyEnd == std::string_view::npos) return std::nullopt;
        // In "i launches 12" the key starts at 2 and keyEnd is 10, which leaves "launches" and
        // "12".
        auto key = unescape(line.substr(2, keyEnd - 2));
        auto value = parseValue(line[0], line.substr(keyEnd + 1));
        if (!key || !value) return std::nullopt;
        // If a key occurs twice, the later line wins.
        values[*key] = std::move(*value);
    }
    return values;
}

}  // namespace engine
