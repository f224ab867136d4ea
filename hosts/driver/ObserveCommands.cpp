// shot NAME · dump [PATH] · expect PATH PROPERTY OP VALUE · expect SUBJECT ARGS… OP VALUE ·
// expect frame longest OP SECONDS
#include "engine/platform/ScriptRegistry.h"
#include "hosts/driver/BuiltinCommands.h"
#include "hosts/driver/CommandArgs.h"
#include "hosts/driver/Comparison.h"
#include "hosts/driver/NodeProperties.h"
#include "hosts/driver/ScriptDriver.h"

namespace hosts {

namespace {
using engine::ScriptContext;
using engine::ScriptLine;
using engine::ScriptStep;

ScriptStep parseShot(const ScriptLine& line, std::string& error) {
    CommandArgs args(line, error, "shot NAME");
    if (!args.count(1)) return nullptr;
    if (!shotFileName(line.arg(0))) {
        error = "\"" + line.arg(0) + "\" is not a plain file name (no folders, no leading dot)";
        return nullptr;
    }
    return [name = line.arg(0)](ScriptContext& context) {
        std::string why;
        if (!context.saveShot(name, why)) context.fail(why);
    };
}

ScriptStep parseDump(const ScriptLine& line, std::string& error) {
    CommandArgs args(line, error, "dump [PATH]");
    if (line.argCount() > 1) {
        error = "usage: dump [PATH]";
        return nullptr;
    }
    auto path = line.argCount() == 1 ? args.path(0) : NodePath::parse(".", error);
    if (!path) return nullptr;
    return [path = *path](ScriptContext& context) {
        std::string why;
        if (engine::Node* node = context.findNode(path.text(), why))
            context.print(dumpNode(*node));
        else
            context.fail(why);
    };
}

// A VALUE in double quotes may hold outer spaces or be empty.
std::string unquote(std::string value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return value.substr(1, value.size() - 2);
    return value;
}

// The probe of `expect PATH PROPERTY OP VALUE`, once the VALUE suits the property.
engine::ExpectProbe nodeProbe(const ScriptLine& line, CompareOp op, const std::string& expected,
                              std::string& error) {
    CommandArgs args(line, error, "expect PATH PROPERTY OP VALUE");
    auto path = args.path(0);
    if (!path) return nullptr;
    const std::string& property = line.arg(1);
    auto kind = nodePropertyKind(property);
    if (!kind) {
        error = "\"" + property + "\" is not a node property";
        return nullptr;
    }
    bool suits = *kind == PropertyKind::Text ||
                 (*kind == PropertyKind::Number && engine::parseScriptNumber(expected)) ||
                 (*kind == PropertyKind::Truth && (expected == "true" || expected == "false") &&
                  (op == CompareOp::Equal || op == CompareOp::NotEqual));
    if (!suits) {
        error = *kind == PropertyKind::Number
                    ? "\"" + property + "\" is compared with a number"
                    : "\"" + property + "\" is compared by == or != with true or false";
        return nullptr;
    }
    return [path = *path, property](ScriptContext& context) {
        std::string why;
        engine::Node* node = context.findNode(path.text(), why);
        return readNodeProperty(node, property, why);
    };
}

ScriptStep parseExpect(const ScriptLine& line, std::string& error) {
    const char* usage = "usage: expect PATH PROPERTY OP VALUE, or expect SUBJECT ... OP VALUE";
    std::vector<std::string> words = line.args();
    std::size_t opIndex = 1;
    while (opIndex < words.size() && !parseCompareOp(words[opIndex]))
        ++opIndex;
    if (opIndex + 1 >= words.size()) {
        error = usage;
        return nullptr;
    }
    std::string expected = unquote(line.textFromArg(opIndex + 1));
    CompareOp op = *parseCompareOp(words[opIndex]);
    engine::ExpectProbe probe;
    if (const engine::ExpectSubject* subject = engine::ExpectSubjects::instance().find(words[0])) {
        probe = (*subject)({words.begin() + 1, words.begin() + opIndex}, error);
    } else if (opIndex == 2) {
        probe = nodeProbe(line, op, expected, error);
    } else {
        error = usage;
    }
    if (!probe) return nullptr;
    return [probe, op, expected](ScriptContext& context) {
        engine::ScriptValue seen = probe(context);
        context.recordExpectation(compareValue(seen, op, expected), seen.describe());
    };
}
}  // namespace

void registerObserveCommands() {
    auto& commands = engine::ScriptCommands::instance();
    commands.add("shot", {parseShot});
    commands.add("dump", {parseDump});
    commands.add("expect", {parseExpect});
    // `expect frame longest <= 5`: the longest real time a frame has taken, in seconds.
    engine::ExpectSubjects::instance().add(
        "frame", [](const std::vector<std::string>& args, std::string& error) -> engine::ExpectProbe {
            if (args.size() != 1 || args[0] != "longest") {
                error = "usage: expect frame longest OP SECONDS";
                return nullptr;
            }
            return [](ScriptContext& context) {
                auto* driver = dynamic_cast<ScriptDriver*>(&context);
                return engine::ScriptValue::number(driver ? driver->longestFrame() : 0);
            };
        });
}

}  // namespace hosts
