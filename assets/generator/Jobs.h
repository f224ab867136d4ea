#pragma once
// One unit of asset work: turn a source into an output file. The build runs one job per custom
// command; `batch` runs a whole manifest in one process (the determinism test uses it).
#include <string>
#include <vector>

#include "engine/scene/SceneDocument.h"

namespace assetgen {

struct Job {
    std::string kind;  // picture, family (one picture of a family recipe), words, scene, particle, sound, toy
    std::string source;
    std::string output;
    std::string assetRoot;  // where scenes find the pictures they name
    std::string depfile;    // optional: pictures list the recipe, SVG parts and templates they drew
    std::string size;       // optional: pictures drawn at "WxH" instead of the SVG's own size
};

void runJob(const Job& job);

// Fails unless every picture the document names (its nodes' and its timeline's) is under the asset root.
void checkScenePictures(const engine::SceneDocument& scene, const std::string& name,
                        const std::string& assetRoot);

// Manifest lines: kind, source and output relative to the asset root, separated by tabs.
std::vector<Job> readManifest(const std::string& path, const std::string& assetRoot);

}  // namespace assetgen
