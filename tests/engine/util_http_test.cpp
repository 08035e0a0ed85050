/*
 * Runs HttpGet against a small server on the loopback interface, so requests cross a real socket
 * without needing a network. Each test gives the server one canned reply, then checks both the
 * returned response and, where it matters, what the server received. An answer with an error
 * status keeps its status and body, while a request that got no complete answer has status 0 and a
 * filled error text. The last test checks the query building by itself, without a server.
 */
#include "engine/util/Http.h"
#include "engine/util/Log.h"

#include <gtest/gtest.h>

#include "tools/configserver/LoopbackHttpServer.h"

namespace {

using engine::HttpGet;
using engine::HttpOptions;
using engine::testing::LoopbackHttpServer;

TEST(HttpGetTest, OkAnswerCarriesBodyAndTheQueryArrivesEncoded) {
    LoopbackHttpServer server(LoopbackHttpServer::Reply{200, "{\"ads\":true} 广告"});
    ASSERT_TRUE(server.Started());
    HttpOptions options;
    // The URL already has a query, so these pairs are joined with '&'. Reserved characters inside
    // a value are escaped so that they cannot split it, a space becomes %20 rather than '+', and
    // Chinese text is escaped byte by byte as UTF-8.
    options.query = {{"code", "a b&c=d"}, {"lang", "中文"}, {"v", "1.0~x"}};
    auto response = HttpGet(server.Url("/config?fixed=1"), options);
    EXPECT_TRUE(response.ok) << response.error;
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "{\"ads\":true} 广告");
    EXPECT_TRUE(response.error.empty());
    // Comparing the whole list also shows that exactly one request was sent.
    EXPECT_EQ(server.Targets(), (std::vector<std::string>{
                                    "/config?fixed=1&code=a%20b%26c%3Dd&lang=%E4%B8%AD%E6%96%87&v=1.0~x"}));
}

TEST(HttpGetTest, ErrorStatusIsNotOkButKeepsStatusAndBody) {
    LoopbackHttpServer server(LoopbackHttpServer::Reply{500, "broken"});
    ASSERT_TRUE(server.Started());
    engine::LogCapture capture;
    auto response = HttpGet(server.Url("/config"));
    EXPECT_FALSE(response.ok);
    EXPECT_EQ(response.status, 500);
    EXPECT_EQ(response.body, "broken");
    EXPECT_NE(response.error.find("500"), std::string::npos);
    EXPECT_TRUE(capture.ContainsFragment(engine::LogLevel::Warn, "answered 500"));
}

TEST(HttpGetTest, SlowAnswerPastTheTotalTimeOutFails) {
    // The reply is held back for 3000 ms, ten times the limit set below, so a slow machine does
    // not blur the result.
    LoopbackHttpServer server(LoopbackHttpServer::Reply{200, "too late", 3000});
    ASSERT_TRUE(server.Started());
    HttpOptions options;
    options.totalTimeoutMs = 300;
    auto response = HttpGet(server.Url("/slow"), options);
    EXPECT_FALSE(response.ok);
    EXPECT_EQ(response.status, 0);
    EXPECT_TRUE(response.body.empty());
    EXPECT_NE(response.error.find("timed out"), std::string::npos) << response.error;
}

TEST(HttpGetTest, RefusedConnectionFailsWithoutStatus) {
    // A port with no listener makes the connection fail at once instead of by timeout; 0 would
    // mean that none was found.
    std::uint16_t port = LoopbackHttpServer::ClosedPort();
    ASSERT_NE(port, 0);
    auto response = HttpGet("http://127.0.0.1:" + std::to_string(port) + "/config");
    EXPECT_FALSE(response.ok);
    EXPECT_EQ(response.status, 0);
    EXPECT_FALSE(response.error.empty());
}

TEST(HttpGetTest, OversizedAnswerAndForeignSchemesAreRefused) {
    LoopbackHttpServer server(LoopbackHttpServer::Reply{200, std::string(5000, 'x')});
    ASSERT_TRUE(server.Started());
    HttpOptions options;
    options.maxBodyBytes = 1000;
    auto big = HttpGet(server.Url("/big"), options);
    EXPECT_FALSE(big.ok);
    // A body over the limit is dropped whole, not cut to its first 1000 bytes.
    EXPECT_TRUE(big.body.empty());
    EXPECT_NE(big.error.find("larger than 1000"), std::string::npos) << big.error;

    // No server is involved: a scheme other than HTTP must fail, not hand back a local file as the
    // body.
    auto file = HttpGet("file:///etc/hostname");
    EXPECT_FALSE(file.ok);
    EXPECT_TRUE(file.body.empty());
}

TEST(HttpQueryTest, EncodesAndAppendsBeforeTheFragment) {
    struct Case {
        std::string url;
        std::vector<std::pair<std::string, std::string>> query;
        std::string expected;
    };
    // The cases cover an empty query, which leaves the URL as it is, a URL that already ends in
    // '?', and one with both a query and a fragment, where the new pair must go before the '#'.
    const std::vector<Case> cases = {
        {"http://h/p", {}, "http://h/p"},
        {"http://h/p", {{"a", "1"}}, "http://h/p?a=1"},
        {"http://h/p?", {{"a", "1"}, {"b", ""}}, "http://h/p?a=1&b="},
        {"http://h/p?x=y#top", {{"k/e y", "+%"}}, "http://h/p?x=y&k%2Fe%20y=%2B%25#top"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::WithQuery(c.url, c.query), c.expected) << c.url;
    EXPECT_EQ(engine::UrlEncode("AZaz09-._~ !\"\x7f\xff"), "AZaz09-._~%20%21%22%7F%FF");
}

} // namespace
