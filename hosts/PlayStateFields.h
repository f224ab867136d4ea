#pragma once
// The play state's fields as driver scripts name them: the part after get/set ("SelectDoll",
// "DollDressYanSe", "DressTouFa", "FirstHome"…). Numbers are whole; truth values read "true"/"false".
#include <optional>
#include <string>

#include "engine/platform/ScriptValue.h"

namespace hosts {

// The field's value now; nothing for a name that is no field.
std::optional<engine::ScriptValue> readPlayState(const std::string& name);
// Sets the field from a script's word; false and why when the name or the value does not fit.
bool writePlayState(const std::string& name, const std::string& value, std::string& why);
// Whether `name` is a field, and whether `value` suits it; why not.
bool checkPlayState(const std::string& name, const std::string* value, std::string& why);

}  // namespace hosts
