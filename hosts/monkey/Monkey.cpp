#include "hosts/monkey/Monkey.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "app/screens/ScreenManager.h"
#include "app/views/BaseView.h"
#include "engine/core/Director.h"
#include "hosts/driver/NodeFacts.h"
#include "hosts/monkey/MonkeyMoves.h"
#include "hosts/monkey/PlayInvariants.h"

namespace hosts {

namespace {
// A pop-up open this long (game time) is left on purpose.
constexpr double kPopupPatience = 20;
// After every event the replies of the publisher's service are handled before the next frame, so
// that a run against a local service plays the same every time.
constexpr const char* kSettleNetwork = "wait net 2\n";

engine::Director* director() {
    return engine::Director::getInstance();
}

std::string describe(engine::Node& node) {
    return className(node) + (node.getName().empty() ? "" : " \"" + node.getName() + "\"");
}

// Keeps the events played, to be written out as a script when a rule breaks.
class PlayedEvents {
public:
    explicit PlayedEvents(const MonkeyRun& run) : run_(run) {}
    void add(long number, const std::string& lines) {
        text_ += "# event " + std::to_string(number) + "\n" + lines;
    }
    std::string write(const std::string& fault, long number) const {
        std::filesystem::create_directories(run_.folder);
        auto path = std::filesystem::path(run_.folder) / ("monkey-" + std::to_string(run_.seed) + ".txt");
        std::ofstream file(path);
        file
            << run_.prelude << (run_.prelude.empty() || run_.prelude.back() == '\n' ? "" : "\n")
            << "# The monkey's seed " << run_.seed << ", events 0 to " << number
            << "; play it again (with the same --api, if one was given) with\n#   quiltora --headless --seed "
            << run_.seed << " --script " << path.filename().string()
            << "\n# or the monkey itself with --monkey " << run_.seed << " --events " << number + 1
            << ".\n# After the last event: " << fault << "\n"
            << text_;
        return path.string();
    }

private:
    const MonkeyRun& run_;
    std::string text_;
};

std::string megabytes(std::size_t bytes) {
    return std::to_string(bytes >> 20) + " MB";
}
}  // namespace

bool runMonkey(ScriptDriver& driver, const MonkeyRun& run, std::ostream& out) {
    PlayInvariants rules;
    MonkeyMoves moves(run.seed);
    PlayedEvents played(run);
    // How often the monkey has tried to leave each pop-up.
    std::vector<std::pair<engine::WeakRef<engine::Node>, int>> tries;
    long number = 0, ran = 0;
    std::string fault;
    for (; number < run.events && !director()->hasEnded(); ++number) {
        if (run.seconds > 0 && director()->getTotalTime() >= run.seconds) break;
        std::string lines;
        if (!rules.popupsOpenFor(kPopupPatience).empty()) {
            // The top one first: a tap on a pop-up may open another over it.
            engine::Node* top = rules.popupsOpenFor(0).front();
            std::erase_if(tries, [](const auto& entry) { return !entry.first; });
            auto entry = std::find_if(tries.begin(), tries.end(),
                                      [top](const auto& e) { return e.first.get() == top; });
            if (entry == tries.end())
                entry = tries.insert(tries.end(), {engine::WeakRef<engine::Node>(top), 0});
            lines = moves.leave(*top, entry->second++);
            if (lines.empty()) {
                fault = "the pop-up " + describe(*top) +
                        " stays: neither the back key, the host closing a video nor a tap on any of its "
                        "parts closes it";
                break;
            }
        } else {
            // No player changes the screen under a pop-up, nor while one is leaving: a picker that
            // leaves with the curtain it started is still there until that curtain clears it.
            lines = moves.next(!rules.popupOnScreen());
        }
        lines += kSettleNetwork;
        played.add(number, lines);
        std::istringstream script(lines);
        if (!driver.run(script)) {
            // The exit button, hit while the dialog was still sliding in: a clean end of the run.
            if (director()->hasEnded()) break;
            fault = "a line of the event could not run";
            break;
        }
        ++ran;
        fault = rules.check();
        if (!fault.empty()) break;
    }
    const PlayFigures& figures = rules.figures();
    out << "monkey: seed " << run.seed << ", " << ran << " events, " << director()->getTotalTime()
        << " s of play, last screen " << ScreenManager::getInstance()->currentScene << "; at most "
        << figures.mostNodes << " nodes, " << megabytes(figures.mostTextureBytes) << " of pictures, "
        << megabytes(figures.mostProcessBytes) << " of process memory, the longest frame "
        << int(driver.longestFrame() * 1000) << " ms" << std::endl;
    if (director()->hasEnded()) out << "monkey: the game ended by its exit button" << std::endl;
    if (fault.empty()) return true;
    out << "monkey: seed " << run.seed << " FAILED after event " << number << ": " << fault << "\n"
        << "monkey: the events up to it: " << played.write(fault, number) << std::endl;
    return false;
}

}  // namespace hosts
