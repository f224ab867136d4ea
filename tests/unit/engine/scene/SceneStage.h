/*
 * Sets up scene tests that read real files: each test gets its own temporary root, and the helpers
 * write scenes, pictures and plain files beneath it. The shared caches are emptied before and
 * after, because a document or texture kept from another test could answer for a file of the same
 * name.
 */
#pragma once
// The virtual-clock stage with a fresh resource root of real files, and the scene-document cache
// emptied, for every test.
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Resources.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SceneReader.h"
#include "tests/unit/engine/render/RenderStage.h"

namespace engine::testing {

class SceneStage : public Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        Resources::instance().setRoot(root.path());
        Resources::instance().clearSearchPaths();
        Resources::instance().clearMissing();
        SceneReader::clearCache();
        TextureCache::instance().clear();
    }
    void TearDown() override {
        SceneReader::clearCache();
        TextureCache::instance().clear();
        Stage::TearDown();
    }

    void writeFile(const std::string& name, const std::string& text) {
        std::filesystem::path path = root.file(name);
        // Lets a name such as "ui/a.json" work without its folder being made first.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // Here root is JSON text and hides the TempDir member. Both texts are pasted in unchecked; an
    // empty timeline leaves the member out.
    void writeScene(const std::string& name, const std::string& root, const std::string& timeline = "") {
        writeFile(name, R"({"format": "quiltora-scene", "version": 1, "root": )" + root +
                            (timeline.empty() ? "" : R"(, "timeline": )" + timeline) + "}");
    }
    void writePicture(const std::string& name, int width, int height, Color4B color = {255, 255, 255, 255}) {
        testing::writePicture(root, name, solidImage(width, height, color));
    }

    TempDir root;
};

}  // namespace engine::testing
