// Node paths: every step kind, "//" descendants, first matches, and malformed paths.
#include <gtest/gtest.h>

#include <filesystem>

#include "DriverStage.h"
#include "engine/core/Resources.h"
#include "engine/render/Image.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "hosts/driver/NodeFacts.h"
#include "hosts/driver/NodePath.h"
#include "tests/unit/engine/core/Stage.h"

// A game class in the global namespace, as the game's views are.
class HomeView : public engine::Node {
public:
    static HomeView* create() { return engine::create<HomeView>(); }
};

namespace {
using engine::Node;
using hosts::NodePath;

// Builds one small tree for the path tests. The scene holds MainLayer, the star sprite with tag 7,
// and "deep" with "needle" in it. MainLayer holds the HomeView first and then a "start" with tag
// 9; the view holds another "start" with tag 3 and the button. The order of adding matters,
// because a path that fits several nodes gives the first one.
class NodePaths : public engine::testing::Stage {
protected:
    void SetUp() override {
        // The base class goes first, as the nodes below are added to its scene.
        Stage::SetUp();
        ASSERT_FALSE(assets.path().empty());
        std::filesystem::create_directories(assets.path() / "common");
        // The button loads its picture by file name, so a real PNG has to exist before it is
        // created.
        engine::Image picture(4, 4);
        picture.fill({255, 0, 0, 255});
        ASSERT_TRUE(picture.savePng((assets.path() / "common" / "btn_start.png").string()));
        engine::Resources::instance().setRoot(assets.path().string());
        // Lets "btn_start.png" be found in the "common" folder without naming that folder.
        engine::Resources::instance().addSearchPath("common");

        mainLayer = named(scene, "MainLayer");
        view = HomeView::create();
        mainLayer->addChild(view);
        innerStart = named(view, "start", 3);
        button = engine::MenuItemImage::create("btn_start.png");
        ASSERT_TRUE(button);
        view->addChild(button);
        outerStart = named(mainLayer, "start", 9);
        auto* sprite = engine::Sprite::create();
        engine::Image pixels(2, 2);
        // This texture is made from pixels in memory and merely carries a path as its name; no
        // such file is written. The "%star.png" step therefore matches on the name's last part.
        sprite->setTexture(engine::Texture::create(pixels, "common/star.png"));
        star = sprite;
        scene->addChild(star, 0, 7);
        needle = named(named(scene, "deep"), "needle");
    }
    // Search paths and root belong to the shared Resources and would otherwise reach the tests
    // that follow.
    void TearDown() override {
        Stage::TearDown();
        engine::Resources::instance().clearSearchPaths();
        engine::Resources::instance().setRoot(".");
    }

    // Returns the new child rather than the parent, so calls can be nested to build a chain such
    // as "deep" and "needle".
    static Node* named(Node* parent, const std::string& name, int tag = -1) {
        Node* node = Node::create();
        parent->addChild(node, 0, name);
        node->setTag(tag);
        return node;
    }

    // Gives null both for a path that does not parse, which also fails the test, and for one that
    // matches nothing, where the reason is left in "why".
    Node* resolve(const std::string& text) {
        std::string error;
        auto path = NodePath::parse(text, error);
        EXPECT_TRUE(path) << text << ": " << error;
        return path ? path->resolve(scene, why) : nullptr;
    }

public:  // the cases below name the nodes by member pointer
    hosts::testing::TempFolder assets;
    std::string why;
    Node *mainLayer, *view, *innerStart, *button, *outerStart, *star, *needle;
};
}  // namespace

TEST_F(NodePaths, EveryStepKindFindsTheFirstMatch) {
    struct Case {
        const char* path;
        Node* NodePaths::*expected;  // null member: nothing matches
    };
    // A tag narrows the match instead of replacing the name: "MainLayer//start#9" passes over the
    // inner "start" with tag 3 and goes on to the outer one, while "MainLayer/start#3" finds
    // nothing because that node is not a direct child.
    const Case cases[] = {
        {"MainLayer", &NodePaths::mainLayer},
        {"MainLayer/start", &NodePaths::outerStart},   // direct children only
        {"MainLayer//start", &NodePaths::innerStart},  // depth first: the view's child comes first
        {"MainLayer/start#9", &NodePaths::outerStart},
        {"MainLayer//start#9", &NodePaths::outerStart},
        {"MainLayer/start#3", nullptr},
        {"#7", &NodePaths::star},
        {"@HomeView", nullptr},
        {"MainLayer/@HomeView", &NodePaths::view},
        {"//@HomeView/start", &NodePaths::innerStart},
        {"//@MenuItemImage", &NodePaths::button},
        {"%star.png", &NodePaths::star},
        {"//%btn_start.png", &NodePaths::button},  // the button, before its own picture sprite
        {"%tar.png", nullptr},                     // a file name, not the end of one
        {"//needle", &NodePaths::needle},
        {"deep/needle", &NodePaths::needle},
        {"needle", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Node* found = resolve(c.path);
        EXPECT_EQ(found, c.expected ? this->*c.expected : nullptr) << why;
    }
    EXPECT_EQ(resolve("."), scene);
}

TEST_F(NodePaths, AMissReportsTheStepAndWhereItLooked) {
    EXPECT_EQ(resolve("MainLayer//@HomeView/nothing"), nullptr);
    // The message names the step that failed and the part of the path that had matched up to
    // there; when the first step fails, that part is ".", the scene.
    EXPECT_EQ(why, "nothing matches \"nothing\" under \"MainLayer//@HomeView\"");
    EXPECT_EQ(resolve("//ghost"), nullptr);
    EXPECT_EQ(why, "nothing matches \"ghost\" under \".\"");
}

TEST_F(NodePaths, MalformedPathsAreRefused) {
    // Covers empty steps at the start, middle and end, tags that are missing or not whole numbers,
    // a tag without a name before it being fine only when it is a number, markers with nothing
    // after them, and dot steps. A lone "." is valid, but not inside a longer path.
    for (const char* text : {"", "/MainLayer", "MainLayer/", "MainLayer//", "a///b", "#x", "#", "a#", "a#1.5",
                             "@", "%", "a/./b", "..", "a/../b"}) {
        std::string error;
        EXPECT_FALSE(NodePath::parse(text, error)) << '"' << text << '"';
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST_F(NodePaths, FactsReadOffNodes) {
    EXPECT_EQ(hosts::className(*scene), "Scene");
    EXPECT_EQ(hosts::className(*view), "HomeView");
    // The button answers with the name it was created from, not with the folder it was found in,
    // while the star keeps the folder its texture was named with.
    EXPECT_EQ(hosts::pictureOf(*button), "btn_start.png");
    EXPECT_EQ(hosts::pictureOf(*star), "common/star.png");
    EXPECT_EQ(hosts::pictureOf(*view), std::nullopt);
    auto* bar = engine::ProgressBar::create("btn_start.png");
    ASSERT_TRUE(bar);
    bar->setPercent(40);
    EXPECT_EQ(hosts::percentOf(*bar), 40.0f);
    EXPECT_EQ(hosts::percentOf(*button), std::nullopt);
    // Hiding the view hides what is inside it although the inner node's own flag is untouched; the
    // outer "start" hangs beside the view and stays shown.
    view->setVisible(false);
    EXPECT_FALSE(hosts::isShown(*innerStart));
    EXPECT_TRUE(hosts::isShown(*outerStart));
}
