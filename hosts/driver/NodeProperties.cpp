/*
 * Gives a node's properties by name and writes a node tree as JSON. One table pairs each property
 * name with the kind of value it is compared with and a function that reads it; nodePropertyKind
 * serves the check made while a script is parsed, and readNodeProperty serves the read while it
 * runs. The JSON writer does not use that table: it lists its fields itself, so a property added
 * in one place does not appear in the other.
 */
#include "hosts/driver/NodeProperties.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <functional>
#include <map>

#include "hosts/driver/NodeFacts.h"

namespace hosts {

namespace {
using engine::Node;
using engine::ScriptValue;

// Keeping the kind beside the reader means that a name accepted by nodePropertyKind can also be
// read by readNodeProperty.
struct Property {
    PropertyKind kind;
    std::function<ScriptValue(const Node&)> read;
};

// Turns a missing text into an absent value with a reason, so that a failed expectation can say
// what the node lacks.
ScriptValue orAbsent(const std::optional<std::string>& text, const char* what) {
    return text ? ScriptValue::text(*text) : ScriptValue::absent(std::string("the node has no ") + what);
}

const std::map<std::string, Property>& properties() {
    using K = PropertyKind;
    // Wraps a plain getter as a Number property; get is copied into the reader because the table
    // outlives this call.
    auto number = [](auto get) {
        return Property{K::Number, [get](const Node& n) { return ScriptValue::number(get(n)); }};
    };
    // Built on the first call and shared from then on, which is why callers may hold iterators
    // into it. "exists" can answer true without looking, since readNodeProperty calls a reader
    // only when there is a node.
    static const std::map<std::string, Property> table = {
        {"exists", {K::Truth, [](const Node&) { return ScriptValue::boolean(true); }}},
        {"visible", {K::Truth, [](const Node& n) { return ScriptValue::boolean(n.isVisible()); }}},
        {"opacity", number([](const Node& n) { return n.getOpacity(); })},
        {"tag", number([](const Node& n) { return n.getTag(); })},
        {"x", number([](const Node& n) { return n.getPositionX(); })},
        {"y", number([](const Node& n) { return n.getPositionY(); })},
        {"wx", number([](const Node& n) { return worldAnchor(n).x; })},
        {"wy", number([](const Node& n) { return worldAnchor(n).y; })},
        {"scale", number([](const Node& n) { return n.getScale(); })},
        {"scalex", number([](const Node& n) { return n.getScaleX(); })},
        {"scaley", number([](const Node& n) { return n.getScaleY(); })},
        {"rotation", number([](const Node& n) { return n.getRotation(); })},
        {"z", number([](const Node& n) { return n.getLocalZOrder(); })},
        {"width", number([](const Node& n) { return n.getContentSize().width; })},
        {"height", number([](const Node& n) { return n.getContentSize().height; })},
        {"children", number([](const Node& n) { return double(n.getChildrenCount()); })},
        {"text", {K::Text, [](const Node& n) { return orAbsent(textOf(n), "text"); }}},
        {"picture", {K::Text, [](const Node& n) { return orAbsent(pictureOf(n), "picture"); }}},
        {"percent",
         {K::Number,
          [](const Node& n) {
              auto percent = percentOf(n);
              return percent ? ScriptValue::number(*percent) : ScriptValue::absent("the node has no percent");
          }}},
        {"class", {K::Text, [](const Node& n) { return ScriptValue::text(className(n)); }}},
        {"name", {K::Text, [](const Node& n) { return ScriptValue::text(n.getName()); }}},
    };
    return table;
}

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// Writes one object and recurses for the children, so the depth of the tree is the depth of the
// calls. Each key must be followed by exactly one value, or the writer's output stops being valid
// JSON.
void writeNode(JsonWriter& json, const Node& node) {
    auto key = [&](const char* name) { json.Key(name); };
    auto number = [&](const char* name, double value) {
        key(name);
        // JSON has no NaN or infinity: such a value is written as null rather than breaking the line.
        if (std::isfinite(value))
            json.Double(value);
        else
            json.Null();
    };
    auto text = [&](const char* name, const std::string& value) {
        key(name);
        // The length is passed along, so a text with a zero byte inside is not cut short there.
        json.String(value.c_str(), rapidjson::SizeType(value.size()));
    };
    json.StartObject();
    text("class", className(node));
    text("name", node.getName());
    key("tag");
    json.Int(node.getTag());
    number("x", node.getPositionX());
    number("y", node.getPositionY());
    engine::Vec2 world = worldAnchor(node);
    number("wx", world.x);
    number("wy", world.y);
    number("scalex", node.getScaleX());
    number("scaley", node.getScaleY());
    number("rotation", node.getRotation());
    key("z");
    json.Int(node.getLocalZOrder());
    key("visible");
    json.Bool(node.isVisible());
    key("opacity");
    json.Int(node.getOpacity());
    number("width", node.getContentSize().width);
    number("height", node.getContentSize().height);
    // These keys are left out, not written as null, when the node has no such value.
    if (auto picture = pictureOf(node)) text("picture", *picture);
    if (auto label = textOf(node)) text("text", *label);
    if (auto percent = percentOf(node)) number("percent", *percent);
    key("children");
    json.StartArray();
    for (const Node* child : node.getChildren())
        writeNode(json, *child);
    json.EndArray();
    json.EndObject();
}
}  // namespace

std::optional<PropertyKind> nodePropertyKind(const std::string& property) {
    auto it = properties().find(property);
    return it == properties().end() ? std::nullopt : std::optional(it->second.kind);
}

ScriptValue readNodeProperty(const Node* node, const std::string& property, const std::string& missing) {
    auto it = properties().find(property);
    // An unknown name is refused before the node is looked at, so even a missing node reports the
    // wrong property first.
    if (it == properties().end()) return ScriptValue::absent("no property \"" + property + "\"");
    if (node) return it->second.read(*node);
    return property == "exists" ? ScriptValue::boolean(false) : ScriptValue::absent(missing);
}

std::string dumpNode(const Node& node) {
    rapidjson::StringBuffer buffer;
    JsonWriter json(buffer);
    // Extra decimals are cut off, not rounded: 1.23456 is written as 1.234.
    json.SetMaxDecimalPlaces(3);
    writeNode(json, node);
    return {buffer.GetString(), buffer.GetSize()};
}

}  // namespace hosts
