#pragma once
// Writes particle-designer property lists for tests.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace engine::testing {

// Values are written as they are: "<real>1</real>", "<string>a.png</string>", "<true/>".
using PlistEntries = std::map<std::string, std::string>;

inline std::string real(double v) {
    return "<real>" + std::to_string(v) + "</real>";
}

// An emitter that keeps every particle still at the emitter for its whole life, opaque white, 4 points wide.
inline PlistEntries stillEmitter(int maxParticles, double life, double duration) {
    return {{"maxParticles", real(maxParticles)}, {"particleLifespan", real(life)},
            {"duration", real(duration)},         {"emitterType", real(0)},
            {"startParticleSize", real(4)},       {"finishParticleSize", real(4)},
            {"startColorRed", real(1)},           {"startColorGreen", real(1)},
            {"startColorBlue", real(1)},          {"startColorAlpha", real(1)},
            {"finishColorRed", real(1)},          {"finishColorGreen", real(1)},
            {"finishColorBlue", real(1)},         {"finishColorAlpha", real(1)},
            {"blendFuncSource", real(770)},       {"blendFuncDestination", real(771)}};
}

inline std::string plistText(const PlistEntries& entries) {
    std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
)";
    for (const auto& [key, value] : entries)
        xml += "  <key>" + key + "</key>\n  " + value + "\n";
    return xml + "</dict>\n</plist>\n";
}

inline void writeText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace engine::testing
