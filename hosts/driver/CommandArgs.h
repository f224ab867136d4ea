#pragma once
// Reads a command's arguments; every failed read leaves a message that names the argument or shows
// the command's usage.
#include <optional>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/platform/ScriptLine.h"
#include "hosts/driver/NodePath.h"

namespace hosts {

class CommandArgs {
public:
    CommandArgs(const engine::ScriptLine& line, std::string& error, std::string usage)
        : line_(line), error_(error), usage_(std::move(usage)) {}

    // Exactly `count` arguments.
    bool count(std::size_t count);
    std::optional<double> number(std::size_t index);
    // A span of time in seconds: not negative, and at most an hour (the frames are counted in an int).
    std::optional<double> seconds(std::size_t index);
    // Arguments `index` and `index + 1`.
    std::optional<engine::Vec2> point(std::size_t index);
    std::optional<NodePath> path(std::size_t index);

private:
    const engine::ScriptLine& line_;
    std::string& error_;
    std::string usage_;
};

}  // namespace hosts
