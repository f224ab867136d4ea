#pragma once
// The settings file's text form, version 1:
//
//   quiltora-settings 1
//   b sound_flag true
//   i launches 12
//   s player Ada%20Lovelace
//   end
//
// One entry a line: a type letter, the key, the value. Keys and texts are percent-escaped so that
// spaces, line breaks and '%' cannot break the line apart. The closing "end" tells a whole file from
// a cut-off one.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

using SettingValue = std::variant<bool, int, std::string>;
using SettingMap = std::map<std::string, SettingValue>;

std::string encodeSettings(const SettingMap& values);
// Nothing when the text is not a whole, well-formed file of a version this build reads.
std::optional<SettingMap> decodeSettings(std::string_view text);

}  // namespace engine
