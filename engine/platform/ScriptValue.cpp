#include "engine/platform/ScriptValue.h"

#include <cstdio>

namespace engine {

std::string ScriptValue::describe() const {
    switch (kind) {
        case Kind::Number: {
            // Three decimals, trailing zeros dropped: node values are floats, and 0.3f should read "0.3".
            char buffer[512];  // room for any double in fixed notation
            std::snprintf(buffer, sizeof buffer, "%.3f", value);
            std::string text = buffer;
            text.erase(text.find_last_not_of('0') + 1);
            if (text.back() == '.') text.pop_back();
            return text == "-0" ? "0" : text;
        }
        case Kind::Text:
            return '"' + str + '"';
        case Kind::Absent:
            break;
    }
    return "(none: " + str + ")";
}

}  // namespace engine
