#include "hosts/headless/HeadlessHost.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/AppDelegate.h"
#include "engine/core/Director.h"
#include "engine/render/RenderContext.h"
#include "hosts/GameSetup.h"
#include "hosts/GameSubjects.h"
#include "hosts/driver/ScriptDriver.h"
#include "hosts/headless/AppScriptWords.h"
#include "hosts/headless/HeadlessHostChannel.h"
#include "hosts/headless/HostScriptWords.h"
#include "hosts/headless/MissingResources.h"
#include "hosts/headless/OffscreenDisplay.h"
#include "hosts/headless/ReviewSheet.h"
#include "hosts/layout/LayoutCheck.h"
#include "hosts/monkey/Monkey.h"

namespace hosts {

namespace {
constexpr int kDefaultWidth = 1080, kDefaultHeight = 1920;

// The scripted host, and the script words that drive and observe it.
void installScriptedHost(const HostOptions& options) {
    auto log = std::make_shared<HostCallLog>();
    HostChannel::install(std::make_unique<HeadlessHostChannel>(
        HeadlessHostSettings{options.language.value_or("en-US"), options.country.value_or("US"),
                             options.bannerHeight, options.hostMissing, options.shotsFolder},
        log));
    registerHostScriptWords(log);
}
}  // namespace

int runHeadless(const HostOptions& options, std::ostream& out) {
    std::ifstream file;
    if (!options.scriptPath.empty()) {
        file.open(options.scriptPath);
        if (!file) {
            std::cerr << "quiltora: cannot read the script \"" << options.scriptPath << "\"\n";
            return 2;
        }
    }
    // The monkey plays after a script only when one is named, and writes it before its own events.
    std::stringstream prelude;
    if (options.monkey && !options.scriptPath.empty()) prelude << file.rdbuf();
    std::istream& script = options.monkey ? prelude : !options.scriptPath.empty() ? file : std::cin;

    prepareGame(options);
    auto render =
        engine::RenderContext::create({options.width.value_or(kDefaultWidth),
                                       options.height.value_or(kDefaultHeight), true, "Quiltora", false});
    if (!render) {
        std::cerr << "quiltora: cannot open the offscreen renderer\n";
        return 1;
    }
    std::shared_ptr<FrameTimes> times;
    if (!options.frameTimesPath.empty()) {
        auto file = std::make_unique<std::ofstream>(options.frameTimesPath);
        if (!*file) {
            std::cerr << "quiltora: cannot write the frame times \"" << options.frameTimesPath << "\"\n";
            return 2;
        }
        times = std::make_shared<FrameTimes>(std::move(file));
    }
    OffscreenDisplay display(*render, times);
    ScriptDriver driver(out, options.shotsFolder, &display);
    registerGameSubjects();
    registerReviewSheetCommand();
    registerLayoutCommand();
    registerMarkCommand(times);
    installScriptedHost(options);
    AppDelegate app;
    registerAppScriptWords(app);
    app.applicationDidFinishLaunching();
    bool passed = driver.run(script);
    if (passed && options.monkey) {
        std::srand(*options.monkey);
        passed = runMonkey(driver,
                           {*options.monkey, options.monkeyEvents, options.monkeySeconds, options.shotsFolder,
                            prelude.str()},
                           out);
    }
    // The game quit by itself (the exit dialog's button): a clean end, as on the device.
    if (engine::Director::getInstance()->hasEnded()) out << "the game ended" << std::endl;
    passed = reportMissingResources(options.strictAssets, out) && passed;
    if (times && !times->good()) {
        out << "cannot write the frame times \"" << options.frameTimesPath << "\"" << std::endl;
        passed = false;
    }
    out << driver.summary() << std::endl;
    engine::Director::getInstance()->reset();
    return passed ? 0 : 1;
}

}  // namespace hosts
