#pragma once
// The comparison rules of `expect`: numbers are equal within 0.01, texts compare as text, and a value
// that is not there matches nothing.
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/ScriptValue.h"

namespace hosts {

enum class CompareOp { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

// "==", "!=", "<", "<=", ">", ">=".
std::optional<CompareOp> parseCompareOp(std::string_view word);

// A number seen against a VALUE that is not a number never matches.
bool compareValue(const engine::ScriptValue& seen, CompareOp op, const std::string& expected);

}  // namespace hosts
