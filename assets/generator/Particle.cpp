/*
 * Compiles a JSON source into property list text by walking a fixed table of keys and defaults,
 * not the source's own members. Each table entry's type selects both the check on the source value
 * and the element written. Reading through JsonObject marks the known keys, so whatever is left
 * unread afterwards is an error. The texture and particle count are checked last, and the text is
 * returned only if everything passed.
 */
#include "assets/generator/Particle.h"

#include <charconv>
#include <filesystem>
#include <map>
#include <variant>

#include "assets/generator/Json.h"

namespace assetgen {

namespace {

// Marks a default as a whole number: Integer{50} is read with integer() and written as an integer
// element, while 0.5 is read with number() and written as a real.
struct Integer {
    int value;
};
using Default = std::variant<Integer, double, std::string>;

// The particle-designer layout. Emitter type 0 is gravity, 1 radial; blend factors are GL enums
// (770 source alpha, 771 one minus source alpha, 1 one).
const std::map<std::string, Default>& layout() {
    // Built once, on the first call, and shared after that. The map is sorted by key, so the
    // output order does not depend on the source or on the order of entries here.
    static const std::map<std::string, Default> keys = [] {
        std::map<std::string, Default> k{
            {"configName", std::string()},
            {"textureFileName", std::string()},
            {"maxParticles", Integer{50}},
            {"emitterType", Integer{0}},
            {"blendFuncSource", Integer{770}},
            {"blendFuncDestination", Integer{771}},
            {"duration", 0.5},
            {"particleLifespan", 1.0},
            {"angle", 90.0},
            {"speed", 100.0},
            {"startParticleSize", 32.0},
            {"finishParticleSize", 8.0},
            {"maxRadius", 100.0},
        };
        // The reals that default to zero. emplace leaves an existing entry alone, so a key given a
        // default above would keep it if it were repeated here.
        for (const char* key : {"particleLifespanVariance",
                                "angleVariance",
                                "speedVariance",
                                "gravityx",
                                "gravityy",
                                "sourcePositionx",
                                "sourcePositiony",
                                "sourcePositionVariancex",
                                "sourcePositionVariancey",
                                "startParticleSizeVariance",
                                "finishParticleSizeVariance",
                                "radialAcceleration",
                                "radialAccelVariance",
                                "tangentialAcceleration",
                                "tangentialAccelVariance",
                                "rotationStart",
                                "rotationStartVariance",
                                "rotationEnd",
                                "rotationEndVariance",
                                "maxRadiusVariance",
                                "minRadius",
                                "minRadiusVariance",
                                "rotatePerSecond",
                                "rotatePerSecondVariance"})
            k.emplace(key, 0.0);
        for (const char* end : {"start", "finish"})
            for (const char* channel : {"Red", "Green", "Blue", "Alpha"}) {
                // Alpha alone differs at the finish: startColorAlpha is 1 and finishColorAlpha is
                // 0, with the other colours at 1. Unset colours therefore go from opaque white to
                // transparent, with no variance.
                bool fadesOut = std::string(end) == "finish" && std::string(channel) == "Alpha";
                k.emplace(std::string(end) + "Color" + channel, fadesOut ? 0.0 : 1.0);
                k.emplace(std::string(end) + "ColorVariance" + channel, 0.0);
            }
        return k;
    }();
    return keys;
}

std::string realText(double v) {
    char buffer[32];
    // Gives the shortest text that reads back as the same double, whatever the locale: 90.0
    // becomes "90" and 0.1 stays "0.1". At most 24 characters are needed, so 32 are enough. No
    // terminator is written, hence the end pointer.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

// Quotes can stay as they are because the text goes between elements, not into an attribute.
// "a<b&c" becomes "a&lt;b&amp;c".
std::string xmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

}  // namespace

std::string compileParticle(const std::string& sourcePath, const std::string& outputPath) {
    auto json = loadJsonFile(sourcePath);
    JsonObject source(json, sourcePath);
    std::string body;
    for (const auto& [key, fallback] : layout()) {
        body += "    <key>" + key + "</key>\n";
        if (auto* integer = std::get_if<Integer>(&fallback)) {
            body += "    <integer>" + std::to_string(source.integer(key.c_str(), integer->value)) +
                    "</integer>\n";
        } else if (auto* real = std::get_if<double>(&fallback)) {
            body += "    <real>" + realText(source.number(key.c_str(), *real)) + "</real>\n";
        } else {
            body += "    <string>" + xmlEscaped(source.string(key.c_str(), std::get<std::string>(fallback))) +
                    "</string>\n";
        }
    }
    // Must follow the loop, which has by now asked for every key of the layout; earlier, valid
    // members would be reported as unknown.
    source.rejectUnknown();
    std::string texture = source.string("textureFileName", "");
    std::error_code ec;
    // The texture is looked up beside the output, not beside the source. The error code turns a
    // failed lookup into "not a file" instead of a filesystem exception.
    if (texture.empty() ||
        !std::filesystem::is_regular_file(std::filesystem::path(outputPath).parent_path() / texture, ec))
        source.fail("texture \"" + texture + "\" is not among the generated pictures beside it");
    // The 50 repeats the layout's default; keep the two equal, so that the value checked is the
    // value written.
    if (source.integer("maxParticles", 50) < 1) source.fail("\"maxParticles\" must be at least 1");
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n  <dict>\n" +
           body + "  </dict>\n</plist>\n";
}

}  // namespace assetgen
