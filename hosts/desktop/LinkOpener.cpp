#include "hosts/desktop/LinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "hosts/bridge/WebLinks.h"

extern char** environ;

namespace hosts {

bool openWebLink(const std::string& link) {
    if (!isWebLink(link)) return false;
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(link.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    // The opener hands the link to a browser and ends; reap it without holding up the frame loop.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

}  // namespace hosts
