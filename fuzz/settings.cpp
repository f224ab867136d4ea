// The stored settings file: anything read from the disk either decodes to values that survive
// being written and read again unchanged, or is refused.
#include <cstdint>
#include <string_view>

#include "engine/storage/SettingsFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto values = engine::decodeSettings(text);
    if (!values) return 0;
    auto again = engine::decodeSettings(engine::encodeSettings(*values));
    if (!again || *again != *values) __builtin_trap();
    return 0;
}
