/*
 * Appends one tab-separated line for each request, with every text passed through oneLine() so
 * that its own tabs and line breaks cannot split a line. The mutex is held for the whole line,
 * which keeps lines from different threads apart.
 */
#include "RequestLog.h"

#include <cstdio>

namespace publisher {

RequestLog::RequestLog(const std::string& path) {
    if (!path.empty()) out_.open(path, std::ios::trunc);
}

void RequestLog::write(std::string_view method, std::string_view path, std::string_view body, int status) {
    std::lock_guard lock(mutex_);
    if (!out_.is_open()) return;
    out_ << oneLine(method) << '\t' << oneLine(path) << '\t' << oneLine(body) << '\t' << status << std::endl;
}

std::string oneLine(std::string_view text) {
    std::string out;
    // Unsigned, so UTF-8 bytes from 0x80 up are copied and not taken for control bytes.
    for (unsigned char c : text) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7f) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += char(c);
        }
    }
    return out;
}

}  // namespace publisher
