/*
 * Sends web requests to servers on the loopback address and checks what the caller is left with:
 * result, status, body, headers, progress and the file on disk. The fixture puts one payload into
 * the content server's tree; a test then injects a fault for a path, starts a request and runs the
 * engine until it is done. Time and stall limits follow the engine's clock, which the tests move
 * by hand, so they wait for bytes to come before they advance it. Some checks index or count what
 * the server recorded, so the order of requests within a test matters.
 */
#include "engine/web_request.h"

#include <thread>

#include <gmock/gmock.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include "base/file.h"
#include "engine/workers.h"
#include "support/content_server.h"
#include "support/test_engine.h"

namespace adit::engine {
namespace {

using test::Fault;
using testing::HasSubstr;

/// Shakes hands on one connection, with a certificate that it signed itself.
class SelfSignedServer {
public:
    // The context gets its certificate and key, and the listener its port, before the thread
    // starts, because ShakeHands uses both members at once and nothing else holds it back.
    SelfSignedServer() {
        const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
        const std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), X509_free);
        X509_set_version(certificate.get(), 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
        // Valid from an hour ago until an hour from now, so the dates give the client no reason to
        // refuse and the missing authority is what is left.
        X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
        X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 3600);
        X509_set_pubkey(certificate.get(), key.get());
        X509_NAME* name = X509_get_subject_name(certificate.get());
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        // The issuer is the subject itself and the signing key is the certificate's own, so no
        // chain leads from it to an authority.
        X509_set_issuer_name(certificate.get(), name);
        X509_sign(certificate.get(), key.get(), EVP_sha256());
        // The context takes references of its own to both, so the local owners may free theirs
        // when the constructor ends.
        SSL_CTX_use_certificate(m_Context.get(), certificate.get());
        SSL_CTX_use_PrivateKey(m_Context.get(), key.get());

        sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t size = sizeof address;
        bind(m_Listener, reinterpret_cast<sockaddr*>(&address), size);
        listen(m_Listener, 1);
        getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &size);
        m_Port = ntohs(address.sin_port);
        m_Thread = std::thread([this] { ShakeHands(); });
    }
    SelfSignedServer(const SelfSignedServer&) = delete;

    // The shutdown wakes an accept that no client has answered; without it the join could wait for
    // ever. The listener is closed after the join, so the thread cannot accept on a number that
    // already belongs to another file.
    ~SelfSignedServer() {
        shutdown(m_Listener, SHUT_RDWR);
        m_Thread.join();
        close(m_Listener);
    }

    std::string Url() const { return fmt::format("https://127.0.0.1:{}/file", m_Port); }

private:
    void ShakeHands() {
        const int connection = accept(m_Listener, nullptr, nullptr);
        if (connection < 0) return;
        const std::unique_ptr<SSL, decltype(&SSL_free)> session(SSL_new(m_Context.get()), SSL_free);
        SSL_set_fd(session.get(), connection);
        SSL_accept(session.get());
        close(connection);
    }

    const std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> m_Context{SSL_CTX_new(TLS_server_method()), SSL_CTX_free};
    const int m_Listener = socket(AF_INET, SOCK_STREAM, 0);
    int m_Port = 0;
    std::thread m_Thread;
};

struct WebRequests : testing::Test {
    WebRequests() { server.Tree().Write("file", content); }

    WebRequest Finished(WebRequest request) {
        engine.RunUntil([&] { return request.IsDone(); });
        return request;
    }

    // 300,000 letters and a tail of four bytes that starts with a NUL, 300,004 in all. The tail's
    // length is given because a bare literal would end at the NUL, as would a body handled as a C
    // string.
    const std::string content = std::string(300'000, 'c') + std::string("\0end", 4);
    test::ContentServer server;
    test::TestEngine engine{{.files = {{"StreamingAssets/a.txt", "packaged"}, {"settings.json", "secret"}}}};
    // Nothing here makes its parent folders, so a download that succeeds has made them. It is
    // built from engine's folder and so must be declared after engine.
    const std::filesystem::path target = engine.Folder() / "new/folder/file";
};

TEST_F(WebRequests, GetPostAndDownloadShareOneConnection) {
    server.Inject("/file", Fault::RedirectToSelf, 1);
    const WebRequest get = Finished(WebRequest::Get(server.Url("file")));
    EXPECT_TRUE(get.Succeeded());
    EXPECT_EQ(get.Status(), 200);
    EXPECT_TRUE(get.Body() == content);
    EXPECT_EQ(get.Headers().at("Content-Length"), "300004");
    EXPECT_FALSE(get.Headers().contains("Location"));

    const WebRequest post =
        Finished(WebRequest::Send({.url = server.Url("echo"), .body = content, .headers = {{"X-Name", "Ada"}}}));
    EXPECT_TRUE(post.Body() == content);

    const WebRequest download =
        Finished(WebRequest::Send({.url = server.Url("file"), .file = target, .maxBodySize = content.size()}));
    EXPECT_TRUE(download.Succeeded());
    EXPECT_EQ(download.Body(), "");
    EXPECT_TRUE(base::ReadFile(target) == content);

    const auto requests = server.Requests();
    // The redirected GET makes two requests, the POST one and the download one. Index 2 is thus
    // the POST, and equal client ports at 0 and 3 show that the connection lasted from the first
    // request to the last.
    ASSERT_EQ(requests.size(), 4);
    EXPECT_EQ(requests[2].headers.at("X-Name"), "Ada");
    EXPECT_EQ(requests[2].headers.at("Content-Type"), "application/octet-stream");
    EXPECT_EQ(requests[0].clientPort, requests[3].clientPort);
}

TEST_F(WebRequests, ABadAnswerFailsAndLeavesNoFile) {
    // The status is what the server sent even where the network is to blame: a cut or endless body
    // began with 200, and a redirect that leads nowhere allowed leaves its 302.
    const std::tuple<Fault, WebResult, int> cases[] = {
        {Fault::NotFound, WebResult::HttpError, 404},          {Fault::ServerError, WebResult::HttpError, 500},
        {Fault::Truncate, WebResult::NetworkError, 200},       {Fault::Endless, WebResult::NetworkError, 200},
        {Fault::RedirectToFile, WebResult::NetworkError, 302}, {Fault::RedirectToSelf, WebResult::NetworkError, 302},
    };
    for (const auto& [fault, result, status] : cases) {
        server.Heal();
        server.Inject("/file", fault);
        for (const std::filesystem::path& file : {target, std::filesystem::path()}) {
            SCOPED_TRACE(fmt::format("fault {} into '{}'", static_cast<int>(fault), file.string()));
            const WebRequest request =
                Finished(WebRequest::Send({.url = server.Url("file"), .file = file, .maxBodySize = content.size()}));
            EXPECT_EQ(request.Result(), result);
            EXPECT_EQ(request.Status(), status);
            EXPECT_NE(request.Error(), "");
            EXPECT_FALSE(exists(target));
        }
    }
}

TEST_F(WebRequests, OnlyThePackagedFormReadsLocalFilesAndOnlyStreamingAssets) {
    const std::filesystem::path folder = engine.App().StreamingAssetsPath();
    EXPECT_EQ(Finished(WebRequest::GetPackaged(folder / "a.txt")).Body(), "packaged");
    // An absolute right-hand side replaces the whole path, so the last one is asked for as it
    // stands. The first climbs to a file that the fixture really made, so it is refused for its
    // place and not for being absent.
    for (const char* path : {"../settings.json", "missing", "/etc/passwd"})
        EXPECT_EQ(Finished(WebRequest::GetPackaged(folder / path)).Result(), WebResult::FileError) << path;

    const std::string packaged = (folder / "a.txt").string();
    for (const std::string& url : {"file://" + packaged, packaged, std::string(), server.Url("file") + '\0' + "x",
                                   base::ReplaceAll(server.Url("file"), "http", "gopher")})
        EXPECT_EQ(Finished(WebRequest::Get(url)).Result(), WebResult::NetworkError) << url;
    EXPECT_EQ(server.Count(""), 0);

    // The packaged a.txt is a file, so no folder can be made below it. The server could answer,
    // and still the result is FileError.
    EXPECT_EQ(Finished(WebRequest::Send({.url = server.Url("file"), .file = folder / "a.txt/below"})).Result(),
              WebResult::FileError);
}

TEST_F(WebRequests, AServerThatNoAuthorityVouchesForIsRefused) {
    const SelfSignedServer server;
    const WebRequest request = Finished(WebRequest::Get(server.Url()));
    EXPECT_EQ(request.Result(), WebResult::NetworkError);
    EXPECT_THAT(request.Error(), HasSubstr("certificate"));
}

TEST_F(WebRequests, AStalledRequestShowsItsProgressAndEndsByTimeLimitOrByBeingDropped) {
    server.Inject("/file", Fault::Stall);
    const WebRequest limited = WebRequest::Get(server.Url("file"), 30);
    std::optional<WebRequest> endless = WebRequest::Send({.url = server.Url("file"), .file = target});
    // The clock moves to one second short of the limit before the progress is awaited, so a limit
    // that struck early would show. Half is exact in a float, which makes the comparison with ==
    // sound.
    engine.Clock().Advance(29);
    engine.RunUntil([&] { return limited.Progress() == 0.5f && endless->Progress() == 0.5f; });

    engine.Clock().Advance(1);
    engine.RunUntil([&] { return limited.IsDone(); });
    EXPECT_THAT(limited.Error(), HasSubstr("time limit"));
    EXPECT_FALSE(endless->IsDone());

    // The partial file exists as long as the request does. Dropping the request takes it away, but
    // perhaps not at once, so the test runs the engine until it is gone.
    EXPECT_TRUE(exists(target));
    endless.reset();
    engine.RunUntil([&] { return !exists(target); });
}

TEST_F(WebRequests, OnlyARequestThatReceivesNothingStalls) {
    server.Tree().Write("slow", std::string(2'000, 's'));
    server.Inject("/slow", Fault::Slow);
    server.Inject("/file", Fault::Stall);
    const WebRequest slow = WebRequest::Send({.url = server.Url("slow"), .stallLimit = 1});
    const WebRequest stalled = WebRequest::Send({.url = server.Url("file"), .stallLimit = 1});

    // Each piece comes within the limit, and the limit passes several times over the whole answer.
    double advanced = 0;
    while (!slow.IsDone()) {
        const uint64_t received = slow.ReceivedBytes();
        engine.RunUntil([&] { return slow.IsDone() || slow.ReceivedBytes() > received; });
        engine.Clock().Advance(0.9);
        advanced += 0.9;
    }
    EXPECT_TRUE(slow.Succeeded()) << slow.Error();
    // Three rounds make 2.7 s and four make 3.6 s, so at least four pieces came, over more than
    // three times the stall limit.
    EXPECT_GT(advanced, 3);

    engine.Clock().Advance(1);
    engine.RunUntil([&] { return stalled.IsDone(); });
    EXPECT_EQ(stalled.Result(), WebResult::NetworkError);
    EXPECT_THAT(stalled.Error(), HasSubstr("nothing came for 1 s"));
}

TEST_F(WebRequests, ARequestThatReceivesLessThanItsLeastRateStallsAsOneThatReceivesNothing) {
    server.Tree().Write("slow", std::string(3'000, 's'));
    server.Inject("/slow", Fault::Slow);
    // A piece of 500 bytes comes for every 0.9 s of the clock.
    for (const uint64_t rate : {100, 5000}) {
        // That is about 556 bytes a second, above the first rate and below the second, so the same
        // answer passes once and stalls once.
        SCOPED_TRACE(rate);
        const WebRequest slow = WebRequest::Send({.url = server.Url("slow"), .stallLimit = 1, .leastRate = rate});
        while (!slow.IsDone()) {
            const uint64_t received = slow.ReceivedBytes();
            engine.RunUntil([&] { return slow.IsDone() || slow.ReceivedBytes() > received; });
            engine.Clock().Advance(0.9);
        }
        EXPECT_EQ(slow.Error(), rate == 100 ? "" : "fewer than 5000 bytes a second came for 1 s");
    }
}

TEST_F(WebRequests, AResumedDownloadGoesOnWhereTheServerSendsThePartAndStartsAgainWhereItSendsTheWhole) {
    const size_t half = content.size() / 2;
    // Fault of the second request, result, status, bytes left on disk. A 206 is appended to the
    // half that is there; a 200 brings the whole and must replace it, or the file would grow to
    // 150,002 + 300,004 bytes.
    const std::tuple<std::optional<Fault>, WebResult, int, size_t> cases[] = {
        {std::nullopt, WebResult::Success, 206, content.size()},
        {Fault::IgnoreRange, WebResult::Success, 200, content.size()},
        {Fault::WrongRange, WebResult::NetworkError, 206, 0},
        {Fault::NotFound, WebResult::HttpError, 404, 0},
    };
    const WebRequestOptions options{
        .url = server.Url("file"), .file = target, .resume = true, .maxBodySize = content.size()};
    for (const auto& [fault, result, status, kept] : cases) {
        SCOPED_TRACE(fault ? static_cast<int>(*fault) : -1);
        server.Heal();
        // A file left by the last case would make the first request a resumed one.
        std::filesystem::remove(target);
        server.Inject("/file", Fault::Truncate, 1);
        const WebRequest cut = Finished(WebRequest::Send(options));
        EXPECT_EQ(cut.Result(), WebResult::NetworkError);
        EXPECT_EQ(std::filesystem::file_size(target), half);

        if (fault) server.Inject("/file", *fault, 1);
        const WebRequest resumed = Finished(WebRequest::Send(options));
        EXPECT_EQ(resumed.Result(), result) << resumed.Error();
        EXPECT_EQ(resumed.Status(), status);
        // Offsets count from 0, so with 150,002 bytes held the first missing one is 150002.
        EXPECT_EQ(server.Requests().back().headers.at("Range"), fmt::format("bytes={}-", half));
        EXPECT_EQ(exists(target) ? std::filesystem::file_size(target) : 0, kept);
        if (resumed.Succeeded()) {
            EXPECT_TRUE(base::ReadFile(target) == content);
        }
    }

    // Without the option the file is written afresh, and a cut leaves nothing.
    server.Inject("/file", Fault::Truncate, 1);
    EXPECT_EQ(Finished(WebRequest::Send({.url = server.Url("file"), .file = target})).Result(),
              WebResult::NetworkError);
    EXPECT_FALSE(exists(target));
}

TEST_F(WebRequests, AWorkerCanBlockOnARequestWithoutHoldingUpTheQuit) {
    const auto fetch = [url = server.Url("file")] {
        WebRequest request = WebRequest::Get(url);
        request.Wait();
        return request.Result();
    };
    // The test does not step the engine between the start and Take, so the request has to finish
    // while the worker waits for it.
    EXPECT_EQ(Workers::Instance().Run(fetch).Take(), WebResult::Success);

    server.Inject("/file", Fault::Stall);
    auto stalled = Workers::Instance().Run(fetch);
    // The first fetch was one request, so a count of two means that the stalled one has reached
    // the server. Quitting sooner could miss the wait that this is about.
    engine.RunUntil([&] { return server.Count("file") == 2; });
    engine.Quit();
    EXPECT_EQ(stalled.Take(), WebResult::NetworkError);
}

TEST_F(WebRequests, TheContentSiteServesNothingOutsideItsTree) {
    const std::string outside = (engine.App().DataPath() / "settings.json").string();
    // Here %2e is an escaped dot, so the second path climbs six folders once it is decoded and
    // then goes down to a file that does exist.
    for (const std::string& path : {outside, "%2e%2e/%2e%2e/%2e%2e/%2e%2e/%2e%2e/%2e%2e" + outside, std::string()})
        EXPECT_EQ(Finished(WebRequest::Get(server.Url(path))).Status(), 404) << path;
}

}  // namespace
}  // namespace adit::engine
