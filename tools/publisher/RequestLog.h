#pragma once
// One line for every request the stand-in receives: method, path, body, status, flushed at once so
// that a test or a developer can read it while the server runs.
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>

namespace publisher {

class RequestLog {
public:
    // No file: nothing is written. The file is started afresh.
    explicit RequestLog(const std::string& path);
    bool isOpen() const { return out_.is_open(); }
    void write(std::string_view method, std::string_view path, std::string_view body, int status);

private:
    std::mutex mutex_;  // the server answers on several threads
    std::ofstream out_;
};

// The text with line breaks, tabs, backslashes and other control bytes escaped, so it fits one line.
std::string oneLine(std::string_view text);

}  // namespace publisher
