/*
 * Builds property-list text from a plain valid emitter with chosen entries changed, and passes it
 * to readParticleConfig. One test checks the fields read from a good list, including entries that
 * the reader has to tolerate. The other gives it broken lists and expects a refusal whose error
 * text names the culprit.
 */
#include <gtest/gtest.h>

#include "Plist.h"
#include "engine/particles/ParticleConfig.h"

using namespace engine;
using namespace engine::testing;

TEST(ParticleConfigRead, ReadsTheDesignerLayout) {
    PlistEntries e = stillEmitter(50, 2, 0.5);
    e["particleLifespanVariance"] = real(0.25);
    // Replaces the emitter's <real>0</real>, so numbers written as integers are covered as well; 1
    // selects the radius mode.
    e["emitterType"] = "<integer>1</integer>";
    e["angle"] = real(90);
    e["angleVariance"] = real(10);
    e["gravityx"] = real(3);
    e["gravityy"] = real(-40);
    e["maxRadius"] = real(100);
    e["minRadius"] = real(5);
    e["rotatePerSecond"] = real(180);
    e["sourcePositionVariancex"] = real(7);
    // A finish size of -1 is a marker, read as kEndSizeEqualsStart, not a width.
    e["finishParticleSize"] = real(-1);
    e["startColorVarianceAlpha"] = real(0.5);
    e["textureFileName"] = "<string>star.png</string>";
    // An embedded picture must not make the read fail; no check below looks at its content.
    e["textureImageData"] = "<string>H4sIAAAAAAAAA+3BAQ0AAADCoPdPbQ43oAAAAAAAAAAAAIB3</string>";
    // Together with the source factor 770 left from stillEmitter, this is what isAdditive is
    // expected to recognise.
    e["blendFuncDestination"] = "<integer>1</integer>";
    e["positionType"] = real(2);
    e["rotationIsDir"] = "<true/>";  // known to the designer, unused here
    ParticleConfig c;
    std::string error;
    ASSERT_TRUE(readParticleConfig(plistText(e), c, error)) << error;
    EXPECT_EQ(c.maxParticles, 50);
    EXPECT_FLOAT_EQ(c.life, 2);
    EXPECT_FLOAT_EQ(c.lifeVariance, 0.25f);
    EXPECT_FLOAT_EQ(c.duration, 0.5f);
    EXPECT_EQ(c.mode, EmitterMode::Radius);
    EXPECT_FLOAT_EQ(c.angleVariance, 10);
    EXPECT_EQ(c.gravity, Vec2(3, -40));
    EXPECT_FLOAT_EQ(c.startRadius, 100);
    EXPECT_FLOAT_EQ(c.endRadius, 5);
    EXPECT_FLOAT_EQ(c.rotatePerSecond, 180);
    EXPECT_FLOAT_EQ(c.sourcePositionVariance.x, 7);
    EXPECT_FLOAT_EQ(c.endSize, ParticleConfig::kEndSizeEqualsStart);
    EXPECT_FLOAT_EQ(c.startColorVariance.a, 0.5f);
    EXPECT_FLOAT_EQ(c.endColor.g, 1);
    EXPECT_EQ(c.textureFile, "star.png");
    EXPECT_TRUE(c.isAdditive());
    EXPECT_EQ(c.positionType, ParticlePositionType::Grouped);
    EXPECT_FLOAT_EQ(c.emissionRate(), 25);  // maxParticles ÷ lifespan
}

TEST(ParticleConfigRead, RefusesMalformedLists) {
    // Starts from a list that is valid as a whole, so the one entry changed is the reason for the
    // refusal. An empty value removes the key, which gives the cases of a missing entry.
    auto with = [](const std::string& key, const std::string& value) {
        PlistEntries e = stillEmitter(10, 1, -1);
        if (value.empty())
            e.erase(key);
        else
            e[key] = value;
        return plistText(e);
    };
    // The second string has to occur in the error. Some values are well-formed numbers that don't
    // fit their field: 1e40 is a fine double but above the largest float, about 3.4e38; 2.5 is not
    // a whole count; 1e20 is beyond the range of an int; and 2 and 777 are whole numbers but
    // refused as blend factors.
    struct Case {
        std::string xml, errorMentions;
    } cases[] = {
        {"<plist><dict><key>maxParticles</key>", "bad XML"},
        {"<html><body/></html>", "<plist><dict>"},
        {"<plist><dict><real>1</real></dict></plist>", "<key>"},
        {"<plist><dict><key>maxParticles</key></dict></plist>", "no value"},
        {with("maxParticles", ""), "maxParticles"},
        {with("particleLifespan", ""), "particleLifespan"},
        {with("maxParticles", "<string>ten</string>"), "maxParticles"},
        {with("speed", "<real>fast</real>"), "speed"},
        {with("speed", "<real>1e40</real>"), "speed"},
        {with("angle", "<dict/>"), "angle"},
        {with("textureFileName", "<real>3</real>"), "textureFileName"},
        {with("maxParticles", real(ParticleConfig::kMaxParticlesLimit + 1)), "maxParticles"},
        {with("maxParticles", real(-5)), "maxParticles"},
        {with("maxParticles", real(2.5)), "maxParticles"},
        {with("particleLifespan", real(-1)), "particleLifespan"},
        {with("blendFuncSource", "<real>1e20</real>"), "blendFuncSource"},
        {with("blendFuncDestination", "<real>-1e20</real>"), "blendFuncDestination"},
        {with("blendFuncSource", "<real>770.5</real>"), "blendFuncSource"},
        {with("blendFuncDestination", "<integer>2</integer>"), "blendFuncDestination"},
        {with("blendFuncDestination", "<integer>777</integer>"), "blendFuncDestination"},
    };
    for (const Case& c : cases) {
        // A new config and error for each case, so text left by an earlier refusal can't satisfy
        // the search.
        ParticleConfig config;
        std::string error;
        EXPECT_FALSE(readParticleConfig(c.xml, config, error)) << c.xml;
        EXPECT_NE(error.find(c.errorMentions), std::string::npos)
            << "error \"" << error << "\" for " << c.xml;
    }
}
