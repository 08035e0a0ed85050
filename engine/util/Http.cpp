/*
 * Makes blocking HTTP GET requests through libcurl and builds their URLs. HttpGet starts curl on
 * first use, gives each request its own handle, and collects the body through WriteBody up to the
 * caller's limit. Failures are described in the response's error text: a failed transfer loses its
 * body, while an HTTP error status keeps it.
 */
#include "engine/util/Http.h"

#include <memory>

#include <curl/curl.h>

#include "engine/util/Log.h"

namespace engine {

namespace {

// curl_global_init is not thread-safe, so it runs once, from the first call, under the static guard.
class CurlGlobal {
  public:
    CurlGlobal() : code(curl_global_init(CURL_GLOBAL_DEFAULT)) {}
    ~CurlGlobal() {
        // Cleanup may only balance an initialisation that succeeded.
        if (code == CURLE_OK) curl_global_cleanup();
    }
    CURLcode code;
};

CURLcode EnsureCurl() {
    // The result is remembered, so a failed start is not tried again and later calls get the same
    // code.
    static CurlGlobal global;
    return global.code;
}

// body points into the caller's response, which must outlive the transfer. tooLarge lets HttpGet
// tell an oversized answer from other write errors.
struct BodySink {
    std::string* body;
    std::size_t limit;
    bool tooLarge = false;
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    std::size_t bytes = size * count;
    // Checked before appending, so the body never passes the limit: with a limit of 100 and 80
    // held, 20 more bytes fit and 21 stop the transfer.
    if (sink->body->size() + bytes > sink->limit) {
        sink->tooLarge = true;
        return 0; // makes curl stop with a write error
    }
    sink->body->append(data, bytes);
    return bytes;
}

struct EasyDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

} // namespace

std::string UrlEncode(std::string_view text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char c : text) {
        // Unsigned, because a negative char would give a wrong index into Hex. A space becomes
        // "%20", and the two UTF-8 bytes C3 A9 become "%C3%A9".
        auto byte = static_cast<unsigned char>(c);
        bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                          (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                          byte == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            out += Hex[byte >> 4];
            out += Hex[byte & 15];
        }
    }
    return out;
}

std::string WithQuery(const std::string& url, const std::vector<std::pair<std::string, std::string>>& query) {
    if (query.empty()) return url;
    // The query has to go before any fragment: "/a?x=1#top" with y=2 becomes "/a?x=1&y=2#top".
    std::size_t hash = url.find('#');
    std::string base = url.substr(0, hash);
    std::string fragment = hash == std::string::npos ? std::string() : url.substr(hash);
    char separator = base.find('?') == std::string::npos ? '?' : '&';
    // A URL that already ends in '?' or '&' needs no separator before the first pair; zero stands
    // for none.
    if (!base.empty() && (base.back() == '?' || base.back() == '&')) separator = '\0';
    for (const auto& [key, value] : query) {
        if (separator) base += separator;
        base += UrlEncode(key);
        base += '=';
        base += UrlEncode(value);
        separator = '&';
    }
    return base + fragment;
}

HttpResponse HttpGet(const std::string& url, const HttpOptions& options) {
    HttpResponse response;
    if (CURLcode code = EnsureCurl(); code != CURLE_OK) {
        response.error = std::string("curl could not start: ") + curl_easy_strerror(code);
        Log::Error("HTTP GET {} failed: {}", url, response.error);
        return response;
    }
    std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
    if (!curl) {
        response.error = "curl could not create a handle";
        Log::Error("HTTP GET {} failed: {}", url, response.error);
        return response;
    }
    const std::string target = WithQuery(url, options.query);
    char errorBuffer[CURL_ERROR_SIZE] = {};
    BodySink sink{&response.body, options.maxBodyBytes};
    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, target.c_str());
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);
    // No signals: time-outs must work from worker threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are held to the same two schemes, so an answer cannot lead the request to a file:
    // address.
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(handle, CURLOPT_USERAGENT, "Blockwalker/" BW_VERSION);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink);

    CURLcode code = curl_easy_perform(handle);
    // Read before the result is checked, so a transfer that broke off after the headers still
    // reports its status.
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &response.status);
    if (code != CURLE_OK) {
        // curl itself reports only a general write error for an oversized body, so the flag is
        // looked at first.
        if (sink.tooLarge)
            response.error = "the answer is larger than " + std::to_string(options.maxBodyBytes) + " bytes";
        else
            response.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
        // A partly received body is dropped so that it cannot be taken for a whole one.
        response.body.clear();
        Log::Warn("HTTP GET {} failed: {}", target, response.error);
        return response;
    }
    // curl counts a 404 as a completed transfer here, so the status has to be judged separately.
    response.ok = response.status >= 200 && response.status < 300;
    if (!response.ok) {
        response.error = "HTTP status " + std::to_string(response.status);
        Log::Warn("HTTP GET {} answered {}", target, response.status);
    }
    return response;
}

} // namespace engine
