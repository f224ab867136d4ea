// The asset generator as the build runs it: the same sources give byte-identical files, and a mistake
// in a source stops the build with a message that names it instead of shipping an asset the game would
// quietly misread.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "tests/unit/hosts/assets_test_support.h"

using assets_test::GeneratorRun;
using assets_test::readTree;
using assets_test::runGenerator;
using assets_test::ScratchDir;

namespace {

// Each job's kind and output, relative to the asset root.
std::vector<std::pair<std::string, std::string>> manifestJobs() {
    std::ifstream in(QUILTORA_ASSET_MANIFEST);
    std::vector<std::pair<std::string, std::string>> jobs;
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            jobs.emplace_back(line.substr(0, line.find('\t')), line.substr(line.rfind('\t') + 1));
    return jobs;
}

// A job writes its output; a toy job also draws the pictures of its scene into the folder of its name.
bool writtenByAJob(const std::string& file) {
    for (const auto& [kind, output] : manifestJobs()) {
        if (file == output) return true;
        std::string folder = output.substr(0, output.rfind('.')) + "/";
        if (kind == "toy" && file.rfind(folder, 0) == 0) return true;
    }
    return false;
}

}  // namespace

TEST(AssetGenerator, TwoRunsGiveByteIdenticalFiles) {
    ScratchDir first, second;
    GeneratorRun a = runGenerator({"batch", QUILTORA_ASSET_MANIFEST, first.path().string()});
    ASSERT_EQ(a.exitCode, 0) << a.messages;
    GeneratorRun b = runGenerator({"batch", QUILTORA_ASSET_MANIFEST, second.path().string()});
    ASSERT_EQ(b.exitCode, 0) << b.messages;

    auto one = readTree(first.path()), two = readTree(second.path());
    for (const auto& job : manifestJobs())
        EXPECT_EQ(one.count(job.second), 1u) << job.second;
    for (const auto& file : one)
        EXPECT_TRUE(writtenByAJob(file.first)) << file.first << " comes from no job";
    ASSERT_EQ(one.size(), two.size());
    for (const auto& [name, bytes] : one) {
        auto other = two.find(name);
        ASSERT_NE(other, two.end()) << name << " is missing from the second run";
        EXPECT_TRUE(bytes == other->second) << name << " differs between runs";
        EXPECT_FALSE(bytes.empty()) << name;
    }
}

namespace {

// A scene source around `root` (a node member list) and an optional timeline.
std::string sceneSource(const std::string& rootMembers, const std::string& timeline = "") {
    return R"({ "format": "quiltora-scene", "version": 1, "root": { "kind": "node", )" + rootMembers + " }" +
           (timeline.empty() ? "" : ", \"timeline\": " + timeline) + " }";
}

struct BadSource {
    const char* what;
    const char* kind;
    const char* file;
    std::string text;
    const char* message;  // part of the error the generator must print
};

}  // namespace

TEST(AssetGenerator, MistakesInSourcesFailWithTheirPlace) {
    const std::string sprite = R"("children": [ { "kind": "sprite", "name": "dot", "picture": "dot.png" } ])";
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
        {"broken JSON", "scene", "a.csb.json", "{ \"format\": ", "a.csb.json:1:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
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

TEST(AssetGenerator, SceneOutputIsPlainJsonWithoutTheSourceComments) {
    ScratchDir sources, assets;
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
    ASSERT_FALSE(doc.HasParseError()) << text;
    EXPECT_EQ(text.find("comment"), std::string::npos);
    const auto& dot = doc["root"]["children"][0];
    EXPECT_STREQ(dot["name"].GetString(), "dot");
    EXPECT_EQ(dot["position"][1].GetInt(), 20);
}

namespace {
// A PNG's width and height, from its header.
std::pair<int, int> pngSize(const std::string& bytes) {
    auto word = [&bytes](std::size_t at) {
        int value = 0;
        for (std::size_t i = at; i < at + 4 && i < bytes.size(); ++i)
            value = value * 256 + static_cast<unsigned char>(bytes[i]);
        return value;
    };
    return {word(16), word(20)};
}
}  // namespace

TEST(AssetGenerator, PicturesAndPreviewsDrawAtAChosenSizeAndRefuseABadOne) {
    ScratchDir out;
    const std::string svg = out.write(
        "wide.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50"><rect width="100" height="50"/></svg>)");
    const std::string scene = std::string(QUILTORA_ASSET_DIR) + "/kaichang.csb";
    struct Command {
        const char* name;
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
        for (const char* size : {"0x0", "-5x10", "wide", "40x20px"}) {
            SCOPED_TRACE(size);
            GeneratorRun run = runGenerator(command.args(size, output));
            EXPECT_NE(run.exitCode, 0);
            EXPECT_NE(run.messages.find("--size"), std::string::npos) << run.messages;
            EXPECT_FALSE(std::filesystem::exists(output));
        }
        GeneratorRun drawn = runGenerator(command.args("34x51", output));
        ASSERT_EQ(drawn.exitCode, 0) << drawn.messages;
        EXPECT_EQ(pngSize(assets_test::readFile(output)), std::make_pair(34, 51));
    }
}
