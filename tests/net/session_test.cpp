/*
 * Drives a client session against a raw peer, with SessionRig supplying the server, the clock and
 * a record of what listeners were told. Notes read "id:body" for messages and plain words such as
 * "error 4" or "close-wait" for session events, and their order is part of what is tested. A
 * typical test lets the peer send, calls Settle so that the data has arrived, and then ticks,
 * since listeners hear of it in a tick. The tests follow a session through connecting, key
 * exchange, deadlines, paired requests, reconnects and web requests.
 */
#include <gmock/gmock.h>

#include "engine/time.h"
#include "net/schema/economy.pb.h"
#include "support/content_server.h"
#include "support/session_rig.h"

namespace adit::net {
namespace {

using namespace std::string_literals;
using enum ESessionStatus;
using test::SessionRig;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Message = test::RawPeer::Message;

// The body is a four-byte little-endian result, 0 for success; a refused connect has 1 there. The
// s suffix matters, as a plain literal would end at the first zero byte.
const std::string kConnectedNotice = "1:\0\0\0\0"s;

// Inheriting the rig lets tests use its members directly. The Sessions tests build their own rig,
// because they choose between the game and the chat session.
struct Session : testing::Test, SessionRig {};

TEST_F(Session, AKeyThatComesWithTheConnectResultIsKeptOnEveryConnection) {
    // The second round repeats everything with another key, so state left over from the first
    // connection would show.
    for (const int round : {1, 2}) {
        Dial();
        const std::string key = peer.SendKey(round);
        peer.Send(kPlain, "clear");
        peer.Send(kNews, "enciphered");
        Settle();
        Tick();
        // One tick delivers the connect result, the key and both messages, and "connected" comes
        // after them. The enciphered message is readable only if the key took effect before it was
        // handled.
        EXPECT_THAT(Take(), ElementsAre("close-wait", "close-wait", kConnectedNotice, "51:" + key, "50:clear",
                                        "60000:enciphered", "connected"));
        EXPECT_EQ(session.Status(), ESS_Loading);

        Proto::LootItem loot;
        loot.set_id(3);
        EXPECT_TRUE(session.SendFromLua(7, "low ids too"));
        EXPECT_TRUE(session.Send(8, loot));
        EXPECT_EQ(peer.Receive(), Message(7, "low ids too"));
        EXPECT_EQ(peer.Receive(), Message(8, "\x08\x03"));

        peer.Close();
        // A close while the session is still loading gives error 5; in the game it is error 7.
        EXPECT_THAT(Take(3), ElementsAre("error 5", "close-wait", "2:"));
    }
    EXPECT_EQ(engine.CountLogged("Request Connect, IP = 127.0.0.1"), 2);
    // The key given to Connect must not reach the log.
    EXPECT_EQ(engine.CountLogged("secret"), 0);
}

TEST_F(Session, AShortKeyIsIgnoredAndASecondOneComesEnciphered) {
    Dial();
    peer.Send(51, "short");
    // Sent in the clear, because a key of the wrong length must not switch the cipher on.
    peer.Send(kNews, "clear");
    peer.SendKey(1);
    // This key travels enciphered under the first one and replaces it, so "after" is readable only
    // if both were applied in turn.
    const std::string second = peer.SendKey(2);
    peer.Send(kNews, "after");
    Settle();
    Tick();
    EXPECT_THAT(Take(), testing::IsSupersetOf({"60000:clear"s, "51:" + second, "60000:after"s}));
}

TEST_F(Session, ConnectActsOnlyWhenIdleOrOnOtherParameters) {
    session.Connect("", 1, "", "", "", "", 0);
    EXPECT_THAT(engine.TakeErrors(), ElementsAre("host is empty"));
    EXPECT_EQ(session.Status(), ESS_None);

    EnterGame();
    // Address, account and key are those of the running session, so the call does nothing.
    // Reconnect in the game just logs an error.
    session.Connect("127.0.0.1", server.Port(), "ada", "secret", "", "", 9);
    session.Reconnect();
    EXPECT_THAT(engine.TakeErrors(), ElementsAre("Reconnect error, status = ESS_Gaming"));
    EXPECT_THAT(Take(), IsEmpty());

    session.Connect("127.0.0.1", server.Port(), "ada", "another key", "", "", 0);
    EXPECT_EQ(session.Status(), ESS_Connect);
    // The new attempt closes the old connection, and the old peer sees its end.
    EXPECT_EQ(peer.AwaitEnd(), 0);
}

TEST_F(Session, AConnectThatCannotStartOrIsRefusedIsError0) {
    // The last port would become the server's real one if it were cut to 16 bits, and the connect
    // would then succeed.
    for (const int port : {0, -1, 65536 + server.Port()}) {
        session.Connect("127.0.0.1", port, "", "", "", "", 0);
        Tick();
        EXPECT_THAT(Take(), ElementsAre("close-wait", "error 0"));
        EXPECT_THAT(engine.TakeErrors(), ElementsAre(HasSubstr("port")));
    }

    server.Refuse();
    session.Connect("127.0.0.1", server.Port(), "", "", "", "", 0);
    // A refused connect also sends the connect notice, with result 1. The bad ports above end with
    // error 0 and no notice.
    EXPECT_THAT(Take(3), ElementsAre("close-wait", "error 0", "1:\1\0\0\0"s));
    Tick();
    EXPECT_THAT(engine.TakeErrors(), ElementsAre(HasSubstr("refused")));
    EXPECT_EQ(session.Status(), ESS_None);
}

TEST_F(Session, EachWaitHasItsDeadline) {
    // Nothing may happen at exactly the given time, and a quarter of a second later the error must
    // be there. Take first clears earlier notes.
    const auto expectAfter = [&](double seconds, const char* error) {
        Take();
        Tick(seconds);
        EXPECT_THAT(Take(), IsEmpty()) << error;
        Tick(0.25);
        EXPECT_THAT(Take(), ElementsAre(error));
        EXPECT_EQ(session.Status(), ESS_None);
    };

    test::RawServer silent;
    // A stalled server neither accepts nor refuses, so the attempt stays open until its 15 seconds
    // are over.
    silent.Stall();
    session.Connect("127.0.0.1", silent.Port(), "", "", "", "", 0);
    Tick();
    expectAfter(15, "error 1");

    // A request during the login leaves the deadline of the login alone.
    Dial();
    TickUntil([&] { return session.Status() == ESS_Loading; });
    EXPECT_TRUE(session.SendFromLua(kRequest, ""));
    expectAfter(10, "error 2");

    EnterGame();
    EXPECT_TRUE(session.SendFromLua(kRequest, ""));
    expectAfter(15, "error 3");
    // The timeout frees the pending slot but leaves the connection open, so the same request can
    // go out again and its reply still arrives.
    EXPECT_TRUE(session.SendFromLua(kRequest, "the first is forgotten"));
    peer.Send(kReply, "late");
    EXPECT_THAT(Take(1), ElementsAre("965:late"));
}

TEST_F(Session, DeadlinesRunOnGameTimeAndTheHeartbeatOnRealTime) {
    // At half speed a deadline takes twice as long, and the heartbeat keeps its pace.
    engine::Time::SetScale(0.5f);
    // Looks a quarter of a second before and after the expected moment, measured in real time.
    const auto expectAfter = [&](double realSeconds, const char* error) {
        Take();
        Tick(realSeconds - 0.25);
        EXPECT_THAT(Take(), IsEmpty()) << error;
        Tick(0.5);
        EXPECT_THAT(Take(), ElementsAre(error));
    };

    EnterGame();
    // At half speed this is just over 15 seconds of game time, so a heartbeat that goes out here
    // follows the real clock.
    Tick(30.25);
    EXPECT_TRUE(session.SendFromLua(200, "after the heartbeat"));
    EXPECT_EQ(peer.Receive(), Message(108, ""));
    EXPECT_EQ(peer.Receive().first, 200);
    // The heartbeat reply arms the watchdog, which fires after 60 real seconds.
    peer.Send(109);
    Settle();
    Tick();
    expectAfter(60, "error 4");

    session.SetClientSessionState(4);
    EXPECT_TRUE(session.SendFromLua(kRequest, ""));
    // The request's 15 seconds of game time last 30 real ones at this speed.
    expectAfter(30, "error 3");

    test::RawServer silent;
    silent.Stall();
    session.Connect("127.0.0.1", silent.Port(), "", "", "", "", 0);
    Tick();
    expectAfter(30, "error 1");
}

TEST_F(Session, OnePairedRequestIsPendingUntilItsReply) {
    EnterGame();
    session.RegisterMsgPair(101, 102);
    EXPECT_TRUE(session.SendFromLua(kRequest, "dig"));
    // An unrelated message does not free the pending slot, so the request below is still refused.
    peer.Send(kNews, "not the reply");
    Take(1);

    EXPECT_FALSE(session.SendFromLua(101, "refused"));
    EXPECT_THAT(engine.TakeErrors(), ElementsAre("request MsgID = 101 error, waiting MsgID = 964 reply, "));
    EXPECT_TRUE(session.SendFromLua(200, "unpaired"));

    // The slot is freed before listeners hear the reply, so a listener may send the next paired
    // request at once.
    When("965:", [&] { EXPECT_TRUE(session.SendFromLua(101, "next")); });
    peer.Send(kReply);
    Take(1);
    // The refused request is absent: it was neither sent nor kept for later.
    for (const Message& expected : {Message(kRequest, "dig"), Message(200, "unpaired"), Message(101, "next")})
        EXPECT_EQ(peer.Receive(), expected);
}

TEST_F(Session, APendingRequestIsSentAgainAfterAReconnect) {
    // Sending on a lost connection returns false and drops that message, but starts a reconnect,
    // just as Reconnect does.
    const std::function<void()> waysToReconnect[] = {
        [&] { EXPECT_FALSE(session.SendFromLua(kRequest, "dropped")); },
        [&] { EXPECT_FALSE(session.SendFromLua(200, "unpaired")); },
        [&] { session.Reconnect(); },
    };
    EnterGame();
    EXPECT_TRUE(session.SendFromLua(kRequest, "dig"));
    for (const auto& reconnect : waysToReconnect) {
        // From the second round on, this receives the copy sent again after the previous
        // reconnect. The check after the loop does so for the last round.
        EXPECT_EQ(peer.Receive(), Message(kRequest, "dig"));
        peer.Close();
        // Error 6 comes only when a request is pending; a plain loss in the game starts with error
        // 7.
        EXPECT_THAT(Take(4), ElementsAre("error 6", "error 7", "close-wait", "2:"));

        reconnect();
        Tick();
        peer = server.Accept();
        peer.SendKey(1);
        Settle();
        Tick();
        // The pending request goes out again once the session is back in the game, not as soon as
        // it is connected.
        session.SetClientSessionState(4);
        Tick();
        Take();
    }
    EXPECT_EQ(peer.Receive(), Message(kRequest, "dig"));
}

TEST_F(Session, AListenerThatConnectsOnAnErrorGetsItsConnection) {
    for (const char* error : {"error 6", "error 7"}) {
        EnterGame();
        session.SendFromLua(kRequest, "");
        peer.Receive();
        // Connecting from inside the error listener comes in the middle of handling the loss. What
        // remains of that handling must not close the new connection.
        When(error, [&] { session.Connect("127.0.0.1", server.Port(), "ada", "secret", "", "", 0); });
        peer.Close();
        TickUntil([&] { return session.Status() == ESS_Loading; });
        // The accepted peer is discarded at once, which closes it and brings the session back to
        // idle for the next round.
        server.Accept();
        TickUntil([&] { return session.Status() == ESS_None; });
    }
}

TEST_F(Session, WhatIsLeftOfAnOldConnectionDoesNotTouchTheNewOne) {
    EnterGame(1);

    // The old connection's last messages and its end arrive in the middle of a tick, which then starts the new one.
    When("60000:first", [&] {
        peer.Send(109);
        peer.Send(kNews, "late");
        peer.SendKey(2);
        peer.Send(kNews, "last");
        Settle();
        session.Connect("127.0.0.1", server.Port(), "bob", "", "", "", 0);
        peer.AwaitEnd();
    });
    peer.Send(kNews, "first");
    Take(1);
    peer = server.Accept();
    const std::string key = peer.SendKey(3);
    peer.Send(kNews, "new");
    Settle();
    Tick();
    // News of the old connection is still delivered, and "last" is deciphered with the key sent
    // just before it. That old key is not announced and does not reach the new connection.
    EXPECT_THAT(Take(), ElementsAre("60000:late", "60000:last", "close-wait", kConnectedNotice, "51:" + key,
                                    "60000:new", "connected"));

    session.SetClientSessionState(4);
    // 61 seconds is past the watchdog's 60, and no heartbeat reply has come on this connection.
    Tick(61);
    EXPECT_THAT(Take(), IsEmpty()) << "the old heartbeat reply armed the watchdog";
}

TEST_F(Session, TheResultOfAnAttemptThatWasGivenUpIsDropped) {
    Dial();
    // Now the first attempt's result is waiting, and the second Dial replaces the attempt before a
    // tick can report it.
    Settle();
    Dial("another key");
    TickUntil([&] { return session.Status() == ESS_Loading; });
    std::vector<std::string> notes = Take();
    EXPECT_EQ(std::count(notes.begin(), notes.end(), kConnectedNotice), 1);
    EXPECT_THAT(notes, Not(Contains(HasSubstr("error"))));
}

TEST_F(Session, MessagesLeftByAFailingListenerComeBeforeNewerOnes) {
    EnterGame();
    When("60000:a", [] { throw base::Error("the listener fails"); });
    peer.Send(kNews, "a");
    peer.Send(kNews, "b");
    Settle();
    // The exception leaves Tick while "b" is still queued. The next tick must deliver "b" before
    // "c", and "a" must not come twice.
    EXPECT_THAT(test::FailureOf([&] { Tick(); }), HasSubstr("the listener fails"));

    peer.Send(kNews, "c");
    Settle();
    Tick();
    EXPECT_THAT(Take(), ElementsAre("60000:a", "60000:b", "60000:c"));
}

TEST_F(Session, APeerCannotForgeANotice) {
    EnterGame();
    // The session reports its own connects and disconnects under ids 1 and 2, so a peer's messages
    // with ids 1 to 3 are dropped before they reach listeners.
    peer.Send(1, "\1\0\0\0"s);
    peer.Send(2);
    peer.Send(3);
    peer.Send(kNews, "still up");
    EXPECT_THAT(Take(1), ElementsAre("60000:still up"));
    EXPECT_EQ(session.Status(), ESS_Gaming);
}

TEST(Sessions, EachKeepsItsOwnHeartbeatAndWatchdog) {
    for (const bool chat : {false, true}) {
        SessionRig rig(chat);
        rig.EnterGame();
        rig.Tick(30);
        // At exactly 30 seconds no heartbeat has gone out, so 200 reaches the peer first. One
        // second later the heartbeat follows.
        rig.session.SendFromLua(200, "no heartbeat yet");
        rig.Tick(1);
        EXPECT_EQ(rig.peer.Receive().first, 200);
        EXPECT_EQ(rig.peer.Receive(), Message(chat ? 4402 : 108, ""));

        rig.peer.Send(chat ? 4403 : 109, "any body");
        rig.peer.Send(SessionRig::kNews, "in step");
        rig.Settle();
        rig.Tick(2);
        EXPECT_THAT(rig.Take(), ElementsAre("60000:in step"));
        // The heartbeat left in the tick before, and its reply is handled in this one of 2
        // seconds, so the lag is 2.
        EXPECT_EQ(rig.session.LagTime(), 2);

        rig.peer.Close();
        if (chat)
            EXPECT_THAT(rig.Take(2), ElementsAre("error 7", "2:"));
        else
            EXPECT_THAT(rig.Take(3), ElementsAre("error 7", "close-wait", "2:"));
        EXPECT_EQ(rig.engine.CountLogged(chat ? "Disconnect Chat!" : "Disconnect!"), 1);

        // The watchdog runs on while the session is idle, and barks once.
        rig.Tick(60);
        EXPECT_THAT(rig.Take(), IsEmpty());
        rig.Tick(1);
        rig.Tick(61);
        EXPECT_THAT(rig.Take(), ElementsAre("error 4"));
    }
}

TEST(Sessions, WebOutcomesArriveAsMessagesAndLeaveTheCipherAlone) {
    test::ContentServer web;
    SessionRig rig;
    rig.EnterGame();
    // Waits for one note and cuts off the six characters of "60000:". The request has already
    // started by then, as it is the argument.
    const auto outcome = [&](bool started) { return started ? rig.Take(1).front().substr(6) : "not started"; };
    const uint16_t id = SessionRig::kNews;
    // 200 characters need a length of two bytes, C8 01 in base 128: 72 + 1 * 128.
    const std::string text(200, 't');
    web.Answer("/text", text);

    // With false the body is the tag with its four-byte length, the status 200 as C8 00 00 00,
    // then the text with its length. With true the text follows the status without a length.
    EXPECT_EQ(outcome(rig.session.HttpGet(web.Url("text"), id, false, "me")), "\2\0\0\0me\xC8\0\0\0\xC8\x01"s + text);
    EXPECT_EQ(outcome(rig.session.HttpGet(web.Url("text"), id, true)), "\xC8\0\0\0"s + text);

    ASSERT_TRUE(rig.session.UploadVoice(fmt::format("http://127.0.0.1:{}/", rig.server.Port()), "AMR", id));
    test::RawPeer upload = rig.server.Accept();
    EXPECT_THAT(upload.ReadThrough("\r\n\r\n"),
                HasSubstr("Content-Type: multipart/form-data; boundary=----------ThIs_Is_tHe_bouNdaRY_$\r\n"));
    // A delimiter in the body is the boundary of the header with two more dashes in front.
    EXPECT_EQ(upload.ReadThrough("$\r\n\r\n"),
              "------------ThIs_Is_tHe_bouNdaRY_$\r\nContent-Type:audio/amr\r\n\r\nAMR"
              "\r\n------------ThIs_Is_tHe_bouNdaRY_$\r\n\r\n");
    upload.Write("HTTP/1.1 201 Created\r\nContent-Length: 2\r\n\r\nok");
    EXPECT_EQ(outcome(true), "\xC9\0\0\0\2ok"s);

    web.Inject("/broken", test::Fault::ServerError);
    // 0x0194 is 404, which listeners get here although the server answered 500. The 0x01F7 below
    // is 503, for a server that cannot be reached.
    EXPECT_EQ(outcome(rig.session.HttpGet(web.Url("broken"), id, true, "")), "\0\0\0\0\x94\x01\0\0"s);
    EXPECT_EQ(outcome(rig.session.HttpPost("http://127.0.0.1:1/", "raw", id, true)), "\xF7\x01\0\0"s);
    EXPECT_EQ(outcome(rig.session.HttpGet("file:///etc/hosts", id, true)), "not started");
    EXPECT_THAT(rig.engine.TakeErrors(),
                ElementsAre(HasSubstr("GetResponseCallBack Exception raised!"), HasSubstr("500"),
                            HasSubstr("GetRequestStreamCallBack Exception"), HasSubstr("HttpGet Exception raised!")));

    // Web results share the message id but do not pass through the cipher. Had they done so, the
    // key stream would have moved on and this message would be garbled.
    rig.peer.Send(id, "in step");
    EXPECT_THAT(rig.Take(1), ElementsAre("60000:in step"));
}

}  // namespace
}  // namespace adit::net
