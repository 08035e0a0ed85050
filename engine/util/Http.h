#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct HttpOptions {
    long connectTimeoutMs = 3000;
    long totalTimeoutMs = 5000;
    // Appended to the URL, percent-encoded, in this order.
    std::vector<std::pair<std::string, std::string>> query;
    // A larger answer is refused rather than held in memory.
    std::size_t maxBodyBytes = 4 * 1024 * 1024;
};

struct HttpResponse {
    bool ok = false; // a 2xx answer arrived in full
    long status = 0; // 0 when no answer arrived
    std::string body;
    std::string error; // why ok is false
};

// A blocking GET over http or https (redirects followed, other schemes refused). Call it from a
// worker thread when the frame must not wait.
HttpResponse HttpGet(const std::string& url, const HttpOptions& options = {});

// Percent-encodes everything but the unreserved characters of RFC 3986.
std::string UrlEncode(std::string_view text);

// The URL with the pairs added as its query (before any fragment).
std::string WithQuery(const std::string& url, const std::vector<std::pair<std::string, std::string>>& query);

} // namespace engine
