/*
 * Checks the base layer: sealed text, gzip, file access, JSON errors, events, per-application
 * statics and the log. Many of the tests are about failure, and look at what is thrown, what the
 * message says and what is left behind. Errors in file lookups are injected through FailFiles, a
 * hook that stays in place until it is replaced or removed.
 */
#include <gmock/gmock.h>

#include "base/encrypt_tool.h"
#include "base/file.h"
#include "base/gzip.h"
#include "base/json.h"
#include "engine/workers.h"
#include "support/test_engine.h"

namespace adit::base {
namespace {

using test::FailureOf;
using testing::ElementsAre;
using testing::HasSubstr;

TEST(Envelope, OpensWhatAnotherToolSealed) {
    // printf 'return "矿"' | gzip -n | openssl enc -aes-128-ecb -K 30313233343536373839616263646566 | base64
    const EncryptTool tool("0123456789abcdef");
    // The final newline that the command-line tool writes is accepted by Decrypt.
    EXPECT_EQ(tool.Decrypt("IZq3Ln9dciGExjoaOjQt2FiI9Ii8dwkq505PfVq5Jco3ciLgYakkxZHNnCfqFj7U\n"), "return \"矿\"");
    for (const std::string& text : {std::string(), std::string(100'000, 'x')})
        EXPECT_EQ(tool.Decrypt(tool.Encrypt(text)), text);
}

TEST(Envelope, RefusesWhatIsDamaged) {
    const EncryptTool tool("0123456789abcdef");
    const std::string sealed = tool.Encrypt("print(1)");
    // Dropping four characters removes three bytes, so the rest is no longer a multiple of the
    // 16-byte cipher block. The others are empty, hold a character outside base64, have padding in
    // the middle, or were sealed with another key.
    for (const std::string& bad : {std::string(), sealed.substr(4), "!" + sealed.substr(1), "A=" + sealed.substr(2),
                                   EncryptTool("fedcba9876543210").Encrypt("print(1)")})
        EXPECT_THROW(tool.Decrypt(bad), Error) << bad;
}

TEST(Gzip, NoCutOrAlteredTrailerPassesForAWholeStream) {
    const Bytes packed = Gzip("ore ore ore ore");
    for (size_t size = 0; size < packed.size(); ++size) EXPECT_THROW(Gunzip(packed.substr(0, size)), Error) << size;
    // A gzip stream ends with the unpacked size, lowest byte first. For these 15 bytes the last
    // one is 0, so 7F there contradicts the data.
    EXPECT_THROW(Gunzip(packed.substr(0, packed.size() - 1) + '\x7f'), Error);
}

TEST(Gzip, OutputStopsAtTheLimit) {
    const Bytes packed = Gzip(Bytes(100'000, 'x'));
    // The limit is inclusive: exactly 100,000 bytes pass, and one less as the limit is an error.
    EXPECT_EQ(Gunzip(packed, 100'000).size(), 100'000u);
    EXPECT_THROW(Gunzip(packed, 99'999), Error);
}

TEST(File, APathStaysInsideOnlyWhenItNamesSomethingBelow) {
    for (const char* path : {"a", "a/b", "a/../b", "..a"}) EXPECT_TRUE(StaysInside(path)) << path;
    // "a/.." leads back to the base folder itself, which is not below it. Backslashes count as
    // separators, whereas "..a" above is an ordinary name.
    for (const char* path : {"", ".", "..", "a/..", "a/../..", "/a", "..\\a", "\\a"})
        EXPECT_FALSE(StaysInside(path)) << path;
}

TEST(File, ALookThatIsRefusedIsAnErrorAndOnlyAMissingNameIsAnAbsence) {
    const test::TempFolder folder;
    const std::filesystem::path file = folder.Write("kept/file", "x");
    const std::function<bool(const std::filesystem::path&)> looks[] = {Exists, IsFolder, IsFile};
    for (const int code : {ENOENT, ENOTDIR, EACCES, EIO}) {
        SCOPED_TRACE(code);
        // As a folder that may not be read, which a process run as root never meets.
        FailFiles([&](FileCall call, const std::filesystem::path& path) {
            return call == FileCall::Look && path == file ? code : 0;
        });
        for (const auto& look : looks) {
            if (code == ENOENT || code == ENOTDIR) {
                EXPECT_FALSE(look(file));
                continue;
            }
            try {
                look(file);
                ADD_FAILURE() << "no error";
            } catch (const FileError& error) {
                EXPECT_EQ(error.Code(), code);
                EXPECT_THAT(error.what(), HasSubstr(file.string()));
            }
        }
    }
    FailFiles(nullptr);
    EXPECT_TRUE(Exists(file));
    EXPECT_TRUE(IsFile(file));
    EXPECT_FALSE(IsFolder(file));
    EXPECT_TRUE(IsFolder(folder / "kept"));
}

TEST(File, AFailedAtomicWriteLeavesNoDraft) {
    const test::TempFolder folder;
    folder.Write("taken/inner", "old");

    // A folder with something in it cannot be replaced by a file, so the write fails at its
    // target. One entry left in the parent shows that no temporary file stayed there.
    EXPECT_THAT(FailureOf([&] { WriteFileAtomically(folder / "taken", "new"); }), HasSubstr("taken"));

    EXPECT_EQ(ReadFile(folder / "taken/inner"), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(Json, AnErrorNamesThePlaceAndNeverTheContent) {
    // 1e12 is valid JSON but too large for Int. The error appears when the value is asked for, and
    // names its place without quoting it.
    const JsonValue json = JsonValue::Parse(R"({"items": [{"n": 1}, {"n": 1e12}]})", "a.json");
    EXPECT_EQ(FailureOf([&] { json["items"].Items()[1]["n"].Int(); }),
              "a.json: items[1].n: the number is out of range");
    EXPECT_EQ(FailureOf([] { JsonValue::Parse("{\n\"token\": secret", "a.json"); }),
              "a.json: malformed JSON in line 2");
    EXPECT_THAT(FailureOf([] { JsonValue::Parse(std::string(100'000, '['), "a.json"); }), HasSubstr("too deeply"));
}

TEST(Event, AListenerMayChangeTheListOrDestroyTheEvent) {
    auto event = std::make_unique<Event<int>>();
    std::string calls;
    Subscription second;
    // In round 1 this listener cancels the second before its turn and adds one that has to wait
    // for the next round, which gives "ac". In round 2 it destroys the event, so "c" and the added
    // listener are not reached. The Subscription objects outlive the event and must cope with
    // that.
    const Subscription first = event->Subscribe([&](int round) {
        calls += 'a';
        second.Cancel();
        event->Add([&](int) { calls += 'n'; });
        if (round == 2) event.reset();
    });
    second = event->Subscribe([&](int) { calls += 'b'; });
    event->Add([&](int) { calls += 'c'; });

    event->Raise(1);
    event->Raise(2);

    EXPECT_EQ(calls, "aca");
}

TEST(Statics, GoInReverseOrderAndTheNextApplicationStartsClean) {
    static std::string ended;
    struct First {
        int value = 0;
        ~First() { ended += "first "; }
    };
    struct Second {
        // Building Second asks for First, so First is finished earlier and destroyed later.
        First& needs = Static<First>();
        ~Second() { ended += "second "; }
    };
    for (int run = 0; run < 2; ++run) {
        const StaticStore store;
        // The increment leaves 1 behind, so reading 0 again in the second run proves that the new
        // store built a new First.
        EXPECT_EQ(Static<Second>().needs.value++, 0);
    }
    EXPECT_EQ(ended, "second first second first ");
    // Without a living StaticStore there is nowhere to keep the object, so the request is an
    // error.
    EXPECT_THROW(Static<First>(), Error);
}

TEST(Log, SubscribersHearOtherThreadsOnTheMainThread) {
    test::TestEngine engine;
    std::vector<std::thread::id> heardOn;
    const Subscription listening = LogHub::Instance().Received.Subscribe([&](const LogLine&) {
        heardOn.push_back(std::this_thread::get_id());
        // Logged from inside the handler and not delivered back to it, or it would go on
        // triggering itself. The single entry expected below depends on that.
        Log::Info("a subscriber's own line");
    });

    // Take waits for the worker, so the line has been logged by the time the list is found empty;
    // it is delivered by the Step that follows.
    engine::Workers::Instance().Run([] { Log::Info("from a worker"); }).Take();
    EXPECT_TRUE(heardOn.empty());
    engine.Step();

    EXPECT_THAT(heardOn, ElementsAre(std::this_thread::get_id()));
}

}  // namespace
}  // namespace adit::base
