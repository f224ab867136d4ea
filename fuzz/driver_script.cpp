// Driver scripts: every line is split into words and checked by its command's reader; nothing runs.
#include <cstdint>
#include <sstream>
#include <string>

#include "hosts/driver/ScriptDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out;
    hosts::ScriptDriver driver(out, "shots", nullptr);
    bool wellFormed = driver.check(script);
    // A script is refused exactly when some line was reported.
    if (wellFormed != (driver.failed() == 0)) __builtin_trap();
    return 0;
}
