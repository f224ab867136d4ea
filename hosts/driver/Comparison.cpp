/*
 * Reads a comparison word into an operator and judges a seen value against the text a script
 * expects. compareValue reduces the pair to a sign, then holds turns sign and operator into a
 * verdict, so numbers and texts share one set of rules. A word that is no operator gives nullopt.
 */
#include "hosts/driver/Comparison.h"

#include <cmath>

#include "engine/platform/ScriptLine.h"

namespace hosts {

namespace {
constexpr double kNumberTolerance = 0.01 + 1e-9;  // the slack keeps 0.30 vs 0.31 "within 0.01"

// `order` is negative, zero or positive as seen is below, equal to or above expected.
bool holds(CompareOp op, int order) {
    switch (op) {
        case CompareOp::Equal:
            return order == 0;
        case CompareOp::NotEqual:
            return order != 0;
        case CompareOp::Less:
            return order < 0;
        case CompareOp::LessOrEqual:
            return order <= 0;
        case CompareOp::Greater:
            return order > 0;
        case CompareOp::GreaterOrEqual:
            return order >= 0;
    }
    return false;
}
}  // namespace

std::optional<CompareOp> parseCompareOp(std::string_view word) {
    if (word == "==") return CompareOp::Equal;
    if (word == "!=") return CompareOp::NotEqual;
    if (word == "<") return CompareOp::Less;
    if (word == "<=") return CompareOp::LessOrEqual;
    if (word == ">") return CompareOp::Greater;
    if (word == ">=") return CompareOp::GreaterOrEqual;
    return std::nullopt;
}

bool compareValue(const engine::ScriptValue& seen, CompareOp op, const std::string& expected) {
    using Kind = engine::ScriptValue::Kind;
    switch (seen.kind) {
        case Kind::Number: {
            auto wanted = engine::parseScriptNumber(expected);
            if (!wanted) return false;
            double difference = seen.value - *wanted;
            // The tolerance is applied before the sign is taken, so 0.305 seen against 0.30 is a
            // tie: it passes ==, <= and >= and fails < and >.
            return holds(op, std::fabs(difference) <= kNumberTolerance ? 0 : difference < 0 ? -1 : 1);
        }
        case Kind::Text:
            return holds(op, seen.str.compare(expected));
        case Kind::Absent:
            // No operator is consulted for an absent value, so even != fails.
            break;
    }
    return false;
}

}  // namespace hosts
