#pragma once
// A local stand-in for the remote advertising-configuration endpoint, on the loopback address only.
// It answers GET /common/config/info with {"code": 0, "data": RECORD}, or misbehaves on purpose:
// slowly, with a bad status, with a body that is not JSON, or with a "data" field of the wrong shape.
#include <string>

#include <nlohmann/json.hpp>

#include "tools/configserver/LoopbackHttpServer.h"

namespace configserver {

enum class Mode { Ok, Slow, BadStatus, NotJson, WrongShape };

inline const char* ModeName(Mode m) {
    switch (m) {
        case Mode::Ok: return "ok";
        case Mode::Slow: return "slow";
        case Mode::BadStatus: return "status";
        case Mode::NotJson: return "notjson";
        case Mode::WrongShape: return "wrongshape";
    }
    return "ok";
}

struct Options {
    nlohmann::json record = nlohmann::json::object();
    Mode mode = Mode::Ok;
    int delayMs = 8000;  // Slow
    int status = 503;    // BadStatus
    int maxRequests = 16;
    int lifetimeMs = 60000;
    std::uint16_t port = 0;
};

inline engine::testing::LoopbackHttpServer::Reply Answer(const Options& o, const std::string& target) {
    engine::testing::LoopbackHttpServer::Reply r;
    r.contentType = "application/json; charset=utf-8";
    if (target.rfind("/common/config/info", 0) != 0) {
        r.status = 404;
        r.body = R"({"code": 404})";
        return r;
    }
    switch (o.mode) {
        case Mode::Ok: r.body = nlohmann::json{{"code", 0}, {"data", o.record}}.dump(); break;
        case Mode::Slow:
            r.delayMs = o.delayMs;
            r.body = nlohmann::json{{"code", 0}, {"data", o.record}}.dump();
            break;
        case Mode::BadStatus:
            r.status = o.status;
            r.body = R"({"code": 1, "msg": "unavailable"})";
            break;
        case Mode::NotJson: r.body = "<html>maintenance</html>"; break;
        case Mode::WrongShape: r.body = nlohmann::json{{"code", 0}, {"data", nlohmann::json::array({1, 2, 3})}}.dump(); break;
    }
    return r;
}

class ConfigServer {
public:
    explicit ConfigServer(Options o)
        : options_(std::move(o)),
          server_([this](const std::string& target) { return Answer(options_, target); }, options_.maxRequests,
                  options_.lifetimeMs, options_.port) {}
    bool Started() const { return server_.Started(); }
    std::string Host() const { return "http://127.0.0.1:" + std::to_string(server_.Port()); }
    std::vector<std::string> Targets() const { return server_.Targets(); }
    void Stop() { server_.Stop(); }

private:
    Options options_;
    engine::testing::LoopbackHttpServer server_;
};

}  // namespace configserver
