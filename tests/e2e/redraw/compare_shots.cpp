// Compares the shots of two runs: the same names in both folders, each pair of pictures the same size
// and no channel more than TOLERANCE levels apart. Prints the worst difference of each pair.
//   compare_shots TOLERANCE FOLDER_A FOLDER_B
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>

#include "engine/render/Image.h"

namespace fs = std::filesystem;

namespace {
std::set<std::string> shots(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".png") names.insert(entry.path().filename().string());
    return names;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: compare_shots TOLERANCE FOLDER_A FOLDER_B\n";
        return 2;
    }
    const int tolerance = std::atoi(argv[1]);
    const fs::path a = argv[2], b = argv[3];
    const std::set<std::string> names = shots(a);
    if (names.empty() || names != shots(b)) {
        std::cerr << "the folders hold different shots (or none)\n";
        return 1;
    }
    bool same = true;
    for (const std::string& name : names) {
        engine::Image first, second;
        if (!engine::Image::loadFile((a / name).string(), first) ||
            !engine::Image::loadFile((b / name).string(), second) || first.width() != second.width() ||
            first.height() != second.height()) {
            std::cerr << name << ": unreadable or of another size\n";
            same = false;
            continue;
        }
        int worst = 0;
        const uint8_t *p = first.data(), *q = second.data();
        for (std::size_t i = 0; i < first.dataLength(); ++i)
            worst = std::max(worst, std::abs(int(p[i]) - int(q[i])));
        std::cout << name << ": " << worst << '\n';
        same &= worst <= tolerance;
    }
    return same ? 0 : 1;
}
