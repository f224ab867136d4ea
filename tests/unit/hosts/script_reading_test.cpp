// Reading scripts: words, comments, line numbers, numbers, and malformed lines that stop the run
// before anything happens.
#include <gtest/gtest.h>

#include "DriverStage.h"
#include "engine/platform/ScriptLine.h"

using engine::ScriptLine;
using hosts::testing::DriverStage;

// Lines are first parsed alone, then whole scripts are run to see how bad ones are turned away.
// `ScriptLine` splits a line into words but keeps its text, and `parseScriptNumber` gives either a
// value or nothing. The driver checks the whole script before running its first line, so one
// malformed line keeps even the good lines above it from acting.
TEST(ScriptLineTest, SplitsWordsAndKeepsTheRestOfTheLineVerbatim) {
    ScriptLine line(7, "  \texpect  a/b   text == Hello   big  world \r");
    ASSERT_TRUE(line.isCommand());
    EXPECT_EQ(line.number(), 7);
    EXPECT_EQ(line.text(), "expect  a/b   text == Hello   big  world");
    EXPECT_EQ(line.command(), "expect");
    EXPECT_EQ(line.args(), (std::vector<std::string>{"a/b", "text", "==", "Hello", "big", "world"}));
    // The rest is cut from the line's own text, not joined from the words, which is why the three
    // spaces after "Hello" survive.
    EXPECT_EQ(line.textFromArg(3), "Hello   big  world");
    // There are six arguments, 0 to 5, so index 6 is one past the end and gives an empty text
    // instead of an error.
    EXPECT_EQ(line.textFromArg(6), "");
}

TEST(ScriptLineTest, BlankAndCommentLinesHoldNoCommand) {
    for (const char* text : {"", "   \t", "# a comment", "   #tag-looking comment"})
        EXPECT_FALSE(ScriptLine(1, text).isCommand()) << '"' << text << '"';
    EXPECT_TRUE(ScriptLine(1, "tapnode #5").isCommand());  // '#' inside a line is part of a path
}

TEST(ScriptLineTest, NumbersAreWholeFiniteDecimals) {
    struct Case {
        const char* word;
        std::optional<double> value;
    };
    // An empty `{}` means the word is no number. The C library's `strtod` would take "inf", "nan",
    // "0x10" and "+3", so a bare call to it would not meet this table.
    for (const Case& c :
         {Case{"12", 12}, Case{"-0.5", -0.5}, Case{"1e3", 1000}, Case{"", {}}, Case{"12px", {}},
          Case{"inf", {}}, Case{"nan", {}}, Case{"0x10", {}}, Case{"+3", {}}, Case{"1,5", {}}})
        EXPECT_EQ(engine::parseScriptNumber(c.word), c.value) << c.word;
}

namespace {
class ScriptReading : public DriverStage {};
}  // namespace

TEST_F(ScriptReading, MalformedLinesAreEachReportedAndNothingRuns) {
    recordTouches();
    const char* script =
        "tap 1 1\n"
        "# fine so far\n"
        "tapp 1 1\n"
        "wait -1\n"
        "drag 1 2 3 4\n"
        "expect . nosuch == 1\n"
        "expect . x == left\n"
        "expect . visible < true\n"
        "expect //a/ exists == true\n"
        "shot ../escape\n"
        "key home\n"
        "drag 0 0 1 1 4000\n"
        "wait 1\n";
    EXPECT_FALSE(runScript(script));
    for (const char* expected :
         {"ERROR line 3: tapp 1 1 (unknown command \"tapp\")",
          "ERROR line 4: wait -1 (a time is from 0 to 3600 seconds",
          "ERROR line 5: drag 1 2 3 4 (usage: drag X1 Y1 X2 Y2 SECONDS)",
          "ERROR line 6: expect . nosuch == 1", "ERROR line 7: expect . x == left",
          "ERROR line 8: expect . visible < true",
          "ERROR line 9: expect //a/ exists == true (a path has an empty step)",
          "ERROR line 10: shot ../escape", "ERROR line 11: key home (usage: key back|p)",
          "ERROR line 12: drag 0 0 1 1 4000 (a time is from 0 to 3600 seconds", "0 passed, 10 failed"})
        EXPECT_NE(output.find(expected), std::string::npos) << expected << "\n" << output;
    EXPECT_EQ(output.find("line 1:"), std::string::npos) << output;
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(director()->getFrameCount(), 0u);
}

TEST_F(ScriptReading, AnEmptyScriptPasses) {
    EXPECT_TRUE(runScript("\n# nothing\n"));
    EXPECT_EQ(output, "0 passed, 0 failed\n");
}
