/*
 * Tests the layer below the session: the RC4 cipher, the rule for keys, and the TCP client that
 * cuts a byte stream into frames. The Transport fixture records the client's three events as text,
 * so a test can compare what happened and in which order. Its helpers connect to a raw server
 * whose peer writes chosen bytes.
 */
#include <gmock/gmock.h>

#include "net/net_tcp_client.h"
#include "support/raw_server.h"
#include "support/test_engine.h"

namespace adit::net {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::HasSubstr;

TEST(Cipher, GivesThePublishedStreamAcrossCalls) {
    RC4 stream;
    stream.set_key("Secret");
    std::string text = "Attack at dawn";
    // The text is enciphered in pieces of 5 and 9 bytes, so the result is right only if the stream
    // goes on between calls.
    stream.process(std::span(text).first(5));
    stream.process(std::span(text).subspan(5));
    EXPECT_EQ(base::ToHex(text), "45a01f645fc35b383552544b9bf5");
}

TEST(Cipher, OnlyAKeyOf32BytesKeysBothDirectionsAfresh) {
    // The stream of the key 01 02 ... 10 begins 9a c7 cc 9a 60 9d.
    const base::Bytes known = base::FromBase64("AQIDBAUGBwgJCgsMDQ4PEA==");
    const base::Bytes other(16, 'x');
    Crypto crypto;
    // Enciphering zeros gives the key stream itself, two bytes a call; without a key the zeros
    // come back unchanged.
    const auto next = [&](auto direction) {
        base::Bytes zeros(2, '\0');
        (crypto.*direction)(zeros);
        return base::ToHex(zeros);
    };

    crypto.set_key(base::Bytes(31, 'k'));
    EXPECT_EQ(next(&Crypto::decrypt), "0000");
    // The first 16 bytes key decrypt and the last 16 encrypt. Swapping the halves below puts the
    // known key on the other direction.
    crypto.set_key(known + other);
    EXPECT_EQ(next(&Crypto::decrypt), "9ac7");
    crypto.set_key(base::Bytes(33, 'k'));
    // A key of 33 bytes is ignored, so the stream goes on with its third and fourth bytes.
    EXPECT_EQ(next(&Crypto::decrypt), "cc9a");
    crypto.clear_key();
    EXPECT_EQ(next(&Crypto::encrypt), "0000");
    crypto.set_key(other + known);
    EXPECT_EQ(next(&Crypto::encrypt), "9ac7");
}

// The client is declared last and so destroyed first, while the lock and the notes its handlers
// use still exist.
struct Transport : testing::Test {
    Transport() {
        client.OnConnectEvent.Add([this](ConnectionId id, ConnectResult result) {
            Note(fmt::format("connect {} {}", id, static_cast<int>(result)));
        });
        client.OnDataRecevieEvent.Add(
            [this](ConnectionId, Frame frame) { Note(fmt::format("{}:{}", frame.id, frame.body)); });
        client.OnDisconnectEvent.Add([this](ConnectionId id) { Note(fmt::format("disconnect {}", id)); });
    }

    void Note(std::string note) {
        const std::lock_guard guard(lock);
        notes.push_back(std::move(note));
    }

    // Waits for at least count notes, then steps once more so that a surplus one can show up, and
    // empties the list.
    std::vector<std::string> Take(size_t count) {
        engine.RunUntil([&] {
            const std::lock_guard guard(lock);
            return notes.size() >= count;
        });
        engine.Step();
        const std::lock_guard guard(lock);
        return std::exchange(notes, {});
    }

    test::RawPeer Connect() {
        EXPECT_TRUE(client.Connect("localhost", server.Port()));
        EXPECT_THAT(Take(1), ElementsAre(fmt::format("connect {} 0", client.Latest())));
        return server.Accept();
    }

    test::RawServer server;
    test::TestEngine engine;
    std::mutex lock;
    std::vector<std::string> notes;
    NetTcpClient client;
};

TEST_F(Transport, CutsTheStreamIntoFramesWhereverItIsSplit) {
    test::RawPeer peer = Connect();
    // A frame is a two-byte id and a four-byte size, both little-endian, then the body: 01 02 is
    // 0x0201 = 513, with size 3. The last header stops after its third byte, and the next write
    // completes it.
    peer.Write("\x01\x02\x03\0\0\0abc"s + "\x07\0\0\0\0\0"s + "\x08\0\x02"s);
    EXPECT_THAT(Take(2), ElementsAre("513:abc", "7:"));

    const std::string largest(kMaxBodySize, 'x');
    peer.Write("\0\0\0ok"s + peer.Frame(9, largest) + peer.Frame(10, "end"));
    EXPECT_TRUE(Take(3) == (std::vector<std::string>{"8:ok", "9:" + largest, "10:end"}));
}

TEST_F(Transport, AHeaderThatCanNeverFitEndsTheConnection) {
    // The last two sizes would be negative as signed 32-bit numbers and slip past a plain upper
    // bound. The error must name the unsigned value.
    for (const uint32_t size : {uint32_t{kMaxBodySize + 1}, 0x8000'0000, 0xFFFF'FFFF}) {
        test::RawPeer peer = Connect();
        base::Bytes bytes = peer.Frame(7, "before") + "\x08\0"s;
        base::AppendLittleEndian(bytes, size);
        peer.Write(bytes);
        // A whole frame ahead of the bad header is still delivered.
        EXPECT_THAT(Take(2), ElementsAre("7:before", fmt::format("disconnect {}", client.Latest())));
        EXPECT_THAT(engine.TakeErrors(), ElementsAre(HasSubstr(std::to_string(size))));
    }
}

TEST_F(Transport, SendsInOrderAndRefusesWhatItCannotHold) {
    EXPECT_FALSE(client.Send(1, "nobody"));
    test::RawPeer peer = Connect();
    EXPECT_FALSE(client.Send(1, std::string(kMaxBodySize + 1, 'x')));

    // The peer does not read yet, so the buffers fill.
    const std::string body(kMaxBodySize, 'x');
    uint16_t accepted = 0;
    while (accepted < 1000 && client.Send(accepted, body)) ++accepted;
    // At least two must fit, so sends are queued, and the limit of 1000 shows that the queue has
    // an end.
    EXPECT_THAT(accepted, testing::AllOf(testing::Ge(2), testing::Lt(1000)));
    // What was accepted arrives whole and in order, so the refused send left no partial frame
    // behind.
    for (int id = 0; id < accepted; ++id) ASSERT_TRUE(peer.Receive() == test::RawPeer::Message(id, body));

    EXPECT_TRUE(client.Send(7, ""));
    EXPECT_EQ(peer.Receive(), test::RawPeer::Message(7, ""));
}

TEST_F(Transport, CloseIsToldOnceAndASupersededAttemptNotAtAll) {
    test::RawPeer peer = Connect();
    // An open connection makes Connect return false, while an attempt still under way is replaced,
    // as the stalled one below is.
    EXPECT_FALSE(client.Connect("127.0.0.1", server.Port()));
    client.Close();
    client.Close();
    EXPECT_FALSE(client.Send(1, "late"));
    EXPECT_THAT(Take(1), ElementsAre("disconnect 1"));
    EXPECT_EQ(peer.AwaitEnd(), 0);

    test::RawServer silent;
    silent.Stall();
    EXPECT_TRUE(client.Connect("127.0.0.1", silent.Port()));
    peer = Connect();
    peer.Close();
    // The stalled attempt took id 2 and left no note, so the connection after it is number 3.
    EXPECT_THAT(Take(1), ElementsAre("disconnect 3"));
}

TEST_F(Transport, AHostWithAColonIsReachedOverIpv6) {
    if (!test::RawServer::HasIpv6()) GTEST_SKIP() << "this machine has no IPv6 loopback";
    test::RawServer six(true);
    for (const char* host : {"::1", "[::1]"}) {
        ASSERT_TRUE(client.Connect(host, six.Port()));
        // The accepted peer is a temporary that closes at the end of this statement, which is
        // where the disconnect comes from.
        six.Accept().Send(7, "six");
        EXPECT_THAT(Take(3), ElementsAre(HasSubstr("connect"), "7:six", HasSubstr("disconnect")));
    }
}

}  // namespace
}  // namespace adit::net
