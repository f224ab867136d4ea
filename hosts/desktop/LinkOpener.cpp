#include "hosts/desktop/LinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <thread>

#include "hosts/bridge/WebLinks.h"

extern char** environ;

namespace hosts {

namespace {
bool startOpener(const std::string& target) {
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(target.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    // The opener hands the link to a browser and ends; reap it without holding up the frame loop.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}
}  // namespace

bool openWebLink(const std::string& link) {
    return isWebLink(link) && startOpener(link);
}

bool openOwnFile(const std::string& path) {
    std::error_code error;
    return !path.empty() && path.front() == '/' && std::filesystem::is_regular_file(path, error) &&
           startOpener(path);
}

}  // namespace hosts
