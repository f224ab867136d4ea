/*
 * Runs the asset generator as a child process and gives tests the files around it. A test writes
 * sources into a scratch folder, passes the returned paths to the run, then checks the exit code,
 * the collected messages and the bytes of the outputs. Files are read in binary, so contents can
 * be compared exactly.
 */
#include "tests/unit/hosts/assets_test_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace assets_test {

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "quiltora-assets-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the path is taken from `pattern` only afterwards.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    // With an error code remove_all reports a failed removal there instead of throwing out of a
    // destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string ScratchDir::write(const std::string& relative, const std::string& text) const {
    fs::path p = path_ / relative;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
}

GeneratorRun runGenerator(const std::vector<std::string>& args) {
    std::vector<std::string> argv{QUILTORA_ASSETGEN};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargs;
    for (auto& a : argv)
        cargs.push_back(a.data());
    // execv needs a closing null. The pointers lead into `argv`'s strings, so `argv` must not
    // change from here on.
    cargs.push_back(nullptr);

    int pipeFds[2];
    if (::pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::dup2(pipeFds[1], STDERR_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        ::execv(cargs[0], cargs.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    GeneratorRun run;
    char buffer[4096];
    ssize_t n;
    // Read to the end before waiting: a child that fills the pipe would block, and waitpid with
    // it.
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        run.messages.append(buffer, std::size_t(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::map<std::string, std::string> readTree(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).string()] = readFile(entry.path());
    return files;
}

std::pair<int, int> pngSize(const std::string& bytes) {
    auto word = [&bytes](std::size_t at) {
        int value = 0;
        // Big-endian: the bytes 0, 0, 1, 44 give 1 * 256 + 44 = 300.
        for (std::size_t i = at; i < at + 4 && i < bytes.size(); ++i)
            value = value * 256 + static_cast<unsigned char>(bytes[i]);
        return value;
    };
    // A picture stored trimmed says its whole size in the chunk after the header.
    if (bytes.compare(37, 4, "plCe") == 0) return {word(41), word(45)};
    return {word(16), word(20)};
}

}  // namespace assets_test
