/*
 * Runs an HTTP server on a loopback port chosen by the system, with fixed routes that give a
 * client under test replies, errors, redirects and delays on demand. The constructor registers the
 * routes, binds, then starts a thread that serves until the destructor stops it. Handlers run
 * outside the caller's thread, so a mutex guards the count of held requests and the release flag
 * that the destructor sets to let them go.
 */
#include "LocalServer.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace engine::testing {

namespace {
std::size_t sizeParam(const httplib::Request& request) {
    // Without n the size is 0; a value that does not start with a number makes stoul throw.
    return request.has_param("n") ? std::stoul(request.get_param_value("n")) : 0;
}
}  // namespace

LocalServer::LocalServer() {
    addRoutes();
    // Bound and listening from here on; connections wait in the backlog until the thread accepts them.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
}

LocalServer::~LocalServer() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so a handler cannot test the flag, miss the notification and then
        // sleep on.
        releasing_ = true;
    }
    release_.notify_all();
    // Held handlers are released before this, as the shutdown would otherwise wait for them, up to
    // 20 s.
    server_.stop();
    thread_.join();
}

int LocalServer::stalled() const {
    std::lock_guard lock(mutex_);
    return stalled_;
}

void LocalServer::addRoutes() {
    server_.set_pre_routing_handler([this](const auto&, auto&) {
        // Runs before a route is chosen, so unknown paths count too, and a /to-hello that the
        // client follows counts twice. Unhandled passes the request on to its route.
        ++hits_;
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server_.Get("/hello", [](const auto&, auto& response) { response.set_content("hello", "text/plain"); });
    server_.Get("/fail", [](const auto&, auto& response) {
        response.status = 500;
        response.set_content("boom", "text/plain");
    });
    server_.Get("/tag", [](const auto& request, auto& response) {
        response.set_content(request.get_param_value("n"), "text/plain");
    });
    server_.Post("/echo", [](const auto& request, auto& response) {
        response.set_content(request.body, "application/octet-stream");
    });
    // The content type and the X-Test header the request came with.
    server_.Post("/seen", [](const auto& request, auto& response) {
        response.set_content(
            request.get_header_value("Content-Type") + '|' + request.get_header_value("X-Test"),
            "text/plain");
    });
    // A body of n bytes, declared up front.
    server_.Get("/bytes", [](const auto& request, auto& response) {
        response.set_content(std::string(sizeParam(request), 'x'), "application/octet-stream");
    });
    // The same without a declared length.
    server_.Get("/stream", [](const auto& request, auto& response) {
        std::size_t total = sizeParam(request);
        response.set_chunked_content_provider(
            "application/octet-stream",
            [total, sent = std::size_t(0)](std::size_t, httplib::DataSink& sink) mutable {
                // For n = 2500 the calls send 1000, 1000 and 500 bytes; the third brings sent up
                // to the total and ends the body. With n = 0 the first call ends it.
                std::string chunk(std::min<std::size_t>(1000, total - sent), 'y');
                sent += chunk.size();
                sink.write(chunk.data(), chunk.size());
                if (sent == total) sink.done();
                return true;
            });
    });
    server_.Get("/to-hello", [](const auto&, auto& response) { response.set_redirect("/hello"); });
    // To /hello on another port of this host.
    server_.Get("/to-port", [](const auto& request, auto& response) {
        response.set_redirect("http://127.0.0.1:" + request.get_param_value("p") + "/hello");
    });
    // Redirects to itself, so a client that follows it stops only by a limit of its own.
    server_.Get("/loop", [](const auto&, auto& response) { response.set_redirect("/loop"); });
    server_.Get("/to-file",
                [](const auto&, auto& response) { response.set_redirect("file:///etc/hostname"); });
    // Holds the request until the server shuts down.
    server_.Get("/stall", [this](const auto&, auto& response) {
        std::unique_lock lock(mutex_);
        ++stalled_;
        // The wait gives up the mutex, so more requests can be held and stalled() can read the
        // count meanwhile. A request that arrives after the release finds the flag set and does
        // not wait.
        release_.wait_for(lock, std::chrono::seconds(20), [this] { return releasing_; });
        --stalled_;
        response.set_content("late", "text/plain");
    });
}

int closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed port asks the system for any free one, and getsockname reads back which it gave.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);  // bound but never listening, then closed: connections are refused
    return ntohs(address.sin_port);
}

}  // namespace engine::testing
