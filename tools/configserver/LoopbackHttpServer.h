/*
 * One worker thread does the serving: the constructor opens the listener and starts it, Serve
 * accepts connections one after another, and Answer reads a request, asks the handler for a Reply
 * and writes it out. The owner's thread and the worker share the atomic stopping flag and the
 * target list, which its mutex guards; the listener and port are set before the thread starts. The
 * waiting loops keep checking Running, so Stop or the deadline cuts them short.
 */
#pragma once

// A tiny HTTP server on 127.0.0.1 for tests: answers each request with a given status, body and
// delay, and records the request target (path and query). It serves at most maxRequests requests
// and stops by itself after lifetimeMs, or when destroyed.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::testing {

class LoopbackHttpServer {
  public:
    struct Reply {
        int status = 200;
        std::string body;
        int delayMs = 0;
        std::string contentType = "text/plain; charset=utf-8";
    };
    using Handler = std::function<Reply(const std::string& target)>;

    explicit LoopbackHttpServer(Reply reply, int maxRequests = 8, int lifetimeMs = 10000)
        : LoopbackHttpServer([reply](const std::string&) { return reply; }, maxRequests, lifetimeMs) {}

    // port 0 lets the system pick a free one.
    explicit LoopbackHttpServer(Handler handler, int maxRequests = 8, int lifetimeMs = 10000, std::uint16_t fixedPort = 0)
        : handler(std::move(handler)), maxRequests(maxRequests),
          deadline(Clock::now() + std::chrono::milliseconds(lifetimeMs)) {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        // Leaves port at 0 and no thread running, so Started answers false and Stop has nothing to
        // join or close.
        if (listener < 0) return;
        int yes = 1;
        ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(fixedPort);
        socklen_t length = sizeof address;
        // Reading the address back yields the real port when fixedPort is 0. Clients that connect
        // while another is being answered wait in the listen queue.
        if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener, 8) != 0 ||
            ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ::close(listener);
            // Keeps Stop from closing the same descriptor number a second time.
            listener = -1;
            return;
        }
        port = ntohs(address.sin_port);
        worker = std::thread([this] { Serve(); });
    }

    ~LoopbackHttpServer() { Stop(); }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    void Stop() {
        stopping = true;
        // The join comes before the close so that the worker never polls a closed descriptor. A
        // repeated call finds no joinable thread and listener at -1.
        if (worker.joinable()) worker.join();
        if (listener >= 0) ::close(listener);
        listener = -1;
    }

    // Tells whether the constructor succeeded, not whether requests are still answered: port keeps
    // its value after Stop and after the deadline.
    bool Started() const { return port != 0; }
    std::uint16_t Port() const { return port; }
    std::string Url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    std::vector<std::string> Targets() const {
        std::lock_guard lock(mutex);
        return targets;
    }

    // A loopback port with nothing listening on it (bound once, then released).
    static std::uint16_t ClosedPort() {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        std::uint16_t found = 0;
        if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            found = ntohs(address.sin_port);
        // The socket never listened, so connecting to the port is refused until some other socket
        // takes it.
        if (fd >= 0) ::close(fd);
        return found;
    }

  private:
    using Clock = std::chrono::steady_clock;

    bool Running() const { return !stopping && Clock::now() < deadline; }

    void Serve() {
        int served = 0;
        while (Running() && served < maxRequests) {
            pollfd waiting{listener, POLLIN, 0};
            // The short timeout brings the loop back to Running while no client connects.
            if (::poll(&waiting, 1, 20) <= 0) continue;
            int client = ::accept(listener, nullptr, nullptr);
            if (client < 0) continue;
            Answer(client);
            ::close(client);
            // A client that hangs up before its headers are complete uses up a request too; a
            // failed accept does not.
            ++served;
        }
    }

    void Answer(int client) {
        std::string request;
        char buffer[4096];
        const auto readUntil = Clock::now() + std::chrono::seconds(2);
        // Stops at the blank line that ends the headers, so a request body is not waited for. When
        // the time or size limit ends the loop, whatever arrived is still answered.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536 && Running() &&
               Clock::now() < readUntil) {
            pollfd readable{client, POLLIN, 0};
            if (::poll(&readable, 1, 20) <= 0) continue;
            ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) return;
            request.append(buffer, static_cast<std::size_t>(got));
        }
        // "GET /path?query HTTP/1.1"
        std::size_t first = request.find(' ');
        // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so the target is the 6 characters
        // from 4, "/a?b=1". With either space missing the target is empty, and the handler still
        // runs.
        std::size_t second = first == std::string::npos ? first : request.find(' ', first + 1);
        std::string target = second == std::string::npos ? "" : request.substr(first + 1, second - first - 1);
        {
            // Recorded before the delay, so Targets can show a request whose reply is still
            // pending. The lock is released before the handler runs.
            std::lock_guard lock(mutex);
            targets.push_back(target);
        }
        Reply reply = handler(target);
        const auto answerAt = Clock::now() + std::chrono::milliseconds(reply.delayMs);
        // Sleeps in small steps so that Stop need not wait out a long delay; the reply is then
        // sent early rather than dropped.
        while (Running() && Clock::now() < answerAt)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::string response = "HTTP/1.1 " + std::to_string(reply.status) +
                               (reply.status < 400 ? " OK" : " Error") +
                               "\r\nContent-Type: " + reply.contentType +
                               "\r\nContent-Length: " + std::to_string(reply.body.size()) +
                               "\r\nConnection: close\r\n\r\n" + reply.body;
        std::size_t sent = 0;
        // One send may take only part of the response, so the rest is offered again from the new
        // offset.
        while (sent < response.size()) {
            // MSG_NOSIGNAL: a client that gave up must not kill the test with SIGPIPE.
            ssize_t wrote = ::send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
            if (wrote <= 0) return;
            sent += static_cast<std::size_t>(wrote);
        }
        ::shutdown(client, SHUT_WR);
    }

    Handler handler;
    int maxRequests;
    Clock::time_point deadline;
    std::atomic<bool> stopping{false};
    int listener = -1;
    std::uint16_t port = 0;
    std::thread worker;
    mutable std::mutex mutex;
    std::vector<std::string> targets;
};

} // namespace engine::testing
