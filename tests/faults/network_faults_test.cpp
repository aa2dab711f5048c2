#include <functional>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/file.h>
#include <unistd.h>

#include "base/file.h"
#include "base/text.h"
#include "support/process.h"
#include "support/raw_server.h"
#include "support/update_rig.h"

// These run the real program against servers that break the rules of HTTP, and on a data folder that it cannot write.
namespace adit::test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;

constexpr const char* kQuitOnEntering = R"lua(
local enter = Game.OnEntered
function Game.OnEntered() enter() Engine.Application.Quit() end
)lua";

/// A web server whose every answer the test writes byte by byte, for what a library would not let it send. Each
/// connection is served in turn until the client closes it or an answer ends with a close.
class HandWrittenServer {
public:
    struct Answer {
        std::string bytes;
        bool close = false;

        /// Sent a moment after the bytes, so that the client has read them.
        std::string later;
    };

    /// From the request's path, without its query.
    using Site = std::function<Answer(const std::string& path)>;

    struct Request {
        std::string path;
        int connection;
    };

    explicit HandWrittenServer(Site site) : m_Site(std::move(site)), m_Accepting([this] { Accept(); }) {}

    ~HandWrittenServer() {
        m_Listener.Refuse();
        m_Accepting.join();
        for (std::thread& connection : m_Connections) connection.join();
    }

    std::string Url(std::string_view path = {}) const {
        return fmt::format("http://127.0.0.1:{}/{}", m_Listener.Port(), path);
    }

    std::vector<Request> Requests() const {
        const std::lock_guard lock(m_Lock);
        return m_Requests;
    }

    int Count(std::string_view ending) const {
        int count = 0;
        for (const Request& request : Requests()) count += request.path.ends_with(ending);
        return count;
    }

private:
    void Accept() {
        for (int connection = 0;; ++connection) {
            RawPeer peer;
            try {
                peer = m_Listener.Accept();
            } catch (const std::exception&) {
                return;
            }
            m_Connections.emplace_back(
                [this, connection, peer = std::move(peer)]() mutable { Serve(peer, connection); });
        }
    }

    void Serve(RawPeer& peer, int connection) {
        try {
            for (;;) {
                const base::Bytes head = peer.ReadThrough("\r\n\r\n");
                const std::vector<std::string> words = base::Split(head.substr(0, head.find("\r\n")), ' ');
                const std::string path = words.size() > 1 ? words[1].substr(0, words[1].find('?')) : "";
                {
                    const std::lock_guard lock(m_Lock);
                    m_Requests.push_back({path, connection});
                }
                const Answer answer = m_Site(path);
                peer.Write(answer.bytes);
                if (!answer.later.empty()) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    peer.Write(answer.later);
                }
                if (answer.close) return;
            }
        } catch (const std::exception&) {
            // The client has gone.
        }
    }

    const Site m_Site;
    RawServer m_Listener;
    mutable std::mutex m_Lock;
    std::vector<Request> m_Requests;
    std::vector<std::thread> m_Connections;
    std::thread m_Accepting;
};

std::string Head(std::string_view body, std::string_view type = "text/plain") {
    return fmt::format("HTTP/1.1 200 OK\r\nContent-Type: {}\r\nContent-Length: {}\r\n\r\n", type, body.size());
}

std::string Response(std::string_view body, std::string_view type = "text/plain") {
    return Head(body, type) + std::string(body);
}

struct NetworkFaults : testing::Test {
    /// One launch to its end, with the settings given. Gives the log.
    std::string Launch(const std::vector<std::string>& settings = {}, int status = 0) {
        std::vector<std::string> command = rig.Command();
        for (const std::string& setting : settings) command.insert(command.end(), {"--set", setting});
        Process adit(command);
        EXPECT_EQ(adit.Wait(), status) << adit.Output();
        return adit.Output();
    }

    UpdateRig rig{kUnattended + kQuitOnEntering};
};

TEST_F(NetworkFaults, ARefusedRangeStartsTheFileAgainAndAKeptPartCannotPassTheLimit) {
    const fs::path kept = rig.Data() / "tmp/cache/bundles/filler/0";
    const auto rangesAsked = [&] {
        std::vector<std::string> ranges;
        for (const ContentServer::Request& request : rig.server.Requests())
            if (request.target.ends_with("/filler/0"))
                ranges.push_back(request.headers.contains("Range") ? request.headers.at("Range") : "");
        return ranges;
    };

    // Every range is answered with the whole file, called the part asked for: the kept half goes, and the file comes
    // whole from a server that lies about its parts.
    rig.Publish({.version = "1.0.1", .fillers = 1, .fillerSize = 300'000});
    rig.server.Inject("/filler/0", Fault::Truncate, 1);
    rig.server.Inject("/filler/0", Fault::WrongRange);
    EXPECT_THAT(Launch(), HasSubstr("gave up"));
    EXPECT_EQ(file_size(kept), 150'000);
    EXPECT_THAT(Launch(), testing::ContainsRegex("cannot download bundles/filler/0 [^\n]*another part(.|\n)*gave up"));
    EXPECT_FALSE(exists(kept));
    EXPECT_THAT(Launch(), HasSubstr("entered 1.0.1"));
    EXPECT_EQ(rig.PersistedVersion(), "1.0.1");
    EXPECT_THAT(rangesAsked(), testing::ElementsAre("", "bytes=150000-", ""));

    // The kept part is already longer than the bundle's record allows: continuing it fails, and writes nothing more.
    const std::string path = "bundles/filler/0";
    assets::AssetCacheManifest next = rig.Publish({.version = "1.0.2", .fillers = 1, .fillerSize = 300'000});
    for (assets::BundleManifest& bundle : next.BundleManifests)
        if (bundle.Name == path) bundle.Length = 149'999;
    rig.PublishManifest("1.0.2", next.ToJson());
    rig.server.Heal();
    const std::string served = base::ReadFile(rig.Served(path));
    base::WriteFileAtomically(kept, served.substr(0, 150'000));
    const size_t asked = rangesAsked().size();
    const std::string log = Launch();
    EXPECT_THAT(log, testing::ContainsRegex("cannot download bundles/filler/0 [^\n]*longer than 149999 bytes"));
    EXPECT_THAT(log, Not(HasSubstr("once continued")));
    EXPECT_EQ(rangesAsked().size(), asked + 1);
    EXPECT_FALSE(exists(kept));
    EXPECT_EQ(rig.PersistedVersion(), "1.0.1");
}

TEST_F(NetworkFaults, APageInPlaceOfTheServerSelectionIsAFailureAndTheFourthAsks) {
    const std::pair<const char*, HandWrittenServer::Answer> pages[] = {
        {"a network's sign-in page",
         {Response("<html><body><form>Sign in to the hotel's network</form></body></html>", "text/html")}},
        {"a host alone", {Response("127.0.0.1:7000")}},
        {"headers cut short", {"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Len", true}},
    };
    for (const auto& [name, page] : pages) {
        SCOPED_TRACE(name);
        fs::remove_all(rig.Data());
        const HandWrittenServer selection([answer = page](const std::string&) { return answer; });
        const std::string log = Launch({"selectServerUrl=" + selection.Url("gameArea?version=")});
        // Four tries a second apart, then the question, whose "no" goes on without a game host.
        EXPECT_THAT(log, testing::ContainsRegex("asked ConnectSelectServerError: 连接选择服失败(.|\n)*entered 1.0.0"));
        EXPECT_EQ(selection.Count("/gameArea"), 4);
    }
}

TEST_F(NetworkFaults, AConnectionThatSentMoreThanItsAnswerIsNotUsedAgain) {
    const std::string answer = fmt::format("127.0.0.1:7000#{}analytics", rig.server.Url());
    const std::string excess(1000, 'x');
    // What follows the answer comes with its end, or once the next request has gone out.
    const HandWrittenServer::Answer selections[] = {
        {.bytes = Head(answer), .later = answer + excess},
        {.bytes = Response(answer), .later = excess},
    };
    for (const HandWrittenServer::Answer& selection : selections) {
        SCOPED_TRACE(selection.later.size());
        const HandWrittenServer server([&](const std::string& path) -> HandWrittenServer::Answer {
            if (path == "/gameArea") return selection;
            if (path.ends_with("/version")) return {Response("1.0.0")};
            return {"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"};
        });
        const std::string log =
            Launch({"selectServerUrl=" + server.Url("gameArea?version="), "updateUrl=" + server.Url()});
        EXPECT_THAT(log, Not(HasSubstr("asked RequestLatestVersion")));
        EXPECT_THAT(log, HasSubstr("entered 1.0.0"));
        const std::vector<HandWrittenServer::Request> requests = server.Requests();
        ASSERT_GE(requests.size(), 2);
        EXPECT_EQ(requests.back().path, "/1.21.0/Android/version");
        EXPECT_NE(requests.front().connection, requests.back().connection);
    }
}

/// Holds a lock as the program takes it, on the file or on the folder.
struct HeldLock {
    explicit HeldLock(const fs::path& path) : descriptor(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        EXPECT_EQ(flock(descriptor, LOCK_EX | LOCK_NB), 0) << path;
    }
    ~HeldLock() { close(descriptor); }
    int descriptor;
};

TEST_F(NetworkFaults, AReadOnlyDataFolderIsLockedAndItsUpdateIsAQuestionWhoseNoPlaysTheInstalledGame) {
    // Root writes where permissions forbid it, so the folder is mounted read only, in a mount namespace of the
    // program's own.
    const std::vector<std::string> readOnly = {
        "unshare", "--mount", "sh", "-c", R"(mount --bind -o ro "$0" "$0" && exec "$@")", rig.Data().string()};
    create_directories(rig.Data());
    {
        Process probe({"unshare", "--mount", "sh", "-c", R"(mount --bind -o ro "$0" "$0" && ! touch "$0/probe")",
                       rig.Data().string()});
        if (probe.Wait() != 0) GTEST_SKIP() << "a read-only mount cannot be made here: " << probe.Output();
    }
    const auto launchReadOnly = [&](int status) {
        std::vector<std::string> command = readOnly;
        for (const std::string& word : rig.Command()) command.push_back(word);
        Process adit(command);
        EXPECT_EQ(adit.Wait(), status) << adit.Output();
        return adit.Output();
    };

    // A folder that was never written has no lock file, and one that was has one.
    rig.Publish({"1.0.1"});
    for (const std::string installed : {"1.0.0", "1.0.1"}) {
        SCOPED_TRACE(installed);
        if (installed != "1.0.0") {
            EXPECT_THAT(Launch(), HasSubstr("entered " + installed));
            rig.Publish({"1.0.2"});
        }
        {
            const HeldLock held(installed == "1.0.0" ? rig.Data() : rig.Data() / "lock");
            EXPECT_THAT(launchReadOnly(1), HasSubstr("the data folder is in use by another process"));
        }
        const std::string log = launchReadOnly(0);
        EXPECT_THAT(log,
                    testing::ContainsRegex("asked RequestHotfixManifest: [^\n]*Read-only file system[^\n]*\n(.|\n)*"
                                           "entered " +
                                           installed));
        EXPECT_THAT(log, Not(HasSubstr("gave up")));
        EXPECT_EQ(rig.PersistedVersion(), installed == "1.0.0" ? "" : installed);
    }
}

}  // namespace
}  // namespace adit::test
