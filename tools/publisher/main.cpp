// quiltora-publisher: the publisher web service stand-in for playing and testing the game locally.
//   quiltora-publisher [--port N] [--log FILE] [--apps N] [--FAULT T]...
// Prints "listening on URL" once it answers; ends on SIGINT or SIGTERM. --apps serves only the first N
// entries of the catalogue; --fail, --stall, --reset… play a failure on target T (Faults.h).
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "PublisherService.h"

namespace {
constexpr int kDefaultPort = 8787;

struct Options {
    int port = kDefaultPort;
    std::string log;
    publisher::ServiceOptions service;
};

bool parseCount(const char* text, std::size_t& count) {
    auto [end, error] = std::from_chars(text, text + std::strlen(text), count);
    return error == std::errc() && *end == '\0';
}

bool parsePort(const char* text, int& port) {
    auto [end, error] = std::from_chars(text, text + std::strlen(text), port);
    return error == std::errc() && *end == '\0' && port >= 0 && port <= 65535;
}

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--port" && hasValue && parsePort(argv[i + 1], options.port)) {
            ++i;
        } else if (arg == "--log" && hasValue) {
            options.log = argv[++i];
        } else if (arg == "--apps" && hasValue && parseCount(argv[i + 1], options.service.apps)) {
            ++i;
        } else if (arg.rfind("--", 0) == 0 && hasValue &&
                   options.service.faults.add(arg.substr(2), argv[i + 1])) {
            ++i;
        } else {
            return false;
        }
    }
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(
            stderr,
            "usage: %s [--port N (0-65535, 0 any free port; default %d)] [--log FILE] [--apps N]\n"
            "       [--FAULT T]...  FAULT: fail, stall, garbage, reset, drip, redirect, wrongtypes, deep,\n"
            "                       oversize, hugeicon or truncated (Faults.h);\n"
            "                       T: list, icons, icon=N, pings or all\n",
            argv[0], kDefaultPort);
        return 2;
    }
    // Blocked before any thread starts, so only sigwait below receives them.
    sigset_t endSignals;
    sigemptyset(&endSignals);
    sigaddset(&endSignals, SIGINT);
    sigaddset(&endSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);

    publisher::PublisherService service(options.log, std::move(options.service));
    if (!options.log.empty() && !service.isLogging()) {
        std::fprintf(stderr, "quiltora-publisher: cannot write the log %s\n", options.log.c_str());
        return 1;
    }
    if (service.bind(options.port) < 0) {
        std::fprintf(stderr, "quiltora-publisher: cannot listen on 127.0.0.1:%d\n", options.port);
        return 1;
    }
    bool served = true;
    std::thread serving([&] {
        served = service.serve();
        kill(getpid(), SIGTERM);  // wakes the waiting main thread if serving ends by itself
    });
    std::printf("quiltora-publisher: listening on %s\n", service.baseUrl().c_str());
    std::fflush(stdout);

    int received = 0;
    sigwait(&endSignals, &received);
    service.stop();
    serving.join();
    return served ? 0 : 1;
}
