// What a picture or particle file costs once it has been loaded before: a sprite made from a picture
// name found under the last of three search paths (the texture is cached), and a particle burst made
// from a designer file.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>

#include "bench/HeadlessContext.h"
#include "engine/core/Director.h"
#include "engine/core/Resources.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Image.h"
#include "engine/ui/Sprite.h"
#include "tests/unit/engine/particles/Plist.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// Points the process-wide Resources at a temporary asset root for this object's lifetime, so only
// one may exist at a time. Each benchmark function builds its own, because the library may call
// the function several times while it settles on an iteration count.
struct AssetFolder {
    AssetFolder() {
        // The render context has to exist before a texture is made from the picture.
        bench::headlessContext();
        root = fs::temp_directory_path() / ("asset-lookup-bench-" + std::to_string(::getpid()));
        fs::create_directories(root / "c" / "particle");
        Image picture(32, 32);
        picture.fill({255, 200, 100, 255});
        picture.savePng((root / "c" / "star.png").string());
        auto entries = engine::testing::stillEmitter(60, 1.5, 0.2);
        // Entries hold raw plist XML, so this string brings its own tags while the numbers go
        // through real().
        entries["textureFileName"] = "<string>star.png</string>";
        entries["gravityx"] = engine::testing::real(0);
        entries["gravityy"] = engine::testing::real(-300);
        entries["speed"] = engine::testing::real(200);
        entries["speedVariance"] = engine::testing::real(80);
        entries["angle"] = engine::testing::real(90);
        entries["angleVariance"] = engine::testing::real(60);
        engine::testing::writeText((root / "c" / "particle" / "burst.plist").string(),
                                   engine::testing::plistText(entries));
        Resources& resources = Resources::instance();
        resources.setRoot(root.string());
        // Folders a and b are never created, so a lookup misses twice before c answers.
        for (const char* folder : {"a", "b", "c"})
            resources.addSearchPath(folder);
    }
    ~AssetFolder() {
        // Engine state is undone before the files go, and the search paths must not carry over to
        // the next AssetFolder.
        Director::getInstance()->reset();
        Resources::instance().clearSearchPaths();
        Resources::instance().setRoot(".");
        fs::remove_all(root);
    }
    fs::path root;
};
}  // namespace

static void BM_SpriteFromCachedPicture(benchmark::State& state) {
    AssetFolder assets;
    // Loads the picture before timing starts and holds the sprite, with its texture, to the end.
    RefPtr<Sprite> first(Sprite::create("star.png"));
    if (!first->getTexture()) state.SkipWithError("the picture was not found");
    for (auto _ : state) {
        Sprite::create("star.png");
        // Frees the autoreleased sprite within its own iteration, so sprites do not pile up and
        // their destruction is part of the measured time.
        AutoreleasePool::instance().drain();
    }
}
BENCHMARK(BM_SpriteFromCachedPicture)->Unit(benchmark::kMicrosecond);

static void BM_ParticleBurstFromFile(benchmark::State& state) {
    AssetFolder assets;
    RefPtr<ParticleSystem> first(ParticleSystem::create("particle/burst.plist"));
    // After SkipWithError the timed loop runs no iterations, so no return is needed.
    if (!first) state.SkipWithError("the particle file was refused");
    for (auto _ : state) {
        ParticleSystem::create("particle/burst.plist");
        AutoreleasePool::instance().drain();
    }
}
BENCHMARK(BM_ParticleBurstFromFile)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
