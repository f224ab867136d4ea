#pragma once
// The node properties that `expect` compares and `dump` lists.
#include <optional>
#include <string>

#include "engine/core/Node.h"
#include "engine/platform/ScriptValue.h"

namespace hosts {

// What an expectation's VALUE must be for a property: "true"/"false", a number, or any text.
enum class PropertyKind { Truth, Number, Text };

// Nothing for a name that is not a property.
std::optional<PropertyKind> nodePropertyKind(const std::string& property);

// `node` may be null (the path matched nothing, for the reason `missing`): `exists` is then false and
// every other property absent.
engine::ScriptValue readNodeProperty(const engine::Node* node, const std::string& property,
                                     const std::string& missing);

// The subtree as one line of JSON, keys named as the properties; `picture`, `text` and `percent` only
// on nodes that have them.
std::string dumpNode(const engine::Node& node);

}  // namespace hosts
