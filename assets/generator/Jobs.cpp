/*
 * Dispatches a job on its kind string to the matching renderer, compiler or encoder and passes the
 * result to writeFileAtomically, except for toys, where writeToy receives the output path itself.
 * Picture, family and words jobs may also write a depfile, after the output. The manifest reader
 * builds the same Job values from text but leaves depfile and size empty, so its pictures get
 * their own size and no dependency list. A failure leaves as an exception, which ends that job.
 */
#include "assets/generator/Jobs.h"

#include <filesystem>
#include <sstream>

#include "assets/generator/Family.h"
#include "assets/generator/Files.h"
#include "assets/generator/Json.h"
#include "assets/generator/Particle.h"
#include "assets/generator/Picture.h"
#include "assets/generator/Synth.h"
#include "assets/generator/ToyRecipe.h"
#include "assets/generator/WordsPicture.h"

namespace assetgen {

namespace {

// Depth first, a node before its children. A picture used by several nodes is listed several
// times, which only repeats a lookup.
void collectPictures(const engine::SceneNodeDef& node, std::vector<std::string>& out) {
    if (!node.picture.empty()) out.push_back(node.picture);
    for (const auto& child : node.children)
        collectPictures(child, out);
}

}  // namespace

void checkScenePictures(const engine::SceneDocument& scene, const std::string& name,
                        const std::string& assetRoot) {
    std::vector<std::string> pictures;
    collectPictures(scene.root, pictures);
    if (scene.timeline)
        for (const auto& track : scene.timeline->tracks)
            for (const auto& key : track.keys)
                if (!key.picture.empty()) pictures.push_back(key.picture);
    for (const auto& picture : pictures)
        if (findAsset(assetRoot, picture).empty())
            throw AssetError(name + ": picture \"" + picture + "\" is not among the generated pictures");
}

void runJob(const Job& job) {
    // Checked before anything is read. With an empty root, findAsset would look relative to the
    // working directory and could accept a picture that is not under the assets.
    if ((job.kind == "scene" || job.kind == "toy") && job.assetRoot.empty())
        throw AssetError("scene jobs need --assets ROOT to check the pictures they name");
    if (job.kind == "picture") {
        auto size = job.size.empty() ? std::nullopt : std::optional(parsePixelSize(job.size));
        writeFileAtomically(job.output, renderSvg(job.source, size));
        if (!job.depfile.empty()) {
            auto inputs = svgParts(job.source);
            // svgParts returns the linked files without the starting one, so the source is added
            // here, absolute like the paths of its parts.
            inputs.insert(inputs.begin(), std::filesystem::absolute(job.source).string());
            writeFileAtomically(job.depfile, depfileText(job.output, inputs));
        }
    } else if (job.kind == "family") {
        std::vector<std::string> inputs;
        // The drawing fills inputs, so the depfile text can only be built afterwards.
        writeFileAtomically(job.output, drawFamilyPicture(job.source, job.output, inputs));
        if (!job.depfile.empty()) writeFileAtomically(job.depfile, depfileText(job.output, inputs));
    } else if (job.kind == "words") {
        writeFileAtomically(job.output, renderWords(job.source, job.output));
        if (!job.depfile.empty())
            writeFileAtomically(job.depfile, depfileText(job.output, wordsInputs(job.source, job.output)));
    } else if (job.kind == "scene") {
        // The document as the game will read it: checked strictly by the game's own reader, comments
        // dropped, every picture present.
        auto json = loadJsonFile(job.source);
        // The strict read serves only as a check; the output comes from the separately loaded
        // JSON. Both must succeed before anything is written.
        checkScenePictures(*readSceneSource(job.source), job.source, job.assetRoot);
        writeFileAtomically(job.output, toJsonText(json));
    } else if (job.kind == "particle") {
        writeFileAtomically(job.output, compileParticle(job.source, job.output));
    } else if (job.kind == "sound") {
        SoundRecipe recipe = readSoundRecipe(job.source);
        writeFileAtomically(job.output, encodeMp3(synthesize(recipe), recipe.bitrate));
    } else if (job.kind == "toy") {
        writeToy(job.source, job.output);
    } else {
        throw AssetError("unknown job kind \"" + job.kind + "\"");
    }
}

std::vector<Job> readManifest(const std::string& path, const std::string& assetRoot) {
    std::istringstream lines(readFile(path));
    std::vector<Job> jobs;
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty()) continue;
        std::istringstream fields(line);
        Job job;
        std::string relative;
        // The last read has no tab delimiter and takes the rest of the line. A line with only two
        // fields fails, and so does one that ends right after its second tab.
        if (!std::getline(fields, job.kind, '\t') || !std::getline(fields, job.source, '\t') ||
            !std::getline(fields, relative))
            throw AssetError(path + ": bad line \"" + line + "\"");
        // Only the output is placed under the root; the source path is used as the manifest gives
        // it.
        job.output = (std::filesystem::path(assetRoot) / relative).string();
        job.assetRoot = assetRoot;
        jobs.push_back(std::move(job));
    }
    return jobs;
}

}  // namespace assetgen
