// The end-of-run list of resources the game could not find.
#include <gtest/gtest.h>

#include <sstream>

#include "DriverStage.h"
#include "engine/core/Resources.h"
#include "hosts/headless/MissingResources.h"

// Looks up names in an empty assets folder and checks the list printed from what Resources
// recorded, along with the verdict: missing names fail a strict run and leave a lenient one
// passing.
TEST(MissingResourcesTest, EachMissingNameIsListedOnceAndFailsOnlyAStrictRun) {
    hosts::testing::TempFolder assets;
    auto& resources = engine::Resources::instance();
    resources.setRoot(assets.path().string());
    resources.clearMissing();
    std::ostringstream out;
    EXPECT_TRUE(hosts::reportMissingResources(true, out));
    EXPECT_EQ(out.str(), "");

    resources.resolve("ad.png");
    resources.resolve("kaichang.csb");
    // A repeat of the first name, which must not add a third line or raise the count to 3.
    resources.resolve("ad.png");
    EXPECT_TRUE(hosts::reportMissingResources(false, out));
    EXPECT_EQ(out.str(), "missing resource: ad.png\nmissing resource: kaichang.csb\n");

    out.str("");
    EXPECT_FALSE(hosts::reportMissingResources(true, out));
    EXPECT_EQ(out.str(),
              "missing resource: ad.png\nmissing resource: kaichang.csb\n"
              "--strict-assets: 2 missing resource(s) fail the run\n");
    // Resources is shared by the whole process, so its record and root are put back for later
    // tests.
    resources.clearMissing();
    resources.setRoot(".");
}
