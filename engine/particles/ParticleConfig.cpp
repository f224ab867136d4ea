/*
 * Reads a particle effect from an XML property list into a ParticleConfig. Dict indexes the
 * top-level keys by name and converts values on request, writing a message to the caller's error
 * string when one is malformed. readParticleConfig fills a local config through it, checks the
 * values that need a range, and assigns the result to the caller's only at the end, so a failed
 * read leaves out unchanged. Unknown keys are ignored, and optional ones that are absent keep
 * their defaults.
 */
#include "engine/particles/ParticleConfig.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>

namespace engine {

namespace {

// A lookup over one plist dictionary. load() must succeed before the getters are of use; each
// getter returns false only after setting the error, so calls can be chained with && and the first
// failure's message stands.
class Dict {
public:
    explicit Dict(std::string& error) : error_(error) {}

    bool load(std::string_view xml) {
        pugi::xml_parse_result parsed = doc_.load_buffer(xml.data(), xml.size());
        if (!parsed) return fail(std::string("bad XML: ") + parsed.description());
        pugi::xml_node dict = doc_.child("plist").child("dict");
        if (!dict) return fail("expected <plist><dict>");
        // Keys and values alternate as siblings. Each round takes a key, finds the next element as
        // its value, and continues from that value; comments and other non-element nodes between
        // them are skipped.
        for (pugi::xml_node key = dict.first_child(); key; key = key.next_sibling()) {
            if (key.type() != pugi::node_element) continue;
            if (std::string_view(key.name()) != "key")
                return fail(std::string("expected <key>, found <") + key.name() + ">");
            pugi::xml_node value = key.next_sibling();
            while (value && value.type() != pugi::node_element)
                value = value.next_sibling();
            if (!value) return fail(std::string("no value for key \"") + key.text().get() + "\"");
            // A repeated key overwrites the earlier entry, so the last one counts.
            values_[key.text().get()] = value;
            // The loop's own step then moves past the value, which would otherwise be rejected as
            // not being a <key>.
            key = value;
        }
        return true;
    }

    // An absent key counts as success and leaves out as it was, which is how defaults survive.
    bool number(const char* key, float& out) {
        auto it = values_.find(key);
        if (it == values_.end()) return true;
        std::string_view type = it->second.name();
        const char* text = it->second.text().get();
        char* end = nullptr;
        double d = std::strtod(text, &end);
        // The whole text must be a number: "12px", "12 " and an empty element fail. strtod also
        // accepts "inf" and "nan", hence the finite check, and the 1e30 bound keeps the value
        // within a float's range.
        if ((type != "real" && type != "integer") || end == text || *end != '\0' || !std::isfinite(d) ||
            std::fabs(d) > 1e30)
            return fail(std::string("\"") + key + "\": expected a number");
        out = float(d);
        return true;
    }

    // Only the key's presence is added here; its value goes through the same checks as an optional
    // number.
    bool required(const char* key, float& out) {
        if (!values_.count(key)) return fail(std::string("\"") + key + "\" is missing");
        return number(key, out);
    }

    bool string(const char* key, std::string& out) {
        auto it = values_.find(key);
        if (it == values_.end()) return true;
        if (std::string_view(it->second.name()) != "string")
            return fail(std::string("\"") + key + "\": expected a string");
        out = it->second.text().get();
        return true;
    }

    // Builds four keys from the prefix, such as startColorRed to startColorAlpha. Each channel is
    // optional on its own, and no range is applied to it.
    bool color(const char* prefix, ParticleColor& out) {
        std::string p(prefix);
        return number((p + "Red").c_str(), out.r) && number((p + "Green").c_str(), out.g) &&
               number((p + "Blue").c_str(), out.b) && number((p + "Alpha").c_str(), out.a);
    }

    // Returns false so that callers can set the message and leave in one statement.
    bool fail(const std::string& what) {
        error_ = what;
        return false;
    }

private:
    pugi::xml_document doc_;
    // The nodes are handles into doc_, valid only while it lives. std::less<> allows lookups by
    // const char* without building a std::string.
    std::map<std::string, pugi::xml_node, std::less<>> values_;
    std::string& error_;
};

// The OpenGL blend factors: ZERO, ONE, the colour and alpha ones (0x300-0x308) and the constant
// ones (0x8001-0x8004). Checked on the number read, before it becomes an int.
bool isBlendFactor(float value) {
    // The floor test rejects fractions inside the ranges, such as 768.5, which a cast would
    // quietly turn into 768.
    return value == std::floor(value) && (value == 0 || value == 1 || (value >= 0x300 && value <= 0x308) ||
                                          (value >= 0x8001 && value <= 0x8004));
}

}  // namespace

bool readParticleConfig(std::string_view xml, ParticleConfig& out, std::string& error) {
    Dict d(error);
    if (!d.load(xml)) return false;
    ParticleConfig c;
    // These are read as floats and converted after checking. The blend factors begin with the
    // config's defaults, so a file without those keys keeps them.
    float maxParticles = 0, emitterType = 0, positionType = 0, blendSource = float(c.blendSource),
          blendDestination = float(c.blendDestination);
    // Evaluation stops at the first bad value. The file's maxRadius and minRadius become the start
    // and end radius.
    bool ok =
        d.required("maxParticles", maxParticles) && d.required("particleLifespan", c.life) &&
        d.number("particleLifespanVariance", c.lifeVariance) && d.number("duration", c.duration) &&
        d.number("angle", c.angle) && d.number("angleVariance", c.angleVariance) &&
        d.number("emitterType", emitterType) && d.number("gravityx", c.gravity.x) &&
        d.number("gravityy", c.gravity.y) && d.number("speed", c.speed) &&
        d.number("speedVariance", c.speedVariance) && d.number("tangentialAcceleration", c.tangentialAccel) &&
        d.number("tangentialAccelVariance", c.tangentialAccelVariance) &&
        d.number("radialAcceleration", c.radialAccel) &&
        d.number("radialAccelVariance", c.radialAccelVariance) && d.number("maxRadius", c.startRadius) &&
        d.number("maxRadiusVariance", c.startRadiusVariance) && d.number("minRadius", c.endRadius) &&
        d.number("minRadiusVariance", c.endRadiusVariance) &&
        d.number("rotatePerSecond", c.rotatePerSecond) &&
        d.number("rotatePerSecondVariance", c.rotatePerSecondVariance) &&
        d.number("startParticleSize", c.startSize) &&
        d.number("startParticleSizeVariance", c.startSizeVariance) &&
        d.number("finishParticleSize", c.endSize) &&
        d.number("finishParticleSizeVariance", c.endSizeVariance) && d.number("rotationStart", c.startSpin) &&
        d.number("rotationStartVariance", c.startSpinVariance) && d.number("rotationEnd", c.endSpin) &&
        d.number("rotationEndVariance", c.endSpinVariance) && d.color("startColor", c.startColor) &&
        d.color("startColorVariance", c.startColorVariance) && d.color("finishColor", c.endColor) &&
        d.color("finishColorVariance", c.endColorVariance) &&
        d.number("sourcePositionVariancex", c.sourcePositionVariance.x) &&
        d.number("sourcePositionVariancey", c.sourcePositionVariance.y) &&
        d.number("positionType", positionType) && d.number("blendFuncSource", blendSource) &&
        d.number("blendFuncDestination", blendDestination) && d.string("textureFileName", c.textureFile);
    if (!ok) return false;
    // Checked before the cast to int: 0 is accepted, while -1 and 2.5 are refused.
    if (maxParticles < 0 || maxParticles > ParticleConfig::kMaxParticlesLimit ||
        maxParticles != std::floor(maxParticles))
        return d.fail("\"maxParticles\": expected a whole number 0-" +
                      std::to_string(ParticleConfig::kMaxParticlesLimit));
    if (c.life < 0) return d.fail("\"particleLifespan\": expected a number >= 0");
    for (auto [key, value] :
         {std::pair{"blendFuncSource", blendSource}, {"blendFuncDestination", blendDestination}})
        if (!isBlendFactor(value))
            return d.fail(std::string("\"") + key + "\": expected an OpenGL blend factor");
    c.maxParticles = int(maxParticles);
    // Only exactly 1 selects the radius mode; any other number, or no key, means gravity.
    c.mode = emitterType == 1 ? EmitterMode::Radius : EmitterMode::Gravity;
    // Likewise 1 and 2 are matched exactly, and everything else falls back to free positioning.
    c.positionType = positionType == 1   ? ParticlePositionType::Relative
                     : positionType == 2 ? ParticlePositionType::Grouped
                                         : ParticlePositionType::Free;
    c.blendSource = int(blendSource);
    c.blendDestination = int(blendDestination);
    out = std::move(c);
    return true;
}

}  // namespace engine
