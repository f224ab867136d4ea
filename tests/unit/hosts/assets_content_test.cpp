// The generated assets, read the way the game reads them: every name the shell, the map and the lock
// flow ask for is found through the game's search paths, the scene documents hold the nodes the screens
// look up, and every picture a document or particle file names exists.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <map>
#include <pugixml.hpp>
#include <set>

#include "engine/core/Resources.h"
#include "tests/unit/hosts/assets_test_support.h"

namespace fs = std::filesystem;
using engine::Resources;

namespace {

class GameAssets : public ::testing::Test {
protected:
    void SetUp() override {
        auto& r = Resources::instance();
        r.setRoot(QUILTORA_ASSET_DIR);
        r.clearSearchPaths();
        r.clearMissing();
        for (const char* folder : {"common", "sound", "particle"})
            r.addSearchPath(folder);
    }

    // Every generated file with this extension, as a name relative to the asset root.
    static std::vector<std::string> filesEndingWith(const std::string& extension) {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(QUILTORA_ASSET_DIR))
            if (entry.is_regular_file() && entry.path().extension() == extension)
                names.push_back(fs::relative(entry.path(), QUILTORA_ASSET_DIR).string());
        return names;
    }

    // A scene document as the game parses it: plain JSON.
    static rapidjson::Document loadDocument(const std::string& name) {
        rapidjson::Document doc;
        std::string path = Resources::instance().resolve(name);
        std::string text = assets_test::readFile(path);
        doc.Parse(text.c_str());
        EXPECT_FALSE(path.empty() || doc.HasParseError()) << name;
        return doc;
    }
};

// Tags of the root's direct children called `name` (the screens look their nodes up on the root).
std::multiset<int> childTags(const rapidjson::Value& root, const char* name) {
    std::multiset<int> tags;
    if (!root.HasMember("children")) return tags;
    for (const auto& child : root["children"].GetArray())
        if (child.HasMember("name") && std::string(child["name"].GetString()) == name)
            tags.insert(child.HasMember("tag") ? child["tag"].GetInt() : -1);
    return tags;
}

void collectPictures(const rapidjson::Value& node, std::vector<std::string>& out) {
    if (node.HasMember("picture")) out.push_back(node["picture"].GetString());
    if (node.HasMember("children"))
        for (const auto& child : node["children"].GetArray())
            collectPictures(child, out);
}

}  // namespace

TEST_F(GameAssets, EveryNameTheShellMapAndLocksAskForIsFound) {
    const char* names[] = {
        // start-up, curtain, pop-up backdrop, screen stars, logo
        "ad.png",
        "hei.png",
        "xingxing.png",
        "loader/loading.png",
        "loader/logo.png",
        "common/hui.png",
        // button bar
        "mainbtn_set_on.png",
        "mainbtn_set_off.png",
        "mainbtn_home.png",
        "mainbtn_music_on.png",
        "mainbtn_music_off.png",
        "mainbtn_next.png",
        "mainbtn_save.png",
        "mainbtn_common.png",
        "mainbtn_map.png",
        // hands, photo flash, balloons
        "head_click1.png",
        "head_click2.png",
        "head_guide.png",
        "head_move.png",
        "printscreen/effect.png",
        "stepend/qiqiu1.png",
        "stepend/qiqiu2.png",
        "stepend/qiqiu3.png",
        "stepend/qiqiu4.png",
        "stepend/qiqiu5.png",
        // screens and pop-ups
        "kaichang_bj.csb",
        "kaichang.csb",
        "guanka_bj.csb",
        "guanka.csb",
        "ministore/videofail.csb",
        "lock_ad.png",
        "ministore/video_loading.png",
        "common/page_c.png",
        "common/page_n.png",
        "clear.png",
        // particles
        "xiaoxing.plist",
        "home_start.plist",
        "sanhua1.plist",
        "sanhua2.plist",
        "sanhua3.plist",
        // sounds
        "sound/bg.mp3",
        "click_btn.mp3",
        "lingling.mp3",
        "doudou.mp3",
        "dress.mp3",
        "hecai.mp3",
        "printscreen/xiangji.mp3",
        "drop_music.mp3",
        "daojuchuxian.mp3",
        "shua.mp3",
        "jiandao.mp3",
    };
    for (const char* name : names)
        EXPECT_FALSE(Resources::instance().resolve(name).empty()) << name;
}

TEST_F(GameAssets, EveryDocumentIsPlacedLikeTheReaderExpects) {
    auto documents = filesEndingWith(".csb");
    ASSERT_GE(documents.size(), 5u);
    for (const auto& name : documents) {
        SCOPED_TRACE(name);
        auto doc = loadDocument(name);
        ASSERT_TRUE(doc.IsObject());
        EXPECT_STREQ(doc["format"].GetString(), "quiltora-scene");
        EXPECT_EQ(doc["version"].GetInt(), 1);
        const auto& root = doc["root"];
        // The reader places roots assuming the design size and the default anchor (0, 0).
        EXPECT_FALSE(root.HasMember("anchor"));
        ASSERT_TRUE(root.HasMember("size"));
        EXPECT_EQ(root["size"][0].GetInt(), 680);
        EXPECT_EQ(root["size"][1].GetInt(), 1024);
        std::vector<std::string> pictures;
        collectPictures(root, pictures);
        if (doc.HasMember("timeline"))
            for (const auto& track : doc["timeline"]["tracks"].GetArray())
                for (const auto& key : track["keys"].GetArray())
                    if (key["value"].IsString()) pictures.push_back(key["value"].GetString());
        for (const auto& picture : pictures)
            EXPECT_FALSE(Resources::instance().find(picture).empty()) << picture;
    }
}

TEST_F(GameAssets, HomeScreenHasTitleAndStartAndATimelineThatEndsBeforeThePulse) {
    auto doc = loadDocument("kaichang.csb");
    EXPECT_EQ(childTags(doc["root"], "title").size(), 1u);
    EXPECT_EQ(childTags(doc["root"], "start").size(), 1u);
    ASSERT_TRUE(doc.HasMember("timeline"));
    const auto& timeline = doc["timeline"];
    double fps = timeline.HasMember("fps") ? timeline["fps"].GetDouble() : 60;
    // The home screen starts its own title wobble and start pulse 1.5 s after the timeline starts.
    EXPECT_LE(timeline["duration"].GetInt() / fps, 1.5);
    for (const auto& track : timeline["tracks"].GetArray())
        if (std::string(track["target"].GetString()) == "start" &&
            std::string(track["property"].GetString()) == "scale") {
            const auto& last = track["keys"][track["keys"].Size() - 1]["value"];
            EXPECT_DOUBLE_EQ(last.GetDouble(), 1.0) << "the pulse and the tap squash assume scale 1";
        }
}

TEST_F(GameAssets, MapHasSixLevelsWithTheirStepsAndOneFlag) {
    auto doc = loadDocument("guanka.csb");
    const std::multiset<int> oneToSix{1, 2, 3, 4, 5, 6};
    EXPECT_EQ(childTags(doc["root"], "level"), oneToSix);
    EXPECT_EQ(childTags(doc["root"], "step"), oneToSix);
    EXPECT_EQ(childTags(doc["root"], "flag").size(), 1u);
    EXPECT_TRUE(doc.HasMember("timeline")) << "the map plays its timeline in a loop";
}

TEST_F(GameAssets, VideoFailPopUpHasItsOkButton) {
    auto doc = loadDocument("ministore/videofail.csb");
    EXPECT_EQ(childTags(doc["root"], "ok").size(), 1u);
}

TEST_F(GameAssets, ParticleFilesAreCompleteAndTheirTexturesExist) {
    auto files = filesEndingWith(".plist");
    ASSERT_GE(files.size(), 5u);
    for (const auto& name : files) {
        SCOPED_TRACE(name);
        pugi::xml_document xml;
        ASSERT_TRUE(xml.load_file(Resources::instance().resolve(name).c_str()));
        std::map<std::string, std::string> values;
        for (auto key = xml.child("plist").child("dict").child("key"); key; key = key.next_sibling("key"))
            values[key.text().get()] = key.next_sibling().text().get();
        for (const char* required :
             {"maxParticles", "particleLifespan", "emitterType", "duration", "speed", "angle", "gravityx",
              "gravityy", "startParticleSize", "finishParticleSize", "startColorAlpha", "finishColorAlpha",
              "blendFuncSource", "blendFuncDestination"})
            EXPECT_TRUE(values.count(required)) << required;
        EXPECT_GT(std::stoi(values["maxParticles"]), 0);
        // Textures sit beside their particle file.
        std::string texture = (fs::path(name).parent_path() / values["textureFileName"]).string();
        EXPECT_FALSE(Resources::instance().find(texture).empty()) << texture;
    }
}

TEST_F(GameAssets, SoundsAreMonoMp3At44100Hz) {
    auto files = filesEndingWith(".mp3");
    ASSERT_GE(files.size(), 10u);
    for (const auto& name : files) {
        SCOPED_TRACE(name);
        std::string bytes = assets_test::readFile(fs::path(QUILTORA_ASSET_DIR) / name);
        ASSERT_GT(bytes.size(), 400u);
        auto b = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
        // MPEG-1 layer III frame header first (no tag in front), 44.1 kHz, single channel.
        EXPECT_EQ(b(0), 0xFF);
        EXPECT_EQ(b(1) & 0xFE, 0xFA);
        EXPECT_EQ((b(2) >> 2) & 0x3, 0);
        EXPECT_EQ(b(3) >> 6, 3);
        // The encoder's info frame, which lets players trim its delay so loops have no gap.
        EXPECT_NE(bytes.find("Info"), std::string::npos);
    }
}

namespace {

// The tag → picture of the children of the root's child `name`.
std::map<int, std::string> picturesByTag(const rapidjson::Value& root, const char* name) {
    std::map<int, std::string> pictures;
    for (const auto& child : root["children"].GetArray()) {
        if (!child.HasMember("name") || std::string(child["name"].GetString()) != name) continue;
        for (const auto& picture : child["children"].GetArray())
            pictures[picture["tag"].GetInt()] = picture["picture"].GetString();
    }
    return pictures;
}

}  // namespace

// The bubble, the picker and the privacy label have one picture or button per language id, each its
// own (a copied picture would show one language's words for another); the rate-us badge has its node,
// its looping timeline and its two pictures with words.
TEST_F(GameAssets, LanguagePicturesCoverEveryLanguage) {
    const std::multiset<int> languages{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    auto distinctPictures = [](const std::map<int, std::string>& byTag) {
        std::set<std::string> pictures;
        for (const auto& [tag, picture] : byTag)
            pictures.insert(picture);
        return pictures.size();
    };
    for (auto [document, node] : {std::pair{"language/language_paopao.csb", "paopao"},
                                  std::pair{"yinsizhengce/yinsizhengce_shuping.csb", "yinsizhengce"}}) {
        SCOPED_TRACE(document);
        auto doc = loadDocument(document);
        auto byTag = picturesByTag(doc["root"], node);
        std::multiset<int> tags;
        for (const auto& entry : byTag)
            tags.insert(entry.first);
        EXPECT_EQ(tags, languages);
        EXPECT_EQ(distinctPictures(byTag), 13u);
    }

    auto picker = loadDocument("language/language.csb");
    EXPECT_EQ(childTags(picker["root"], "language"), languages);
    EXPECT_EQ(childTags(picker["root"], "close").size(), 1u);
    std::set<std::string> buttons;
    for (const auto& child : picker["root"]["children"].GetArray())
        if (std::string(child["name"].GetString()) == "language")
            buttons.insert(child["picture"].GetString());
    EXPECT_EQ(buttons.size(), 13u);

    auto rateUs = loadDocument("rateus/rateus.csb");
    EXPECT_EQ(childTags(rateUs["root"], "common").size(), 1u);
    EXPECT_TRUE(rateUs.HasMember("timeline")) << "the badge plays its timeline in a loop";
    // The badge and the exit dialog carry words in every language.
    for (std::string word : {"zhongwen", "yingyu", "alaboyu", "putaoyayu", "xibanyayu", "yuenanyu", "yinniyu",
                             "eyu", "fayu", "hanyu", "riyu", "taiyu", "deyu"}) {
        std::string badge = word == "yingyu" ? "yingwen" : word;
        for (const std::string& picture :
             {"rateus/pingjia_" + badge + ".png", "kqad/kqad_shuping/tuichu/kuang_" + word + ".png",
              "kqad/kqad_shuping/tuichu/tuichu_" + word + ".png",
              "kqad/kqad_shuping/tuichu/tuijian_" + word + ".png"})
            EXPECT_FALSE(Resources::instance().find(picture).empty()) << picture;
    }
}
