// quiltora-assetgen: turns the sources under assets/art into the game's assets.
//   picture SRC.svg OUT.png [--depfile OUT.d] [--size WxH]
//   family SRC.family.json OUT.png [--depfile OUT.d]  the picture of a family called like OUT
//   words SRC.words.json OUT.png [--depfile OUT.d]   one of the recipe's pictures, by its file name
//   scene SRC.csb.json OUT.csb --assets ROOT
//   particle SRC.plist.json OUT.plist
//   sound SRC.mp3.json OUT.mp3
//   toy SRC.toy.json OUT.csb --assets ROOT  a toy's cutting scene and the pictures it draws
//   batch MANIFEST ROOT                      every job of a manifest, outputs under ROOT
//   preview --assets ROOT --out OUT.png [--frame N] [--size WxH] DOC.csb...
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "assets/generator/Files.h"
#include "assets/generator/Jobs.h"
#include "assets/generator/Json.h"
#include "assets/generator/Picture.h"
#include "assets/generator/ScenePreview.h"

namespace {

using assetgen::AssetError;

// Splits "--name value" options from positional arguments.
struct Arguments {
    std::vector<std::string> positional;
    std::string option(const std::string& name) const {
        for (std::size_t i = 0; i + 1 < options.size(); i += 2)
            if (options[i] == name) return options[i + 1];
        return {};
    }
    std::vector<std::string> options;
};

Arguments parse(int argc, char** argv) {
    Arguments args;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a.rfind("--", 0) == 0) {
            if (i + 1 >= argc) throw AssetError(a + " needs a value");
            args.options.push_back(a);
            args.options.push_back(argv[++i]);
        } else {
            args.positional.push_back(a);
        }
    }
    return args;
}

int run(const std::string& command, const Arguments& args) {
    if (command == "batch") {
        if (args.positional.size() != 2) throw AssetError("batch MANIFEST ROOT");
        for (const auto& job : assetgen::readManifest(args.positional[0], args.positional[1]))
            assetgen::runJob(job);
        return 0;
    }
    if (command == "preview") {
        assetgen::PreviewRequest request;
        request.assetRoot = args.option("--assets");
        request.documents = args.positional;
        std::string frame = args.option("--frame");
        if (!frame.empty()) request.frame = std::stod(frame);
        if (std::string size = args.option("--size"); !size.empty()) {
            auto [width, height] = assetgen::parsePixelSize(size);
            request.width = width;
            request.height = height;
        }
        std::string out = args.option("--out");
        if (request.assetRoot.empty() || out.empty() || request.documents.empty())
            throw AssetError("preview --assets ROOT --out OUT.png [--frame N] [--size WxH] DOC...");
        assetgen::writeFileAtomically(out, assetgen::renderPreview(request));
        return 0;
    }
    if (args.positional.size() != 2) throw AssetError(command + " SOURCE OUTPUT");
    assetgen::runJob({command, args.positional[0], args.positional[1], args.option("--assets"),
                      args.option("--depfile"), args.option("--size")});
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(
            stderr,
            "usage: quiltora-assetgen picture|family|words|scene|particle|sound|toy|batch|preview ...\n");
        return 2;
    }
    try {
        return run(argv[1], parse(argc, argv));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quiltora-assetgen: %s\n", e.what());
        return 1;
    }
}
