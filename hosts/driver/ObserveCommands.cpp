// shot NAME [without PATH…] · dump [PATH] · expect PATH PROPERTY OP VALUE · expect SUBJECT ARGS… OP VALUE
// · expect picture NAME (exists | width | height | differs NAME2) OP VALUE · expect frame longest OP SECONDS
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/Node.h"
#include "engine/platform/ScriptRegistry.h"
#include "engine/render/Image.h"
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

// Checks the whole command while the script is read and returns the step that takes the picture
// later. Two arguments are refused whatever they are: "shot menu without" names no path, and any
// other second word is not part of the command.
ScriptStep parseShot(const ScriptLine& line, std::string& error) {
    const char* usage = "usage: shot NAME [without PATH...]";
    std::size_t count = line.argCount();
    if (count == 0 || count == 2 || (count > 2 && line.arg(1) != "without")) {
        error = usage;
        return nullptr;
    }
    if (!shotFileName(line.arg(0))) {
        error = "\"" + line.arg(0) + "\" is not a plain file name (no folders, no leading dot)";
        return nullptr;
    }
    // Paths are parsed here so that a malformed one is reported before anything runs; the nodes
    // are looked up in the step, as they may not exist yet.
    std::vector<NodePath> hidden;
    for (std::size_t i = 2; i < count; ++i) {
        auto path = NodePath::parse(line.arg(i), error);
        if (!path) return nullptr;
        hidden.push_back(*path);
    }
    // The name and paths are copied into the step because it runs after this call has returned.
    return [name = line.arg(0), hidden](ScriptContext& context) {
        // The nodes named after "without" are left out of this picture only.
        std::string why;
        std::vector<engine::RefPtr<engine::Node>> shown;
        // All nodes are found before one is hidden, so a path that matches nothing ends the step
        // with the scene unchanged.
        for (const NodePath& path : hidden) {
            engine::Node* node = context.findNode(path.text(), why);
            if (!node) {
                context.fail(why);
                return;
            }
            // Nodes that are already hidden are not remembered, or the restoring loop below would
            // show them. A node named twice is listed twice, which does no harm.
            if (node->isVisible()) shown.emplace_back(node);
        }
        for (auto& node : shown)
            node->setVisible(false);
        bool saved = context.saveShot(name, why);
        // Visibility is put back before the result is looked at, so a picture that could not be
        // saved does not leave nodes hidden.
        for (auto& node : shown)
            node->setVisible(true);
        if (!saved) context.fail(why);
    };
}

ScriptStep parseDump(const ScriptLine& line, std::string& error) {
    CommandArgs args(line, error, "dump [PATH]");
    if (line.argCount() > 1) {
        error = "usage: dump [PATH]";
        return nullptr;
    }
    // Without an argument the dump starts at the running scene.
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
    // The size test keeps a single quote character from counting as both the opening and the
    // closing one: it is returned unchanged, while two quotes give an empty text.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return value.substr(1, value.size() - 2);
    return value;
}

// The probe of `expect PATH PROPERTY OP VALUE`, once the VALUE suits the property.
engine::ExpectProbe nodeProbe(const ScriptLine& line, CompareOp op, const std::string& expected,
                              std::string& error) {
    // parseExpect calls this when the operator stands at index 2, so arguments 0 and 1, the path
    // and the property, are there.
    CommandArgs args(line, error, "expect PATH PROPERTY OP VALUE");
    auto path = args.path(0);
    if (!path) return nullptr;
    const std::string& property = line.arg(1);
    auto kind = nodePropertyKind(property);
    if (!kind) {
        error = "\"" + property + "\" is not a node property";
        return nullptr;
    }
    // A mismatch is caught while the script is read, where it would otherwise show up as an
    // expectation that can never pass. "x == abc" is refused, and so is "visible < true", since
    // truth values have no order; a Text property takes any value and operator.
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
        // A missing node does not stop the script here. The null pointer and its reason go on to
        // readNodeProperty, which lets "exists == false" pass and makes other properties absent.
        engine::Node* node = context.findNode(path.text(), why);
        return readNodeProperty(node, property, why);
    };
}

// Splits the line at its first operator: the words before it say what to look at, the text after
// it is the value. The probe is chosen and checked now but called when the step runs, so it sees
// the state of that moment.
ScriptStep parseExpect(const ScriptLine& line, std::string& error) {
    const char* usage = "usage: expect PATH PROPERTY OP VALUE, or expect SUBJECT ... OP VALUE";
    std::vector<std::string> words = line.args();
    // The search starts at 1 because the first word is the path or subject. For "expect coin x >=
    // 5" the words are coin, x, >=, 5 and the operator is found at 2.
    std::size_t opIndex = 1;
    while (opIndex < words.size() && !parseCompareOp(words[opIndex]))
        ++opIndex;
    // Covers both a line without an operator, where opIndex has reached the end, and one with
    // nothing after it.
    if (opIndex + 1 >= words.size()) {
        error = usage;
        return nullptr;
    }
    std::string expected = unquote(line.textFromArg(opIndex + 1));
    CompareOp op = *parseCompareOp(words[opIndex]);
    engine::ExpectProbe probe;
    // Subjects are looked up before paths, so "expect picture ..." means the subject even if the
    // scene has a child of that name; "//picture" still reads as a path.
    if (const engine::ExpectSubject* subject = engine::ExpectSubjects::instance().find(words[0])) {
        // Passes the words between subject and operator: "picture a differs b == 0" hands over a,
        // differs, b. opIndex is at least 1, so the range is never reversed.
        probe = (*subject)({words.begin() + 1, words.begin() + opIndex}, error);
    } else if (opIndex == 2) {
        probe = nodeProbe(line, op, expected, error);
    } else {
        error = usage;
    }
    if (!probe) return nullptr;
    return [probe, op, expected](ScriptContext& context) {
        engine::ScriptValue seen = probe(context);
        // A mismatch is recorded without calling fail, so with ScriptDriver the script goes on to
        // its next line.
        context.recordExpectation(compareValue(seen, op, expected), seen.describe());
    };
}
// A picture in the shots folder, decoded; empty (and why) when it cannot be read.
engine::Image readShot(ScriptContext& context, const std::string& name, std::string& why) {
    engine::Image picture;
    std::string file = context.shotFile(name, why);
    // An empty file name means that shotFile has already given the reason, so a message is needed
    // only for a failed load.
    if (!file.empty() && !engine::Image::loadFile(file, picture)) why = "cannot read \"" + name + "\"";
    return picture;
}

// How many pixels of two pictures of one size differ by more than 2 of 255 in a channel: the window
// and an off-screen canvas draw through different targets and may round a soft edge differently.
engine::ScriptValue differingPixels(const engine::Image& a, const engine::Image& b) {
    constexpr int kRounding = 2;
    // Equal sizes are needed before the loops, which use a's bounds to read b. The absent result
    // fails every comparison, so pictures of different sizes satisfy neither "== 0" nor "!= 0".
    if (a.width() != b.width() || a.height() != b.height())
        return engine::ScriptValue::absent("the pictures' sizes differ");
    // With the limit of 2, channel values 100 and 102 are near and 100 and 103 are not.
    auto near = [](uint8_t p, uint8_t q) { return std::abs(int(p) - int(q)) <= kRounding; };
    double count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            engine::Color4B p = a.pixel(x, y), q = b.pixel(x, y);
            // Adds 1 for a pixel with at least one channel out of range, however many channels
            // differ.
            count += !(near(p.r, q.r) && near(p.g, q.g) && near(p.b, q.b) && near(p.a, q.a));
        }
    return engine::ScriptValue::number(count);
}

// Fixes the shape of the arguments up front: args[2] exists just in the "differs" form, and the
// probe relies on this when it reads it.
engine::ExpectProbe parsePicture(const std::vector<std::string>& args, std::string& error) {
    bool single = args.size() == 2 && (args[1] == "exists" || args[1] == "width" || args[1] == "height");
    bool pair = args.size() == 3 && args[1] == "differs";
    if (!single && !pair) {
        error = "usage: expect picture NAME (exists | width | height | differs NAME2) OP VALUE";
        return nullptr;
    }
    return [args](ScriptContext& context) {
        std::string why;
        if (args[1] == "exists") {
            std::string file = context.shotFile(args[0], why);
            if (file.empty()) return engine::ScriptValue::absent(why);
            // Tests the file without decoding it, so a damaged picture still exists. A missing
            // file reads as false, whereas a name that shotFile refuses reads as absent.
            return engine::ScriptValue::boolean(std::filesystem::is_regular_file(file));
        }
        engine::Image picture = readShot(context, args[0], why);
        if (picture.empty()) return engine::ScriptValue::absent(why);
        if (args[1] == "width") return engine::ScriptValue::number(picture.width());
        if (args[1] == "height") return engine::ScriptValue::number(picture.height());
        // Only "differs" gets this far, as the other words have returned above.
        engine::Image other = readShot(context, args[2], why);
        if (other.empty()) return engine::ScriptValue::absent(why);
        return differingPixels(picture, other);
    };
}
}  // namespace

// Puts the parsers and subjects of this group into the engine's registries, where the script
// reader and parseExpect find them by name; it has to run before a script that uses them is read.
void registerObserveCommands() {
    auto& commands = engine::ScriptCommands::instance();
    commands.add("shot", {parseShot});
    commands.add("dump", {parseDump});
    commands.add("expect", {parseExpect});
    engine::ExpectSubjects::instance().add("picture", parsePicture);
    // `expect frame longest <= 5`: the longest real time a frame has taken, in seconds.
    engine::ExpectSubjects::instance().add(
        "frame", [](const std::vector<std::string>& args, std::string& error) -> engine::ExpectProbe {
            if (args.size() != 1 || args[0] != "longest") {
                error = "usage: expect frame longest OP SECONDS";
                return nullptr;
            }
            return [](ScriptContext& context) {
                // The frame time belongs to ScriptDriver and not to the general context, hence the
                // cast; another kind of context reads as 0.
                auto* driver = dynamic_cast<ScriptDriver*>(&context);
                return engine::ScriptValue::number(driver ? driver->longestFrame() : 0);
            };
        });
}

}  // namespace hosts
