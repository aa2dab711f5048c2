/*
 * Runs the HTTP queue against a local content server and records each answer as a line of text.
 * Requests are started through the manager, and their handlers run inside Tick, so a test has to
 * keep ticking until enough answers have arrived. The cases cover what is sent and returned,
 * failures and time limits, and handlers that throw or clear the queue.
 */
#include "net/http_manager.h"

#include <gmock/gmock.h>

#include "support/content_server.h"
#include "support/test_engine.h"

namespace adit::net {
namespace {

using test::Fault;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::UnorderedElementsAre;

struct HttpQueue : testing::Test {
    HttpManager::TextHandler Note(const std::string& name) {
        return [this, name](int32_t status, const std::optional<std::string>& text) {
            answers.push_back(fmt::format("{} {} {}", name, status, text.value_or("(none)")));
        };
    }

    HttpManager::BytesHandler NoteBytes() {
        return [this](int32_t status, const std::string& name, const base::Bytes& body) {
            answers.push_back(fmt::format("{} {} [{}]", name, status, body));
        };
    }

    HttpManager::HeadersHandler NoteLength() {
        return [this](int32_t status, const std::optional<engine::WebHeaders>& headers) {
            answers.push_back(fmt::format("head {} {}", status, headers ? headers->at("Content-Length") : "(none)"));
        };
    }

    // The count covers all of answers, not just new ones, so a test that starts counting afresh
    // must clear the list first.
    void TickUntilAnswered(size_t count) {
        engine.RunUntil([&] {
            http.Tick();
            return answers.size() >= count;
        });
    }

    /// Requests without an address fail in the order of their start, so this one is done after all earlier ones.
    static void AwaitThoseWithoutAddress() { engine::WebRequest::Get("").Wait(); }

    // Declared first and therefore destroyed last: the server outlives the engine whose requests
    // talk to it.
    test::ContentServer server;
    test::TestEngine engine;
    HttpManager& http = HttpManager::Instance();
    std::vector<std::string> answers;
};

TEST_F(HttpQueue, EachKindSendsItsRequestAndHandsBackTheAnswer) {
    server.Answer("/text", "hello");
    http.Post(server.Url("echo?json"), R"({"a":"矿"})", Note("json"));
    http.Post(server.Url("echo?form"), {{"a b", "1&2"}, {"c", "="}}, Note("form"));
    http.PostBytes(server.Url("echo?bytes"), "Proto.Ping", "\xff\x01", NoteBytes());
    http.Get(server.Url("text?get"), Note("get"));
    http.Head(server.Url("text?head"), 5, NoteLength());
    TickUntilAnswered(5);

    // Replies may arrive in any order. In the form, the & inside a value becomes %26 and a lone =
    // becomes %3D, so neither can be taken for a separator.
    EXPECT_THAT(answers, UnorderedElementsAre(R"(json 200 {"a":"矿"})", "form 200 a%20b=1%262&c=%3D",
                                              "Proto.Ping 200 [\xff\x01]", "get 200 hello", "head 200 5"));
    std::vector<std::string> sent;
    // The reference is not const because looking up an absent Content-Type with [] yields an empty
    // text, hence the trailing space in the GET lines.
    for (auto& request : server.Requests())
        sent.push_back(request.method + " " + request.target + " " + request.headers["Content-Type"]);
    // Head goes out as a GET too; the query words tell the two apart.
    EXPECT_THAT(sent,
                UnorderedElementsAre("POST /echo?json application/json;charset=utf-8",
                                     "POST /echo?form application/x-www-form-urlencoded",
                                     "POST /echo?bytes application/octet-stream", "GET /text?get ", "GET /text?head "));
}

TEST_F(HttpQueue, AFailureGivesItsStatusAndNoBodyAndOnlyTheJsonPostWaitsForEver) {
    server.Inject("/broken", Fault::ServerError);
    server.Inject("/slow", Fault::Stall);
    http.Get(server.Url("broken"), Note("get"));
    http.PostBytes(server.Url("broken"), "bytes", "x", NoteBytes());
    http.Head("file:///etc/passwd", 5, NoteLength());
    TickUntilAnswered(3);
    // Without an HTTP answer, as for the file address, the status is 0. Text and headers are then
    // absent, while a bytes handler gets an empty body.
    EXPECT_THAT(answers, UnorderedElementsAre("get 500 (none)", "bytes 500 []", "head 0 (none)"));
    EXPECT_THAT(engine.TakeErrors(), ElementsAre(HasSubstr("/broken HttpError")));
    EXPECT_EQ(engine.CountLogged("_request.responseCode : 500 isHttpError: True isNetworkError： False"), 1);
    EXPECT_EQ(engine.CountLogged("_request.responseCode : 0 isHttpError: False isNetworkError： True"), 1);

    answers.clear();
    http.Post(server.Url("slow"), "{}", Note("json"));
    http.Get(server.Url("slow"), Note("get"));
    // Both requests must have reached the server before the clock jumps past the limit.
    engine.RunUntil([&] { return server.Count("slow") == 2; });
    engine.Clock().Advance(HttpManager::WEB_REQUEST_TIMEOUT);
    TickUntilAnswered(1);
    server.Heal();
    TickUntilAnswered(2);
    // The dots around none match the brackets without escaping. The JSON post is answered only
    // after Heal, so the time limit did not end it.
    EXPECT_THAT(answers, ElementsAre(testing::MatchesRegex("get .* .none."), "json 200 no such file"));
    EXPECT_THAT(engine.TakeErrors(), ElementsAre(HasSubstr("time limit")));
}

TEST_F(HttpQueue, ACallbackMayThrowOrDisposeTheQueue) {
    // An empty address makes each post fail with status 0 and no body, without a server.
    const auto post = [&](const char* name, HttpManager::BytesHandler handler) {
        http.PostBytes("", name, "", handler);
    };
    post("first", NoteBytes());
    post("throws", [](int32_t, auto, auto) { throw base::Error("script error"); });
    post("second", NoteBytes());
    post("disposes", [&](int32_t, auto, auto) {
        http.DisposeAll();
        post("afterwards", NoteBytes());
    });
    post("never", NoteBytes());
    // All five requests are finished by now, so the first Tick finds them ready together.
    AwaitThoseWithoutAddress();

    // The exception leaves Tick at once, so second waits for a later Tick.
    EXPECT_EQ(test::FailureOf([&] { http.Tick(); }), "script error");
    EXPECT_THAT(answers, ElementsAre("first 0 []"));
    TickUntilAnswered(3);
    // The queue goes on after the throw without repeating that handler. DisposeAll drops never,
    // although it had finished, but keeps what is posted after it.
    EXPECT_THAT(answers, ElementsAre("first 0 []", "second 0 []", "afterwards 0 []"));
}

}  // namespace
}  // namespace adit::net
