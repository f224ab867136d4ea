// Every screen of the game, played headless with every frame drawn, next to the fill floor.
//
// Each visit runs `quiltora --headless --frame-times` on a script of its own: the set-up lines bring
// the game to the screen, then the measured lines run under the visit's mark. The fill floor (one
// window-sized clear, one window-sized opaque picture, present, wait for the GPU) is measured in
// this process before every visit, so floor and screens share the machine's state of the moment.
//
//   bench_screens [--program QUILTORA] [--assets DIR] [NAME...]
//
// NAME: only the visits named. Another program and its assets compare two builds in one run.
// LP_NUM_THREADS sets llvmpipe's threads.
//
// Prints per visit the median and p90 frame time, the draw calls (median and most), the quads and
// the device texture bytes resident (most), and checks the goals: median within 1.5 × the floor
// (2 × on one thread), p90 within 2 × the median, at most 8 draws.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/HeadlessContext.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/ui/Sprite.h"

namespace {

struct Visit {
    const char* name;
    const char* setUp;     // brings the game to the screen; frames here are not counted
    const char* measured;  // the frames counted
};

// One line a screen or moment of play. Screen ids: app/screens/SceneIds.h.
const Visit kVisits[] = {
    {"home", "scene 2\nwait 1.5", "wait 3"},
    {"map", "scene 4\nwait 1.5", "wait 3"},
    {"curtain", "scene 2\nwait 1.5", "scene 4 curtain\nwait 3.5"},
    {"fanned-bar", "scene 4\nwait 1.5\ntapnode @ButtonLayer//%mainbtn_set_on.png\nwait 1", "wait 3"},
    {"particle-burst", "scene 5\nwait 7", "tapnode //doll#2\nwait 2.5"},
    {"select", "scene 5\nwait 7", "wait 3"},
    {"cutting", "state SelectDoll 2\nscene 6\nwait 1.5", "wait 3"},
    {"drag", "state SelectDoll 2\nscene 6\nwait 1.5\ntapnode //@MakeDollDialogView//ok\nwait 1.5",
     "drag 300 300 700 1200 1\ndrag 700 1200 300 600 1\ndrag 300 600 800 900 1"},
    {"sewing", "state SelectDoll 2\nscene 7\nwait 1.5", "drag 540 700 540 1300 1.5\nwait 1.5"},
    {"picking", "scene 8\nwait 1.5", "dragnode //mianhua/mianhua#1 600 900 1\nwait 2"},
    {"fluffing", "scene 9\nwait 1.5", "wait 3"},
    {"stuffing", "state SelectDoll 1\nscene 10\nwait 1.5",
     "dragtip //panzi/mianqiu#1 -0.3 0.3 //doll#1/bu\nwait 2"},
    {"doll-dress-up",
     "state SelectDoll 1\nscene 11\nwait 2.5\ntapnode //@DollDressUpDialogView//ok\nwait 1.5", "wait 3"},
    {"bath", "scene 12\nwait 1.5", "wait 3"},
    {"bath-2", "scene 13\nwait 1.5", "wait 3"},
    {"make-up", "scene 14\nwait 2\ntapnode //@MakeUpDialogView//ok\nwait 1.5", "wait 3"},
    {"painting",
     "scene 14\nwait 2\ntapnode //@MakeUpDialogView//ok\nwait 1.5\ntapnode //@MakeUpToolView//meimao\nwait "
     "1\n"
     "tapnode //@MakeUpListView//#5\nwait 0.5",
     "dragtip //@MakeUpToolView//meimao -0.5 0.5 //face/meimao/dian#1 //face/meimao/dian#2 "
     "//face/meimao/dian#3 "
     "//face/meimao/dian#4 //face/meimao/dian#5 //face/meimao/dian#6\nwait 0.6"},
    {"dress-up", "scene 15\nwait 1.5", "wait 3"},
    {"show", "scene 16\nwait 1.5", "wait 3"},
};

constexpr int kFloorFrames = 60;

struct Frame {
    double ms;
    unsigned draws, quads;
    std::size_t textureBytes;
};

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    std::size_t rank = std::size_t(p * double(values.size()) + 0.999999);
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

// Frame times of the fill floor, measured as the game's frames are: step, draw, present, finish.
std::vector<double> floorFrames() {
    engine::RenderContext& context = bench::headlessContext();
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    engine::Image opaque(bench::kWidth, bench::kHeight);
    opaque.fill({250, 220, 230, 255});
    auto* picture = engine::Sprite::createWithTexture(engine::Texture::create(opaque));
    picture->setAnchorPoint({0, 0});
    scene->addChild(picture);
    std::vector<double> times;
    for (int i = 0; i < kFloorFrames + 1; ++i) {
        auto start = std::chrono::steady_clock::now();
        director->stepFrame(1.0 / 60);
        context.renderFrame();
        context.finishDrawing();
        std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        if (i > 0) times.push_back(took.count());  // the first uploads the picture
    }
    director->reset();
    return times;
}

struct Options {
    std::string program = QUILTORA_PROGRAM;
    std::string assets;  // empty: the program's own
    std::vector<std::string> names;
};

// Runs the game on the visit's script; its frames under the visit's mark, or nothing on a failure.
std::vector<Frame> playVisit(const Visit& visit, const Options& options,
                             const std::filesystem::path& folder) {
    const std::filesystem::path script = folder / "visit.txt", times = folder / "frames.txt",
                                log = folder / "run.log", data = folder / "data";
    std::ofstream(script) << visit.setUp << "\nmark " << visit.name << '\n' << visit.measured << '\n';
    std::filesystem::remove(times);
    std::filesystem::remove_all(data);
    const std::string& program = options.program;
    std::vector<std::string> args = {program, "--headless",    "--strict-assets", "--script",
                                     script,  "--data",        data.string(),     "--shots",
                                     folder,  "--frame-times", times.string()};
    if (!options.assets.empty()) args.insert(args.end(), {"--assets", options.assets});
    pid_t child = fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (std::freopen(log.c_str(), "w", stdout)) execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::ifstream failed(log);
        std::cerr << visit.name << ": the run failed (status " << status << "):\n" << failed.rdbuf() << '\n';
        return {};
    }
    std::vector<Frame> frames;
    std::ifstream in(times);
    std::string mark;
    Frame frame{};
    while (in >> mark >> frame.ms >> frame.draws >> frame.quads >> frame.textureBytes)
        if (mark == visit.name) frames.push_back(frame);
    return frames;
}

bool chosen(const Visit& visit, const Options& options) {
    return options.names.empty() ||
           std::find(options.names.begin(), options.names.end(), visit.name) != options.names.end();
}

Options readOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if ((arg == "--program" || arg == "--assets") && i + 1 < argc)
            (arg == "--program" ? options.program : options.assets) = argv[++i];
        else
            options.names.push_back(arg);
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = readOptions(argc, argv);
    const char* threads = std::getenv("LP_NUM_THREADS");
    const bool oneThread = threads && std::string(threads) == "1";
    const double floorGoal = oneThread ? 2.0 : 1.5;
    char pattern[] = "/tmp/quiltora-screens-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const std::filesystem::path folder = pattern;

    struct Row {
        const Visit* visit;
        std::vector<Frame> frames;
    };
    std::vector<Row> rows;
    std::vector<double> floor;
    for (const Visit& visit : kVisits) {
        if (!chosen(visit, options)) continue;
        std::vector<double> before = floorFrames();
        floor.insert(floor.end(), before.begin(), before.end());
        rows.push_back({&visit, playVisit(visit, options, folder)});
    }
    std::filesystem::remove_all(folder);
    const double floorMedian = percentile(floor, 0.5);

    std::printf("llvmpipe threads: %s; fill floor median %.2f ms, p90 %.2f ms (%zu frames)\n",
                threads ? threads : "default", floorMedian, percentile(floor, 0.9), floor.size());
    std::printf("%-16s %7s %7s %8s %8s %6s %6s %6s %8s  %s\n", "screen", "median", "p90", "p90/med",
                "med/floor", "draws", "max", "quads", "tex MB", "goals missed");
    bool allMet = true;
    for (const Row& row : rows) {
        if (row.frames.empty()) {
            std::printf("%-16s (no frames)\n", row.visit->name);
            allMet = false;
            continue;
        }
        std::vector<double> ms, draws, quads;
        unsigned mostDraws = 0;
        std::size_t mostBytes = 0;
        for (const Frame& f : row.frames) {
            ms.push_back(f.ms);
            draws.push_back(f.draws);
            quads.push_back(f.quads);
            mostDraws = std::max(mostDraws, f.draws);
            mostBytes = std::max(mostBytes, f.textureBytes);
        }
        const double median = percentile(ms, 0.5), p90 = percentile(ms, 0.9);
        std::string missed;
        if (median > floorGoal * floorMedian) missed += " floor";
        if (p90 > 2 * median) missed += " p90";
        if (mostDraws > 8) missed += " draws";
        allMet = allMet && missed.empty();
        std::printf("%-16s %7.2f %7.2f %8.2f %8.2f %6.0f %6u %6.0f %8.1f %s\n", row.visit->name, median, p90,
                    p90 / median, median / floorMedian, percentile(draws, 0.5), mostDraws,
                    percentile(quads, 0.5), double(mostBytes) / (1 << 20),
                    missed.empty() ? " -" : missed.c_str());
    }
    std::printf("goals: median <= %.1f x floor, p90 <= 2 x median, draws <= 8: %s\n", floorGoal,
                allMet ? "all met" : "missed where listed");
    return 0;
}
