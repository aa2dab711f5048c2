/*
 * Plays one connection after another between a session and a peer that the test controls, ends
 * them in six different ways, and compares the news that the session delivered with what the peer
 * sent. A second test quits the engine after a varying number of ticks of a connect. Both count
 * open files and threads through /proc before and after, so that whatever a connection leaves
 * behind shows as a difference.
 */
#include <random>
#include <thread>

#include <gmock/gmock.h>

#include "net/frame.h"
#include "support/process.h"
#include "support/session_rig.h"

namespace adit::net {
namespace {

using test::SessionRig;
using testing::AnyOf;
using testing::Each;
using testing::HasSubstr;

// For the list of open files the iterator's own descriptor is counted too, but in both of the
// counts that are compared, so it cancels out.
size_t CountIn(const char* folder) {
    const std::filesystem::directory_iterator entries(folder);
    return std::distance(begin(entries), end(entries));
}

size_t OpenFiles() {
    return CountIn("/proc/self/fd");
}

/// A joined thread stays listed for a moment, so this waits for the count to fall.
bool ThreadsFallTo(size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (CountIn("/proc/self/task") > count && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    return CountIn("/proc/self/task") <= count;
}

/// A sanitizer starts a thread of its own with the process's second.
size_t ThreadsAtRest() {
    std::thread([] {}).join();
    return CountIn("/proc/self/task");
}

// The rounds go through the endings in turn: round 7 gives 7 % 6 = 1, Reset. Count has to stay
// last, as it is the number of endings.
enum class Ending { Close, Reset, CloseInMidFrame, OversizedHeader, Garbage, ClientMovesOn, Count };

class BadServer : public SessionRig {
public:
    void PlayOneConnection(int round) {
        EnterGame(round);

        std::vector<std::string> sent;
        base::Bytes stream;
        for (size_t count = Below(20); sent.size() < count;) {
            // About one body in eight may have up to 19,999 bytes; the others have at most 39 and
            // can be empty.
            const std::string body = RandomBytes(Below(8) == 0 ? Below(20'000) : Below(40));
            stream += peer.Frame(kNews, body);
            sent.push_back("60000:" + body);
        }
        Dribble(stream);

        const std::string request = RandomBytes(Below(100));
        ASSERT_TRUE(session.SendFromLua(200, request));
        ASSERT_EQ(peer.Receive(), test::RawPeer::Message(200, request));

        End(static_cast<Ending>(round % static_cast<int>(Ending::Count)));
        TickUntil([&] { return session.Status() == ESessionStatus::ESS_None && !session.IsConnected(); });
        std::vector<std::string> delivered = Take();
        std::erase_if(delivered, [](const std::string& note) { return !note.starts_with("60000:"); });
        ASSERT_TRUE(delivered == sent) << "round " << round;

        Tick();
        // An empty list passes too, as endings such as a plain close need not leave an error.
        EXPECT_THAT(engine.TakeErrors(), Each(AnyOf(HasSubstr("reset"), HasSubstr("A frame announces"))));
    }

private:
    size_t Below(size_t limit) { return m_Random() % limit; }

    std::string RandomBytes(size_t count) {
        std::string bytes(count, '\0');
        for (char& byte : bytes) byte = static_cast<char>(m_Random());
        return bytes;
    }

    void Dribble(base::BytesView stream) {
        // A stream below 1,000 bytes goes a byte at a time, as 1 + Below(1) is 1, so frames are
        // split at every place, headers included. A longer one goes in pieces of 1 to 3,000 bytes,
        // which keeps the number of ticks down.
        const size_t largestPiece = stream.size() < 1000 ? 1 : 3000;
        while (!stream.empty()) {
            const base::BytesView piece = stream.substr(0, 1 + Below(largestPiece));
            peer.Write(piece);
            stream.remove_prefix(piece.size());
            Tick();
        }
    }

    void End(Ending ending) {
        switch (ending) {
            // A reset can throw away bytes that are still on their way, so the news must have
            // arrived first or the comparison would miss it.
            case Ending::Reset: Settle(); return peer.Reset();
            case Ending::CloseInMidFrame: peer.Write(peer.Frame(kNews, "never whole").substr(0, 1 + Below(16))); break;
            case Ending::OversizedHeader: peer.Write("\x60\xEA\xFF\xFF\xFF\x7F"); return void(peer.AwaitEnd());
            case Ending::Garbage: peer.Write(RandomBytes(1 + Below(2000))); break;
            case Ending::ClientMovesOn:
                Settle();
                // The client dials anew while the old connection still stands; the peer closes
                // that one afterwards.
                Dial("another key");
                TickUntil([&] { return session.Status() == ESessionStatus::ESS_Loading; });
                break;
            default: break;
        }
        peer.Close();
    }

    // A fixed seed, so each run draws the same sizes and bytes.
    std::mt19937 m_Random{7};
};

TEST(GameServerFaults, NothingIsLostRepeatedReorderedOrLeftOverAcrossReconnects) {
    const int rounds = test::IsLongRun() ? 1000 : 30;
    const size_t threads = ThreadsAtRest();
    const size_t files = OpenFiles();
    {
        BadServer rig;
        // Round 0 opens what the rig keeps for good, so the count taken after it is the one that
        // later rounds must come back to.
        rig.PlayOneConnection(0);
        const size_t filesBetweenConnections = OpenFiles();
        for (int round = 1; round <= rounds; ++round) ASSERT_NO_FATAL_FAILURE(rig.PlayOneConnection(round));

        rig.peer.Close();
        EXPECT_EQ(OpenFiles(), filesBetweenConnections);
        // What the rig keeps between connections, the watchdog of its scripts' VM among them.
        EXPECT_TRUE(ThreadsFallTo(threads + 2));
    }
    EXPECT_EQ(OpenFiles(), files);
    EXPECT_TRUE(ThreadsFallTo(threads));
}

TEST(GameServerFaults, QuittingAtAnyMomentOfAConnectIsPromptAndClean) {
    const size_t threads = ThreadsAtRest();
    const size_t files = OpenFiles();
    for (const bool answered : {false, true}) {
        // From 0 to 19 ticks, so the quit falls at different stages of the connect, with a server
        // that answers and with one that stalls.
        for (int ticks = 0; ticks < 20; ++ticks) {
            SessionRig rig;
            if (!answered) rig.server.Stall();
            rig.session.Connect("127.0.0.1", rig.server.Port(), "ada", "", "", "", 0);
            for (int tick = 0; tick < ticks; ++tick) rig.Tick();

            // A peer that does not read leaves a write running.
            if (rig.session.IsConnected())
                while (rig.session.SendPacket(200, base::Bytes(kMaxBodySize, 'x'))) {
                }

            const auto start = std::chrono::steady_clock::now();
            rig.engine.Quit();
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        }
    }
    EXPECT_EQ(OpenFiles(), files);
    EXPECT_TRUE(ThreadsFallTo(threads));
}

}  // namespace
}  // namespace adit::net
