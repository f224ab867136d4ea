/*
 * Runs particle emitters on the virtual-clock stage and checks their counts, life cycle, textures
 * and drawn pixels. A typical test writes a property list, creates the emitter from it, adds it to
 * the scene and advances the clock, then reads the particle count or the pixels of a frame. An
 * emitter off the stage does not advance. Parsed files are cached by name, so make purges the
 * cache between writing and creating, which lets tests reuse one file name.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "Plist.h"
#include "engine/particles/ParticleSystem.h"
#include "tests/unit/engine/render/RenderStage.h"

using namespace engine;
using namespace engine::testing;
using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

namespace {

class Particles : public RenderStage {
protected:
    // Files are parsed once until the director purges cached data: a file written again under the
    // same name is read again after a purge.
    ParticleSystem* make(const PlistEntries& entries, const std::string& name = "fx/p.plist") {
        writeText(pictures.file(name), plistText(entries));
        director()->purgeCachedData();
        return ParticleSystem::create(name);
    }
    ParticleSystem* addAt(const PlistEntries& entries, Vec2 at) {
        ParticleSystem* p = make(entries);
        // Callers get null when the file is refused, and the scene is left untouched.
        if (!p) return nullptr;
        p->setPosition(at);
        scene->addChild(p);
        return p;
    }
    // Particles from stillEmitter are opaque white on a black background, so the red channel alone
    // tells them apart.
    static bool lit(const Image& image, int x, int y) { return at(image, x, y).r > 200; }
    // One particle at a time, living `life` seconds: at maxParticles ÷ lifespan per second the
    // first is born `life` seconds after the start.
    static PlistEntries oneAtATime(double life) { return stillEmitter(1, life, -1); }
};

}  // namespace

TEST_F(Particles, MissingOrMalformedFilesGiveNullAndOneLogLine) {
    writeText(pictures.file("bad.plist"),
              "<plist><dict><key>maxParticles</key><string>x</string></dict></plist>");
    for (const char* file : {"nothing.plist", "bad.plist"}) {
        CaptureStderr();
        EXPECT_FALSE(ParticleSystem::create(file));
        std::string log = GetCapturedStderr();
        // Counting newlines checks that a failure logs exactly one line.
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_NE(log.find(file), std::string::npos) << log;
    }
}

TEST_F(Particles, AFileIsParsedOnceUntilThePurge) {
    // The pool sizes 20 and 5 tell which version of the file was read. The test writes and creates
    // by hand because make would purge the cache.
    writeText(pictures.file("fx/p.plist"), plistText(stillEmitter(20, 2, -1)));
    RefPtr<ParticleSystem> first(ParticleSystem::create("fx/p.plist"));
    ASSERT_TRUE(first);
    writeText(pictures.file("fx/p.plist"), plistText(stillEmitter(5, 2, -1)));
    RefPtr<ParticleSystem> cached(ParticleSystem::create("fx/p.plist"));
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->getConfig().maxParticles, 20);
    director()->purgeCachedData();
    RefPtr<ParticleSystem> reread(ParticleSystem::create("fx/p.plist"));
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->getConfig().maxParticles, 5);
}

TEST_F(Particles, EmitsTheWholePoolOncePerLifespanAndNoMore) {
    ParticleSystem* p = addAt(stillEmitter(20, 2, -1), {32, 32});
    ASSERT_TRUE(p);
    EXPECT_FLOAT_EQ(p->getConfig().emissionRate(), 10);
    seconds(1);
    // 20 particles ÷ 2 s gives 10 a second; the tolerance of one allows for where births fall
    // between frames.
    EXPECT_NEAR(p->getParticleCount(), 10, 1);
    // Now at 2.5 s, past the 2 s lifespan, so births and deaths overlap.
    seconds(1.5);
    // Then as many are born as die: the pool stays (nearly) full and never overflows.
    for (int i = 0; i < 120; ++i) {
        frames(1);
        EXPECT_GE(p->getParticleCount(), 19);
        EXPECT_LE(p->getParticleCount(), 20);
    }
    EXPECT_TRUE(p->isActive());  // -1: forever
}

TEST_F(Particles, NothingHappensOffStage) {
    RefPtr<ParticleSystem> p = make(stillEmitter(20, 2, -1));
    ASSERT_TRUE(p);
    seconds(1);
    EXPECT_EQ(p->getParticleCount(), 0);
}

TEST_F(Particles, AFiniteEmissionEndsAndCanRemoveTheEmitter) {
    for (bool autoRemove : {true, false}) {
        // A weak reference does not keep the emitter alive, so it turns null once the scene lets
        // go of it.
        WeakRef<ParticleSystem> p = addAt(stillEmitter(10, 1, 0.5), {32, 32});
        ASSERT_TRUE(p);
        p->setAutoRemoveOnFinish(autoRemove);
        // Emission ended at 0.5 s after about 5 births at 10 a second. The first, born near 0.1 s,
        // lives until about 1.1 s, so none has died yet.
        seconds(0.6);
        ASSERT_TRUE(p);
        EXPECT_FALSE(p->isActive());
        EXPECT_NEAR(p->getParticleCount(), 5, 1);
        EXPECT_EQ(p->getParent(), scene);
        seconds(1.0);  // the last particle, born just before 0.5 s, has died
        if (autoRemove) {
            EXPECT_FALSE(p) << "removed and released";
        } else {
            ASSERT_TRUE(p);
            EXPECT_EQ(p->getParticleCount(), 0);
            EXPECT_EQ(p->getParent(), scene);
            p->removeFromParent();
        }
    }
}

TEST_F(Particles, ResetStartsEmittingAgain) {
    ParticleSystem* p = addAt(stillEmitter(10, 1, 0.2), {32, 32});
    ASSERT_TRUE(p);
    seconds(0.5);
    EXPECT_FALSE(p->isActive());
    // About two particles from the first run are still alive at 0.5 s, so the count of 0 shows
    // that the reset clears them as well as restarting the 0.2 s emission.
    p->resetSystem();
    EXPECT_EQ(p->getParticleCount(), 0);
    seconds(0.1);
    EXPECT_TRUE(p->isActive());
    EXPECT_GT(p->getParticleCount(), 0);
}

TEST_F(Particles, GravityPullsParticlesAndAllAreDrawnInOneBatch) {
    PlistEntries e = oneAtATime(1);
    e["gravityy"] = real(-80);
    ASSERT_TRUE(addAt(e, {32, 40}));
    seconds(1.5);
    Image f = frame();
    // Born at 1 s, fallen about ½·g·t² = 10 points in the half second since.
    EXPECT_TRUE(lit(f, 32, 30));
    // The particle is 4 points wide, so around y 30 it covers roughly 28 to 32; its birthplace at
    // 40 and the point at 24 are both dark.
    EXPECT_FALSE(lit(f, 32, 40));
    EXPECT_FALSE(lit(f, 32, 24));

    // The first emitter has to go, or its quads would be counted with the crowd's.
    scene->removeAllChildren();
    // 40 particles ÷ 10 s gives 4 a second, so about 12 are alive after 3 s and none has died.
    PlistEntries many = stillEmitter(40, 10, -1);
    many["sourcePositionVariancex"] = real(25);
    many["sourcePositionVariancey"] = real(25);
    ParticleSystem* crowd = addAt(many, {32, 32});
    seconds(3);
    // Drawn for its statistics; the pixels are not needed.
    frame();
    EXPECT_EQ(context->getLastFrameStats().quads, unsigned(crowd->getParticleCount()));
    EXPECT_GT(crowd->getParticleCount(), 10);
    EXPECT_EQ(context->getLastFrameStats().drawCalls, 1u);
}

TEST_F(Particles, RadiusModeCirclesTheEmitter) {
    PlistEntries e = oneAtATime(2);
    e["emitterType"] = real(1);
    // Equal radii keep the particle on a circle of 20 points, so at angle 0 it sits at x = 32 - 20
    // = 12. At 90 degrees a second, one second takes it to y = 32 - 20 = 12.
    e["maxRadius"] = real(20);
    e["minRadius"] = real(20);
    e["rotatePerSecond"] = real(90);
    e["startParticleSize"] = e["finishParticleSize"] = real(8);
    ASSERT_TRUE(addAt(e, {32, 32}));
    seconds(2.05);                      // born at 2 s
    EXPECT_TRUE(lit(frame(), 12, 30));  // angle 0 starts on the left
    seconds(1.0);
    Image f = frame();
    EXPECT_TRUE(lit(f, 32, 12));  // a quarter turn on: below
    EXPECT_FALSE(lit(f, 12, 32));
}

TEST_F(Particles, PositionTypeDecidesWhetherParticlesFollowTheEmitter) {
    struct Case {
        int positionType;
        bool stayBehind;
    } cases[] = {{0, true}, {1, true}, {2, false}};
    for (const Case& c : cases) {
        PlistEntries e = oneAtATime(1);
        e["positionType"] = real(c.positionType);
        ParticleSystem* p = addAt(e, {16, 32});
        ASSERT_TRUE(p);
        seconds(1.1);
        // The emitter moves after the particle was born at 1 s and before it is drawn. Types 0 and
        // 1 leave the particle at x 16, while type 2 carries it along to 48.
        p->setPosition(48, 32);
        Image f = frame();
        EXPECT_EQ(lit(f, 16, 32), c.stayBehind) << "type " << c.positionType;
        EXPECT_EQ(lit(f, 48, 32), !c.stayBehind) << "type " << c.positionType;
        scene->removeAllChildren();
    }
}

TEST_F(Particles, TheSameSeedGivesTheSameParticles) {
    PlistEntries e = stillEmitter(30, 1, -1);
    e["speed"] = real(30);
    e["speedVariance"] = real(20);
    e["angleVariance"] = real(180);
    auto run = [&](unsigned seed) {
        // Seeded before the emitter is made, so the random draws of a run begin from the same
        // state; the old emitter is removed so that it can't use up draws or appear in the
        // picture.
        std::srand(seed);
        scene->removeAllChildren();
        addAt(e, {32, 32});
        seconds(0.5);
        return frame();
    };
    Image a = run(7), b = run(7), c = run(8);
    // The comparison below reads as many bytes from b as a has, so the lengths must match first.
    ASSERT_EQ(a.dataLength(), b.dataLength());
    EXPECT_TRUE(std::equal(a.data(), a.data() + a.dataLength(), b.data()));
    EXPECT_FALSE(std::equal(a.data(), a.data() + a.dataLength(), c.data()));
}

TEST_F(Particles, TextureIsFoundBesideTheFileThenThroughTheSearchPaths) {
    writePicture(pictures, "fx/dot.png", solidImage(4, 4, kRed));
    writePicture(pictures, "particle/star.png", solidImage(4, 4, kGreen));
    // star.png does not lie beside the property list in fx, so this path is what makes it
    // reachable. The names differ accordingly: fx/dot.png carries the folder, star.png stays as
    // written.
    Resources::instance().addSearchPath("particle");

    PlistEntries beside = oneAtATime(1);
    beside["textureFileName"] = "<string>dot.png</string>";
    ParticleSystem* red = addAt(beside, {16, 32});
    ASSERT_TRUE(red && red->getTexture());
    EXPECT_EQ(red->getTexture()->getName(), "fx/dot.png");
    seconds(1.1);
    // An untextured particle would be white, so red shows that the picture was really drawn.
    EXPECT_TRUE(colorNear(at(frame(), 16, 32), kRed));

    PlistEntries searched = oneAtATime(1);
    searched["textureFileName"] = "<string>star.png</string>";
    ParticleSystem* green = make(searched, "fx/other.plist");
    ASSERT_TRUE(green && green->getTexture());
    EXPECT_EQ(green->getTexture()->getName(), "star.png");

    // A texture name may not climb out of the resource root, however it is written.
    TempDir outside;
    writePicture(outside, "dot.png", solidImage(4, 4, kBlue));
    std::string sibling = std::filesystem::path(outside.path()).filename().string();
    PlistEntries climbing = oneAtATime(1);
    // Both temporary folders share a parent: from fx, the first step up reaches the resource root
    // and the second that parent. The path therefore leads to a real picture, and the null texture
    // below comes from a refusal, not from an absent file. The emitter itself is still created.
    climbing["textureFileName"] = "<string>../../" + sibling + "/dot.png</string>";
    ParticleSystem* plain = make(climbing, "fx/climb.plist");
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->getTexture());
}
