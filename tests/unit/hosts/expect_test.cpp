// Expectations: the comparison rules, node properties, subjects registered by other parts of the
// game, and how failures are reported.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "DriverStage.h"
#include "engine/core/InstantActions.h"
#include "engine/platform/ScriptRegistry.h"
#include "engine/ui/Label.h"
#include "hosts/driver/Comparison.h"

using engine::ScriptValue;
using hosts::CompareOp;
using hosts::compareValue;
using hosts::testing::DriverStage;

// Values within a hundredth count as equal for every operator. So 254.995 is not less than 255 but
// is greater than or equal to it, and 254.9 is truly less. Text that is not a number fails both ==
// and !=, so a misspelt expected value cannot pass by being different.
TEST(ComparisonTest, NumbersWithinAHundredthAreEqual) {
    struct Case {
        double seen;
        CompareOp op;
        const char* expected;
        bool holds;
    };
    // In doubles 0.31 - 0.30 comes out slightly above 0.01, yet the first case must hold, so the
    // limit needs a little slack beyond an exact hundredth.
    const Case cases[] = {
        {0.30, CompareOp::Equal, "0.31", true},
        {0.30, CompareOp::Equal, "0.32", false},
        {0.30, CompareOp::NotEqual, "0.305", false},
        {0.30, CompareOp::NotEqual, "0.32", true},
        {254.995, CompareOp::Less, "255", false},
        {254.9, CompareOp::Less, "255", true},
        {255.005, CompareOp::LessOrEqual, "255", true},
        {255.1, CompareOp::LessOrEqual, "255", false},
        {255.005, CompareOp::Greater, "255", false},
        {255.1, CompareOp::Greater, "255", true},
        {254.995, CompareOp::GreaterOrEqual, "255", true},
        {254.9, CompareOp::GreaterOrEqual, "255", false},
        {3, CompareOp::Equal, "three", false},
        {3, CompareOp::NotEqual, "three", false},
    };
    // The operator is printed as a number because a scoped enum has no stream output of its own.
    for (const Case& c : cases)
        EXPECT_EQ(compareValue(ScriptValue::number(c.seen), c.op, c.expected), c.holds)
            << c.seen << " op" << int(c.op) << " " << c.expected;
}

// The type of the seen value decides the rule: a text compares character by character even when
// both sides look like numbers, so "10" comes before "9" and "5.0" differs from "5". A boolean
// compares by its word.
TEST(ComparisonTest, TextsCompareAsTextAndAbsentValuesMatchNothing) {
    EXPECT_TRUE(compareValue(ScriptValue::text("abc"), CompareOp::Equal, "abc"));
    EXPECT_TRUE(compareValue(ScriptValue::text("abc"), CompareOp::Less, "abd"));
    EXPECT_TRUE(compareValue(ScriptValue::text("10"), CompareOp::Less, "9"));  // as text, not as numbers
    EXPECT_FALSE(compareValue(ScriptValue::text("5.0"), CompareOp::Equal, "5"));
    EXPECT_TRUE(compareValue(ScriptValue::boolean(false), CompareOp::Equal, "false"));
    // NotEqual is in the list on purpose: a missing node must not satisfy != just because it has
    // no value.
    for (CompareOp op : {CompareOp::Equal, CompareOp::NotEqual, CompareOp::Less, CompareOp::GreaterOrEqual})
        EXPECT_FALSE(compareValue(ScriptValue::absent("no node"), op, "x"));
    for (const char* word : {"==", "!=", "<", "<=", ">", ">="})
        EXPECT_TRUE(hosts::parseCompareOp(word)) << word;
    for (const char* word : {"=", "<>", "=<", "eq"})
        EXPECT_FALSE(hosts::parseCompareOp(word)) << word;
}

namespace {
// Adds nothing to the stage; TEST_F takes the suite's name from the fixture class, and this gives
// these tests their own.
class Expectations : public DriverStage {};
}  // namespace

// The dot's world position shows that the whole transform is applied. The panel is anchored at its
// middle, (20, 15), so the dot at (10, 5) lies at (-10, -10) from it. Scaling by 2 and 3 gives
// (-20, -30), the clockwise quarter turn gives (-30, 20), and adding (100, 200) gives (70, 220).
TEST_F(Expectations, NodePropertiesAreReadWhenTheLineRuns) {
    engine::Node* panel = box(scene, "panel", {100, 200}, {40, 30});
    panel->setScale(2, 3);
    panel->setRotation(90);
    panel->setOpacity(254);
    panel->setTag(4);
    panel->setLocalZOrder(-2);
    engine::Node* dot = box(panel, "dot", {10, 5});
    auto* label = engine::Label::create("Hello big world", 20);
    ASSERT_TRUE(label);
    scene->addChild(label, 0, "title");
    dot->runAction(engine::Hide::create());  // only takes effect on the first frame
    // The dot is still visible when the script is parsed and is hidden by the frame after the
    // first line, so its check passes only if the value is read when its own line runs. Unquoted
    // text runs to the end of the line, spaces included; quotes keep a trailing space. With
    // unequal scales, scale reports the x one.
    const char* script =
        "expect . exists == true\n"
        "expect panel/nothing exists == false\n"
        "expect panel/dot visible == false\n"
        "expect panel opacity < 255\n"
        "expect panel tag == 4\n"
        "expect panel x == 100\n"
        "expect panel y == 200\n"
        "expect panel wx == 100\n"
        "expect panel/dot wx == 70\n"  // rotated 90° clockwise: panel-space (+x) runs down
        "expect panel/dot wy == 220\n"
        "expect panel scale == 2\n"
        "expect panel scalex == 2\n"
        "expect panel scaley == 3\n"
        "expect panel rotation == 90\n"
        "expect panel z == -2\n"
        "expect panel children == 1\n"
        "expect panel class == Node\n"
        "expect panel name == panel\n"
        "expect title text == Hello big world\n"
        "expect title text != \"Hello big world \"\n"
        "expect . children >= 2\n";
    EXPECT_TRUE(runScript(script)) << output;
    EXPECT_EQ(output, "21 passed, 0 failed\n");
}

// A missing node or property counts as a failed expectation, not as a script error, so the lines
// after it still run. The reason carried by the absent value is printed in place of a value, and
// for a path it names the step that failed: "gone" under "panel".
TEST_F(Expectations, AFailureNamesTheLineAndTheValueSeenAndTheScriptGoesOn) {
    box(scene, "panel", {100, 200});
    EXPECT_FALSE(
        runScript("expect panel x == 99\n"
                  "expect panel/gone y == 1\n"
                  "expect panel percent == 50\n"
                  "expect panel name == panel\n"));
    EXPECT_EQ(
        output,
        "FAIL line 1: expect panel x == 99 (seen 100)\n"
        "FAIL line 2: expect panel/gone y == 1 (seen (none: nothing matches \"gone\" under \"panel\"))\n"
        "FAIL line 3: expect panel percent == 50 (seen (none: the node has no percent))\n"
        "1 passed, 3 failed\n");
}

TEST_F(Expectations, RegisteredSubjectsAndCommandsNeedNoChangeToTheParser) {
    // Shared, as the registries outlive this test.
    auto calls = std::make_shared<int>(0);
    // The parser hands over the words between the subject and the operator: "calls show == 2"
    // arrives as the single argument "show". A null result together with a filled error rejects
    // the line.
    engine::ExpectSubjects::instance().add(
        "calls", [calls](const std::vector<std::string>& args, std::string& error) -> engine::ExpectProbe {
            if (args.size() != 1) {
                error = "usage: expect calls NAME OP N";
                return nullptr;
            }
            // The count is read inside the probe, when the line runs. Read at parsing time it
            // would be 0, as neither call has happened by then.
            return [calls](engine::ScriptContext&) { return ScriptValue::number(*calls); };
        });
    engine::ScriptCommands::instance().add(
        "call", {[calls](const engine::ScriptLine& line, std::string& error) -> engine::ScriptStep {
            if (line.argCount() != 0) {
                error = "usage: call";
                return nullptr;
            }
            return [calls](engine::ScriptContext&) { ++*calls; };
        }});
    EXPECT_FALSE(runScript("call\ncall\nexpect calls show == 2\nexpect calls show > 2\n"));
    EXPECT_EQ(output, "FAIL line 4: expect calls show > 2 (seen 2)\n1 passed, 1 failed\n");
    EXPECT_EQ(director()->getFrameCount(), 4u);  // every command but wait runs a frame after it acts

    // Empties the stream so the first run's report is not mixed with the second's.
    out.str("");
    // Both lines are malformed, and both are reported: the first error does not hide the second.
    // They show as ERROR, apart from the FAIL of a comparison that does not hold, and the count of
    // calls stays at 2.
    EXPECT_FALSE(runScript("expect calls == 2\ncall extra\n"));
    EXPECT_NE(output.find("ERROR line 1: expect calls == 2 (usage: expect calls NAME OP N)"),
              std::string::npos);
    EXPECT_NE(output.find("ERROR line 2: call extra (usage: call)"), std::string::npos);
    EXPECT_EQ(*calls, 2);
}

// The dot's world position again follows from the panel's middle anchor: 100 - 20 + 10 = 90 and
// 200 - 15 + 5 = 190. Measures carry one decimal, while tag, z and opacity are whole numbers. A
// dump is not an expectation, so both totals stay 0.
TEST_F(Expectations, DumpWritesTheSubtreeAsOneLineOfJson) {
    engine::Node* panel = box(scene, "panel", {100, 200}, {40, 30});
    panel->setTag(4);
    box(panel, "dot", {10, 5}, {0, 0})->setVisible(false);
    EXPECT_TRUE(runScript("dump panel\n")) << output;
    EXPECT_EQ(
        output,
        "{\"class\":\"Node\",\"name\":\"panel\",\"tag\":4,\"x\":100.0,\"y\":200.0,\"wx\":100.0,\"wy\":200.0,"
        "\"scalex\":1.0,\"scaley\":1.0,\"rotation\":0.0,\"z\":0,\"visible\":true,\"opacity\":255,\"width\":"
        "40.0,"
        "\"height\":30.0,\"children\":[{\"class\":\"Node\",\"name\":\"dot\",\"tag\":-1,\"x\":10.0,\"y\":5.0,"
        "\"wx\":90.0,\"wy\":190.0,\"scalex\":1.0,\"scaley\":1.0,\"rotation\":0.0,\"z\":0,\"visible\":false,"
        "\"opacity\":255,\"width\":0.0,\"height\":0.0,\"children\":[]}]}\n"
        "0 passed, 0 failed\n");
    // A position that is not a number still gives a line of valid JSON.
    out.str("");
    panel->setPositionX(std::nanf(""));
    EXPECT_TRUE(runScript("dump panel\n")) << output;
    // JSON has no way to write NaN, hence null. The quote before x keeps "wx" from matching.
    EXPECT_NE(output.find("\"x\":null,"), std::string::npos) << output;
    out.str("");
    // Unlike an expectation on a missing node, a dump of one is an ERROR, as there is nothing to
    // write.
    EXPECT_FALSE(runScript("dump ghost\n"));
    EXPECT_NE(output.find("ERROR line 1: dump ghost (nothing matches \"ghost\" under \".\")"),
              std::string::npos);
}
