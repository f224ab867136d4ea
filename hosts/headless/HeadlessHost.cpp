/*
 * Plays one scripted run of the game from start to exit code. The script text is read whole before
 * anything else; then the game is prepared, the renderer opened, the display and driver built on
 * it and the script words registered, all before the app launches and the driver starts. One
 * `passed` flag gathers the verdicts of the script, the monkey, the missing-resource report and
 * the frame record. The host call log is shared between the installed channel and the script words
 * that query it.
 */
#include "hosts/headless/HeadlessHost.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "app/AppDelegate.h"
#include "engine/core/Director.h"
#include "engine/core/FileRead.h"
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
// Far above any script a person writes; the monkey's are shorter still.
constexpr std::size_t kMaxScriptBytes = 4 << 20;

// Standard input up to the cap: every line is checked before any runs, so it is read to its end.
std::optional<std::string> readScript(std::istream& in) {
    std::string text;
    char chunk[64 * 1024];
    // The last read usually comes up short and puts the stream in its fail state, yet `gcount`
    // still holds its bytes; without the second test the tail of the script would be lost. A
    // script of 70000 bytes takes one full chunk of 65536 and then one of 4464.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        // Tested before the append, so the text never grows past the cap; a script of exactly 4
        // MiB is still accepted.
        if (text.size() + std::size_t(in.gcount()) > kMaxScriptBytes) return std::nullopt;
        text.append(chunk, std::size_t(in.gcount()));
    }
    return text;
}

// The scripted host, and the script words that drive and observe it.
void installScriptedHost(const HostOptions& options) {
    auto log = std::make_shared<HostCallLog>();
    // The shots folder doubles as the place where the simulated photos are put.
    HostChannel::install(std::make_unique<HeadlessHostChannel>(
        HeadlessHostSettings{options.language.value_or("en-US"), options.country.value_or("US"),
                             options.bannerHeight, options.hostMissing, options.shotsFolder,
                             options.simulatedAdverts},
        log));
    registerHostScriptWords(log);
}
}  // namespace

int runHeadless(const HostOptions& options, std::ostream& out) {
    // The monkey plays after a script only when one is named, and writes it before its own events.
    std::optional<std::string> text = options.scriptPath.empty()
                                          ? (options.monkey ? std::string() : readScript(std::cin))
                                          : engine::readFileText(options.scriptPath, kMaxScriptBytes);
    if (!text) {
        std::cerr << "quiltora: cannot read the script \""
                  << (options.scriptPath.empty() ? "standard input" : options.scriptPath)
                  << "\" (a plain file of at most " << (kMaxScriptBytes >> 20) << " MiB)\n";
        return 2;
    }
    // The stream reads its own copy, since the monkey is handed the whole text later.
    std::istringstream script(*text);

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
    bool changesOnly = options.redrawChanges.value_or(false);
    render->setRedrawChangesOnly(changesOnly);
    OffscreenDisplay display(*render, times, changesOnly);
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
        // `std::rand` gets the monkey's own seed just before it plays, so the same seed gives the
        // same sequence from here on.
        std::srand(*options.monkey);
        passed = runMonkey(
            driver,
            {*options.monkey, options.monkeyEvents, options.monkeySeconds, options.shotsFolder, *text}, out);
    }
    // The game quit by itself (the exit dialog's button): a clean end, as on the device.
    if (engine::Director::getInstance()->hasEnded()) out << "the game ended" << std::endl;
    // The report stands left of the `&&` so that it is also printed for a run that has already
    // failed.
    passed = reportMissingResources(options.strictAssets, out) && passed;
    if (times && !times->finish()) {
        out << "cannot write the frame times \"" << options.frameTimesPath << "\"" << std::endl;
        passed = false;
    }
    out << driver.summary() << std::endl;
    // The reset comes while the app, driver, display and renderer still exist: they are locals,
    // destroyed only on return, in reverse order of construction.
    engine::Director::getInstance()->reset();
    return passed ? 0 : 1;
}

}  // namespace hosts
