// Feeds a fuzz target the files it is given, each folder's files in name order, for builds without
// libFuzzer. An input that breaks the target ends the run through the sanitizers, one that hangs it
// through an alarm far above what any input takes; a folder that does not exist holds no inputs yet
// (no crash was ever found), but a run without any input is an error.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

namespace fs = std::filesystem;

namespace {
constexpr unsigned kHangSeconds = 60;

std::vector<fs::path> inputsOf(const fs::path& argument) {
    std::error_code ec;
    if (!fs::is_directory(argument, ec))
        return fs::is_regular_file(argument, ec) ? std::vector{argument} : std::vector<fs::path>{};
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(argument, ec))
        if (entry.is_regular_file() && entry.path().filename().string().front() != '.')
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}
}  // namespace

int main(int argc, char** argv) {
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        for (const fs::path& file : inputsOf(argv[i])) {
            std::ifstream in(file, std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
            if (!in.eof() && in.fail()) {
                std::fprintf(stderr, "cannot read %s\n", file.c_str());
                return 1;
            }
            std::fprintf(stderr, "%s\n", file.c_str());
            ::alarm(kHangSeconds);  // the default action ends the process
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            ::alarm(0);
            ++replayed;
        }
    }
    std::fprintf(stderr, "%d inputs replayed\n", replayed);
    return replayed > 0 ? 0 : 1;
}
