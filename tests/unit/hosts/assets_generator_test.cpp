// The asset generator as the build runs it: the same sources give byte-identical files, and a mistake
// in a source stops the build with a message that names it instead of shipping an asset the game would
// quietly misread.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "engine/render/Image.h"
#include "tests/unit/hosts/assets_test_support.h"

using assets_test::GeneratorRun;
using assets_test::pngSize;
using assets_test::readTree;
using assets_test::runGenerator;
using assets_test::ScratchDir;

namespace {

// Each job's kind and output, relative to the asset root.
std::vector<std::pair<std::string, std::string>> manifestJobs() {
    // A manifest that cannot be opened gives an empty list rather than an error, as the loop below
    // then never runs.
    std::ifstream in(QUILTORA_ASSET_MANIFEST);
    std::vector<std::pair<std::string, std::string>> jobs;
    // The kind ends at the first tab and the output begins after the last one; columns between
    // them are ignored. "toy", "a.json" and "a_1.csb" joined by tabs give the pair "toy",
    // "a_1.csb". A line with no tab becomes both kind and output.
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            jobs.emplace_back(line.substr(0, line.find('\t')), line.substr(line.rfind('\t') + 1));
    return jobs;
}

// A job writes its output; a toy job also draws the pictures of its scene into the folder of its name,
// the face parts and the dress its animal wears and their strip tiles under "wj_2/", its stitching
// animation "1_saimianhua_fengxian" N "_animate.csb" and its dress-up doll "2_" N ".csb"; the atlas
// job writes its pages beside its index.
bool writtenByAJob(const std::string& file) {
    // The manifest is read again on each call, so the answer depends on nothing but the file name.
    for (const auto& [kind, output] : manifestJobs()) {
        if (file == output) return true;
        // Pages are recognised by folder and ending alone, since the manifest lists the index and
        // not the pages packed beside it.
        if (kind == "atlas" && file.rfind("atlas/", 0) == 0 && file.ends_with(".png")) return true;
        if (kind != "toy") continue;
        // For the output "scene_12.csb" the stem is "scene_12" and the number "12", which admits
        // "scene_12/...", "1_saimianhua_fengxian12_animate.csb" and "2_12.csb". A stem without an
        // underscore is taken whole as the number.
        std::string stem = output.substr(0, output.rfind('.'));
        std::string number = stem.substr(stem.rfind('_') + 1);
        // rfind with position 0 can match only at the start, so it serves as a prefix test. The
        // slash belongs to the prefix: without it "scene_1" would also claim the files of
        // "scene_12/".
        if (file.rfind(stem + "/", 0) == 0 || file == "1_saimianhua_fengxian" + number + "_animate.csb" ||
            file == "2_" + number + ".csb" || file.rfind("wj_2/", 0) == 0)
            return true;
    }
    return false;
}

}  // namespace

TEST(AssetGenerator, TwoRunsGiveByteIdenticalFiles) {
    // Each run gets a folder of its own, so the second cannot pass by finding the first one's
    // files in place.
    ScratchDir first, second;
    GeneratorRun a = runGenerator({"batch", QUILTORA_ASSET_MANIFEST, first.path().string()});
    ASSERT_EQ(a.exitCode, 0) << a.messages;
    GeneratorRun b = runGenerator({"batch", QUILTORA_ASSET_MANIFEST, second.path().string()});
    ASSERT_EQ(b.exitCode, 0) << b.messages;

    auto one = readTree(first.path()), two = readTree(second.path());
    // The two loops check both directions: every job left its output, and every file found can be
    // traced to a job. The second catches leftovers that would otherwise ship unnoticed.
    for (const auto& job : manifestJobs())
        EXPECT_EQ(one.count(job.second), 1u) << job.second;
    for (const auto& file : one)
        EXPECT_TRUE(writtenByAJob(file.first)) << file.first << " comes from no job";
    // With equal counts, finding each name of the first tree in the second proves that both hold
    // the same names, so the second needs no loop of its own.
    ASSERT_EQ(one.size(), two.size());
    for (const auto& [name, bytes] : one) {
        auto other = two.find(name);
        ASSERT_NE(other, two.end()) << name << " is missing from the second run";
        // The comparison sits inside EXPECT_TRUE so that a difference reports the file's name;
        // EXPECT_EQ would print both files' bytes.
        EXPECT_TRUE(bytes == other->second) << name << " differs between runs";
        // Two empty files are identical too, so a job that writes nothing twice has to be caught
        // separately.
        EXPECT_FALSE(bytes.empty()) << name;
    }
}

namespace {

// A scene source around `root` (a node member list) and an optional timeline.
std::string sceneSource(const std::string& rootMembers, const std::string& timeline = "") {
    // Both arguments are pasted in as raw JSON text. rootMembers goes inside the root's braces,
    // after its "kind", and so comes without braces; timeline is a complete value with its own.
    return R"({ "format": "quiltora-scene", "version": 1, "root": { "kind": "node", )" + rootMembers + " }" +
           (timeline.empty() ? "" : ", \"timeline\": " + timeline) + " }";
}

// One faulty source and the complaint it must cause. kind is the generator's command, and file
// matters beyond its ending because several expected messages quote it.
struct BadSource {
    const char* what;
    const char* kind;
    const char* file;
    std::string text;
    const char* message;  // part of the error the generator must print
};

}  // namespace

TEST(AssetGenerator, MistakesInSourcesFailWithTheirPlace) {
    // Shared by the timeline cases. Its node is called "dot", so the target "dott" misses by one
    // letter, while the case with key frames 10 and 5 aims at a real node and can fail only on
    // their order.
    const std::string sprite = R"("children": [ { "kind": "sprite", "name": "dot", "picture": "dot.png" } ])";
    // Where a message carries a path such as root.children[0].opacity, the case checks the
    // reported place as well as the complaint. Keep each source down to a single mistake, or
    // another error may be reported first.
    const BadSource cases[] = {
        {"misspelt member", "scene", "a.csb.json",
         sceneSource(R"("children": [ { "kind": "sprite", "picture": "dot.png", "postion": [1, 2] } ])"),
         "unknown member \"postion\""},
        {"opacity out of range", "scene", "a.csb.json",
         sceneSource(R"("children": [ { "kind": "sprite", "picture": "dot.png", "opacity": 300 } ])"),
         "root.children[0].opacity: expected an integer 0-255"},
        {"wrong type", "scene", "a.csb.json",
         sceneSource(R"("children": [ { "kind": "sprite", "picture": "dot.png", "tag": "7" } ])"),
         "a.csb.json: root.children[0].tag: expected an integer"},
        {"member of another kind", "scene", "a.csb.json",
         sceneSource(R"("children": [ { "kind": "sprite", "picture": "dot.png", "text": "hi" } ])"),
         "unknown member \"text\""},
        {"picture not generated", "scene", "a.csb.json",
         sceneSource(R"("children": [ { "kind": "sprite", "picture": "nowhere.png" } ])"),
         "picture \"nowhere.png\""},
        {"timeline aims at no node", "scene", "a.csb.json",
         sceneSource(sprite, R"({ "tracks": [ { "target": "dott", "property": "scale",
                                              "keys": [ { "frame": 0, "value": 1 } ] } ] })"),
         "no node at \"dott\""},
        {"key frames out of order", "scene", "a.csb.json",
         sceneSource(sprite, R"({ "tracks": [ { "target": "dot", "property": "rotation",
             "keys": [ { "frame": 10, "value": 1 }, { "frame": 5, "value": 2 } ] } ] })"),
         "key frames must increase"},
        {"wrong format", "scene", "a.csb.json", R"({ "format": "other", "version": 1, "root": {} })",
         "format: expected \"quiltora-scene\""},
        {"particle texture missing", "particle", "p.plist.json",
         R"({ "textureFileName": "nothing.png", "maxParticles": 10 })", "texture \"nothing.png\""},
        {"particle key misspelt", "particle", "p.plist.json",
         R"({ "textureFileName": "dot.png", "maxParticle": 10 })", "unknown member \"maxParticle\""},
        {"note that does not exist", "sound", "s.mp3.json", R"({ "voices": [ { "notes": "H5:1" } ] })",
         "bad note \"H5\""},
        {"loop without a length", "sound", "s.mp3.json",
         R"({ "loop": true, "voices": [ { "length": 0.1 } ] })", "needs its \"length\""},
        {"svg without a size", "picture", "p.svg",
         R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"/>)", "width and a height"},
        {"svg that draws words", "picture", "p.svg",
         R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"><text x="2" y="16">Hi</text></svg>)",
         "p.svg: draws words (\"<text \")"},
        {"svg that names a font", "picture", "p.svg",
         R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"><g font-family="Sans"/></svg>)",
         "p.svg: draws words (\"font-family\")"},
        {"broken JSON", "scene", "a.csb.json", "{ \"format\": ", "a.csb.json:1:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Folders are new for each case, so an output found at the end can only come from this
        // run.
        ScratchDir sources, assets;
        assets.write("common/dot.png", "stand-in: only its presence is checked");
        std::string source = sources.write(c.file, c.text);
        std::string output = (assets.path() / "out").string();
        GeneratorRun run = runGenerator({c.kind, source, output, "--assets", assets.path().string()});
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.messages.find(c.message), std::string::npos) << run.messages;
        EXPECT_FALSE(std::filesystem::exists(output)) << "a failed job leaves no output behind";
    }
}

// Words hidden one level down, in a piece an SVG or a family template draws, fail the build as well.
TEST(AssetGenerator, WordsInAPieceAnSvgDrawsFailTheBuild) {
    // Neither the button nor the family template contains text itself; only the label they draw
    // does. The generator must therefore look into the pieces, and its message must name
    // label.svg, where the words have to be removed.
    ScratchDir sources, assets;
    sources.write("parts/label.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">
  <rect width="40" height="20" fill="#ffe07a"/><text x="2" y="16">Exit</text></svg>)");
    std::string picture = sources.write("button.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="40"
  height="20"><image href="parts/label.svg" width="40" height="20"/></svg>)");
    // The single empty item is enough to make one picture: it is numbered from 1, so "b{n}.png"
    // becomes the "b1.png" asked for below.
    std::string family = sources.write("b.family.json", R"({ "pictures": [ { "name": "b{n}.png",
  "draws": ["parts/label.svg"] } ], "items": [ {} ] })");
    const std::vector<std::string> jobs[] = {
        {"picture", picture, (assets.path() / "button.png").string()},
        {"family", family, (assets.path() / "b1.png").string()},
    };
    for (const auto& job : jobs) {
        SCOPED_TRACE(job[0]);
        GeneratorRun run = runGenerator(job);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.messages.find("label.svg: draws words (\"<text \")"), std::string::npos)
            << run.messages;
        EXPECT_FALSE(std::filesystem::exists(job[2]));
    }
}

TEST(AssetGenerator, SceneOutputIsPlainJsonWithoutTheSourceComments) {
    ScratchDir sources, assets;
    // The scene names this picture as plain "dot.png", so the run succeeds only if the generator
    // looks below "common/" in the folder given with --assets.
    assets.write("common/dot.png", "stand-in");
    std::string source = sources.write(
        "a.csb.json", "// a comment for the artist\n" + sceneSource(R"("name": "root", "children": [
        { "kind": "sprite", "name": "dot", "picture": "dot.png", "position": [10, 20], },  // trailing comma
      ])"));
    std::string output = (assets.path() / "a.csb").string();
    GeneratorRun run = runGenerator({"scene", source, output, "--assets", assets.path().string()});
    ASSERT_EQ(run.exitCode, 0) << run.messages;

    rapidjson::Document doc;
    std::string text = assets_test::readFile(output);
    doc.Parse(text.c_str());  // strict: no comments, no trailing commas
    // This must stop the test, because reading members of a document that failed to parse would
    // trip rapidjson's own assertions.
    ASSERT_FALSE(doc.HasParseError()) << text;
    // The word stands only in the artist's line of the source, so finding it here would mean that
    // the line was carried over.
    EXPECT_EQ(text.find("comment"), std::string::npos);
    const auto& dot = doc["root"]["children"][0];
    EXPECT_STREQ(dot["name"].GetString(), "dot");
    EXPECT_EQ(dot["position"][1].GetInt(), 20);
}

TEST(AssetGenerator, PicturesAndPreviewsDrawAtAChosenSizeAndRefuseABadOne) {
    ScratchDir out;
    const std::string svg = out.write(
        "wide.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50"><rect width="100" height="50"/></svg>)");
    // The preview reads a generated scene, so the asset folder must be filled before this test
    // runs; the picture command needs only the scratch folder.
    const std::string scene = std::string(QUILTORA_ASSET_DIR) + "/kaichang.csb";
    struct Command {
        const char* name;
        // The two commands place their arguments differently: "picture" takes the output by
        // position, "preview" after --out. A function per command lets one loop drive both.
        std::function<std::vector<std::string>(const std::string& size, const std::string& output)> args;
    };
    const Command commands[] = {
        {"picture",
         [&](auto& size, auto& output) {
             return std::vector<std::string>{"picture", svg, output, "--size", size};
         }},
        {"preview",
         [&](auto& size, auto& output) {
             return std::vector<std::string>{
                 "preview", "--assets", QUILTORA_ASSET_DIR, "--out", output, "--size", size, scene};
         }},
    };
    for (const Command& command : commands) {
        SCOPED_TRACE(command.name);
        const std::string output = (out.path() / (std::string(command.name) + ".png")).string();
        // Zero, negative, not a number, and a good size with letters after it. The last catches a
        // parser that reads 40x20 and ignores the rest.
        for (const char* size : {"0x0", "-5x10", "wide", "40x20px"}) {
            SCOPED_TRACE(size);
            GeneratorRun run = runGenerator(command.args(size, output));
            EXPECT_NE(run.exitCode, 0);
            EXPECT_NE(run.messages.find("--size"), std::string::npos) << run.messages;
            EXPECT_FALSE(std::filesystem::exists(output));
        }
        // The good size comes last because it uses the same output path: run earlier, its file
        // would make the checks for a missing output fail.
        GeneratorRun drawn = runGenerator(command.args("34x51", output));
        ASSERT_EQ(drawn.exitCode, 0) << drawn.messages;
        // The drawing is 100 × 50, so 34 × 51 shows that the requested size wins over both the
        // source's size and its proportions.
        EXPECT_EQ(pngSize(assets_test::readFile(output)), std::make_pair(34, 51));
    }
}

namespace {

// A words recipe with one text and one style over a plain 200 × 60 art; `extra` adds style members.
std::string wordsRecipe(const std::string& lang, const std::string& text, const std::string& extra = "") {
    // The text's key "one" replaces {key}, which makes the picture "w_one.png". `extra` follows
    // the font size directly, so it must begin with a comma. `text` is pasted in unescaped, so a
    // quote or a backslash in it would alter the JSON.
    return R"({ "texts": { "one": { "lang": ")" + lang + R"(", "text": ")" + text + R"(" } },
               "pictures": [ { "file": "w_{key}.png", "art": "parts/art.svg", "box": [10, 5, 180, 50],
                               "fontSize": 30)" +
           extra + " } ] }";
}

// An even green that is far from the red, blue and black counted in the letter colour test, so the
// art itself adds nothing to those counts.
const char* const kPlainArt =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="60"><rect width="200" height="60" fill="#8fe3b0"/></svg>)";

}  // namespace

// A picture with words is drawn in its language's own font or not at all: a build never ships boxes
// for missing glyphs, nor words in a stand-in font because the right one is not installed.
TEST(AssetGenerator, WordsPicturesRefuseTextsTheyCannotDrawProperly) {
    struct Case {
        const char* what;
        std::string recipe;
        const char* output;
        const char* message;
    };
    // The recipe's fontSize of 30 is the upper limit: a minFontSize of 26 leaves room to shrink
    // from 30 to 26 and no further, and 31 is refused outright. "Hi" is used where the text must
    // not be the problem. "fontsize" differs from a real member only in its capital, and "white"
    // is refused although SVG itself knows that colour.
    const Case cases[] = {
        {"a script no installed font has (Old Hungarian)",
         wordsRecipe("hu", "\xF0\x90\xB2\x80\xF0\x90\xB2\x81"), "w_one.png",
         "no glyph in any installed font"},
        {"Thai text under a Latin language falls back to another font", wordsRecipe("en", "ไทย"), "w_one.png",
         "instead of \"Comfortaa\""},
        {"too long for its box", wordsRecipe("en", "A sentence far too long for a small box"), "w_one.png",
         "does not fit"},
        {"shrunk below the size it must keep to be read",
         wordsRecipe("en", "Hello there my friend", R"(, "minFontSize": 26)"), "w_one.png",
         "does not fit its box at its minFontSize 26"},
        {"a smallest size above the largest", wordsRecipe("en", "Hi", R"(, "minFontSize": 31)"), "w_one.png",
         "\"minFontSize\" must be between"},
        {"a picture the recipe does not make", wordsRecipe("en", "Hi"), "w_two.png", "no picture named"},
        {"misspelt member", wordsRecipe("en", "Hi", R"(, "fontsize": 3)"), "w_one.png",
         "unknown member \"fontsize\""},
        {"colour that is not #rrggbb", wordsRecipe("en", "Hi", R"(, "fill": "white")"), "w_one.png",
         "\"fill\" must be"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir sources, assets;
        sources.write("parts/art.svg", kPlainArt);
        std::string recipe = sources.write("w.words.json", c.recipe);
        // The output's file name also selects which of the recipe's pictures is drawn, so
        // "w_two.png" asks for a key that the recipe does not have.
        std::string output = (assets.path() / c.output).string();
        GeneratorRun run = runGenerator({"words", recipe, output});
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.messages.find(c.message), std::string::npos) << run.messages;
        EXPECT_FALSE(std::filesystem::exists(output)) << "a failed job leaves no output behind";
    }
}

// The brand name's letters each take the next colour of "letterFills", in reading order, and the halo
// rims the outline with a colour of its own.
TEST(AssetGenerator, WordsTakeTheirLetterColoursInTurnAndAHaloOutsideTheOutline) {
    ScratchDir sources, assets;
    sources.write("parts/art.svg", kPlainArt);
    // Two equal letters, so that only their turn in the list can give them different colours.
    std::string recipe = sources.write(
        "w.words.json",
        wordsRecipe("en", "HH", R"(, "letterFills": ["#ff0000", "#0000ff"], "outline": "#ffffff",
                                                  "outlineWidth": 3, "halo": "#000000", "haloWidth": 2)"));
    std::string output = (assets.path() / "w_one.png").string();
    GeneratorRun run = runGenerator({"words", recipe, output});
    ASSERT_EQ(run.exitCode, 0) << run.messages;
    engine::Image picture;
    ASSERT_TRUE(engine::Image::loadFile(output, picture));
    // The starting values lie outside the picture: no pixel has x = -1 or x = width. If they
    // survive the scan, that colour was never found.
    int redRight = -1, blueLeft = picture.width(), dark = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            engine::Color4B c = picture.pixel(x, y);
            // The narrow limits count only nearly pure colour. Pixels blended at a letter's edge
            // with its white outline fall outside them, and so does white, whose three channels
            // are all high.
            if (c.r > 240 && c.g < 15 && c.b < 15) redRight = std::max(redRight, x);
            if (c.b > 240 && c.r < 15 && c.g < 15) blueLeft = std::min(blueLeft, x);
            // Adds 1 for a nearly black pixel and 0 for any other.
            dark += c.r < 15 && c.g < 15 && c.b < 15;
        }
    // Both colours must be found before they are compared: with none drawn on a picture 200 wide,
    // -1 < 200 would hold and the order check would pass.
    ASSERT_GE(redRight, 0) << "the first letter is red";
    ASSERT_LT(blueLeft, picture.width()) << "the second letter is blue";
    // The rightmost red lies left of the leftmost blue, so the letters share no column and the
    // first colour went to the first letter.
    EXPECT_LT(redRight, blueLeft);
    // The halo is the only thing the recipe colours black; the letters are red and blue, the
    // outline is white and the art green.
    EXPECT_GT(dark, 50) << "the halo shows";
}

// Every script the game's languages use is drawn, and the words change the picture.
TEST(AssetGenerator, WordsPicturesDrawEveryScriptOfTheLanguages) {
    ScratchDir sources, assets;
    std::string art = sources.write("parts/art.svg", kPlainArt);
    // The same art drawn without words is the picture that every language's result must differ
    // from.
    GeneratorRun bare = runGenerator({"picture", art, (assets.path() / "bare.png").string()});
    ASSERT_EQ(bare.exitCode, 0) << bare.messages;
    const std::pair<const char*, const char*> samples[] = {
        {"zh-CN", "隐私政策"},        {"ja", "プライバシー"}, {"ko", "개인정보"},
        {"ar", "سياسة الخصوصية"},     {"th", "ความเป็นส่วนตัว"}, {"ru", "Политика"},
        {"vi", "Chính sách bảo mật"}, {"de", "Datenschutz"},
    };
    for (const auto& [lang, text] : samples) {
        SCOPED_TRACE(lang);
        std::string recipe = sources.write("w.words.json", wordsRecipe(lang, text, R"(, "lines": 2)"));
        // Each language overwrites the same recipe and the same output.
        std::string output = (assets.path() / "w_one.png").string();
        GeneratorRun run = runGenerator({"words", recipe, output});
        // This has to stop the test before the comparison: after a failed run the previous
        // language's picture could still be there, and it differs from the bare art as well.
        ASSERT_EQ(run.exitCode, 0) << run.messages;
        EXPECT_NE(assets_test::readFile(output), assets_test::readFile(assets.path() / "bare.png"));
    }
}
