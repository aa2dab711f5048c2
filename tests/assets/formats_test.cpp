/*
 * Pins down the small formats around the assets: version texts, the cache manifest and its lookup
 * database, hashes and addresses, marked text files, slash paths and INI settings. Most tests run
 * a table of inputs against exact results, error texts included, because other code and files
 * already on disk depend on them. Where a function logs a failure instead of throwing, a
 * TestEngine collects the lines, and TakeErrors hands them over and empties the list for the next
 * check.
 */
#include <gmock/gmock.h>

#include "assets/asset_manifest_database.h"
#include "assets/files/casual_file.h"
#include "assets/files/file_utils.h"
#include "assets/files/ini_reader.h"
#include "assets/utilities.h"
#include "base/file.h"
#include "support/test_engine.h"

namespace adit::assets {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Optional;

// The number is first * 10000 + second * 100 + third, so 1.2.3 gives 10203. A part that is no
// number or too large counts as 99: 1.x.3 gives 10000 + 9900 + 3 = 19903. Too few parts give
// 999999. A fourth part becomes the tag, and the tag "invalid" clears Valid without logging an
// error; a fifth is ignored.
TEST(AssetVersion, EveryTextGivesAVersion) {
    const struct {
        const char* text;
        bool valid;
        uint32_t number;
        std::optional<std::string> tag;
        std::vector<std::string> errors;
    } cases[] = {
        {"1.2.3", true, 10203},
        {"1.2.3\n", true, 10203},
        {"1.2.3.4.5", true, 10203, "4"},
        {"1.2.3.invalid", false, 10203, "invalid"},
        {"1.2", false, 999999, {}, {"版本号[1.2]异常: 数据不足 (a version has three numbers)"}},
        {"1.x.3", false, 19903, {}, {"中版本号[1.x.3]异常: 转换失败 (the second number is no number)"}},
        {"100.0.-1",
         false,
         990099,
         {},
         {"主版本号[100.0.-1]异常: <100>超出预期 (the first number is too large)",
          "小版本号[100.0.-1]异常: 转换失败 (the third number is no number)"}},
    };
    test::TestEngine engine;
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.text);
        const AssetVersion version(expected.text);
        EXPECT_EQ(version.Valid, expected.valid);
        EXPECT_EQ(version.VersionNumber, expected.number);
        EXPECT_EQ(version.VersionTag, expected.tag);
        EXPECT_EQ(engine.TakeErrors(), expected.errors);
    }
}

// Member order and spacing must match what the writer produces, since a test compares the file
// with this text byte by byte. The path contains escaped quotes, and the length does not fit in 32
// bits.
constexpr const char* kManifest =
    R"({"Version":{"Value":"1.2.3"},"AddressableManifests":[{"AddressableName":"Shop","Path":"assets/\"s\".txt",)"
    R"("BundleName":"bundles/ui"}],"BundleManifests":[{"Name":"bundles/UI","Variant":"HD","Path":"ui.zip","Hash":"ab",)"
    R"("Length":5000000000,"Dependencies":["bundles/a","bundles/b"]}]})";

TEST(Manifest, IsWrittenAsItWasRead) {
    test::TestEngine engine;
    const AssetCacheManifest manifest = AssetCacheManifest::Deserialize(kManifest);
    EXPECT_EQ(manifest.Version.VersionNumber, 10203u);

    const std::filesystem::path file = engine.Folder() / "new/folder/m.abb";
    EXPECT_TRUE(manifest.Serialize(file));
    EXPECT_EQ(base::ReadFile(file), kManifest);
    // The parent of this path is a regular file, so no folder can be made there; Serialize reports
    // that with false and one logged error instead of throwing.
    EXPECT_FALSE(manifest.Serialize(file / "below a file"));
    EXPECT_EQ(engine.TakeErrors().size(), 1u);
}

TEST(Manifest, OneThatIsMalformedOrLeavesTheCacheFolderIsNotRead) {
    for (const char* text : {"", "null", "{}", R"({"Version": {"Value": 1}})"})
        EXPECT_THROW(AssetCacheManifest::Deserialize(text), base::Error) << text;
    for (const char* path : {"/etc/x", "../x", "a/../../x", R"(..\\x)", "", R"(a\u0000)"})
        EXPECT_THROW(AssetCacheManifest::Deserialize(base::ReplaceAll(kManifest, "ui.zip", path)), base::Error) << path;
}

TEST(Manifest, UnusualFormsAreReadAsTheyAlwaysWereAndRefusalsNameTheirPlace) {
    // Turns either outcome into one string, the rewritten manifest or the error message, so that a
    // single table can hold accepted and refused input.
    const auto read = [](const std::string& bundles) {
        try {
            return AssetCacheManifest::Deserialize(R"({"Version":{"Value":"1.0.1"},"BundleManifests":[)" + bundles +
                                                   "]}")
                .ToJson();
        } catch (const base::Error& failure) {
            return std::string(failure.what());
        }
    };
    const std::string kEmpty = R"({"Name":"","Variant":"","Path":"p","Hash":"","Length":)";
    const std::pair<std::string, std::string> cases[] = {
        // What is unknown is passed over however deep, and a null is an absent member.
        {R"({"Path":"p","X":{"Path":"../x","Length":[1.5,{"a":null}]},"Name":null,"Length":null,"Dependencies":null})",
         kEmpty + R"(0,"Dependencies":[]})"},
        {R"({"Path":"p","Length":2.0})", kEmpty + R"(2,"Dependencies":[]})"},
        // The last of a member named twice counts.
        {R"({"Path":"p","Name":"a","Name":null,"Length":1,"Length":-7})", kEmpty + R"(-7,"Dependencies":[]})"},
        {R"({"Path":"p","Length":18446744073709551615})",
         "cache manifest: BundleManifests[0].Length: the number is out of range"},
        {R"({"Path":"p"},{"Path":"p","Length":1.5})",
         "cache manifest: BundleManifests[1].Length: expected a whole number"},
        {R"({"Path":"p","Hash":1})", "cache manifest: BundleManifests[0].Hash: expected a text"},
        {R"({"Path":"p","Dependencies":["a",null]})",
         "cache manifest: BundleManifests[0].Dependencies[1]: expected a text"},
        {R"({"Path":"p","Dependencies":{}})", "cache manifest: BundleManifests[0].Dependencies: expected an array"},
        {R"(null)", "cache manifest: BundleManifests[0]: expected an object"},
        {R"({"Path":"p","Path":"../x"})",
         R"(cache manifest: BundleManifests[0]: its "Path" is not below the cache folder)"},
        {R"({"Path":"p"}{})", "cache manifest: malformed JSON in line 1"},
    };
    for (const auto& [bundles, expected] : cases) {
        const std::string json = read(bundles);
        // An accepted manifest is cut down to its first bundle row, and to the length of the
        // expected text, so the parts around it need not be repeated in the table. A message,
        // which does not start with a brace, is compared whole.
        EXPECT_EQ(json.starts_with('{') ? json.substr(json.find(R"({"Name")")).substr(0, expected.size()) : json,
                  expected)
            << bundles;
    }
    // Member names are case-sensitive, so "value" is as absent as a null "Value".
    for (const char* text : {R"({"Version":{"Value":null}})", R"({"Version":{"value":"1.0.1"}})"})
        EXPECT_THAT([&] { AssetCacheManifest::Deserialize(text); },
                    testing::ThrowsMessage<base::Error>(R"(cache manifest: Version: "Value" is missing)"));
}

TEST(Manifest, TheDatabaseIgnoresCaseAndRefusesCollidingKeys) {
    AssetCacheManifest manifest = AssetCacheManifest::Deserialize(kManifest);
    AssetManifestDatabase database;
    database.Refresh(manifest);
    EXPECT_TRUE(database.GetBundleManifest("Bundles/ui", "hd"));
    // The variant is part of the key: the bundle exists as "HD", and asking for it without a
    // variant finds nothing.
    EXPECT_FALSE(database.GetBundleManifest("bundles/ui", ""));
    EXPECT_TRUE(database.GetAddressableManifest("SHOP"));

    manifest.AddressableManifests.push_back({"shop"});
    EXPECT_THROW(database.Refresh(manifest), base::Error);
    // The colliding address has to go first, or the next refusal would not prove that bundles are
    // checked too.
    manifest.AddressableManifests.pop_back();
    manifest.BundleManifests.push_back({"bundles/ui", "hd"});
    EXPECT_THROW(database.Refresh(manifest), base::Error);
}

TEST(Manifest, NamesAndHashesAreTheAgreedOnes) {
    test::TestEngine engine;
    const std::string file = engine.Folder().Write("f", "abc");
    EXPECT_EQ(Utilities::LocalManifestFileName(), "0fea6a13c52b4d4725368f24b045ca84.abb");
    EXPECT_EQ(Utilities::GetHashFile(file), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // The same file gives another value here than from GetHashFile, so the result depends on more
    // than the content. A missing file, and a stop requested beforehand, both give an empty
    // string.
    EXPECT_EQ(Utilities::GetAssetBundleHash(file, "a/b"), "8fa72f3a40a1ef089038396873baef916ac406d1");
    EXPECT_EQ(Utilities::GetAssetBundleHash(file + "-missing", "a/b"), "");

    std::stop_source stop;
    stop.request_stop();
    EXPECT_EQ(Utilities::GetAssetBundleHash(file, "a/b", stop.get_token()), "");
}

TEST(Addresses, AReferenceIsResolvedAgainstItsBase) {
    // A base without a final slash loses its last segment before the reference is applied: from
    // /res/1 with ../a the "1" goes first, then "res", which leaves /a. With the slash, /res/1/
    // and ../a give /res/a.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"http://h:81/res/1/", "Android/version", "http://h:81/res/1/Android/version"},
        {"http://h/res/1", "../a?b", "http://h/a?b"},
        {"https://h/res/", "/version", "https://h/version"},
        {"http://h/res/", "", "http://h/res/"},
    };
    for (const auto& [base, relative, result] : cases) EXPECT_EQ(Utilities::CombineUri(base, relative), result);
    EXPECT_NE(test::FailureOf([] { Utilities::CombineUri("res/", "a"); }), "");

    EXPECT_EQ(Utilities::CombineUri(Uri("http://h/res/1/"), "../a"), "http://h/res/a");
    EXPECT_NE(test::FailureOf([] { Uri("res/"); }), "");
}

TEST(CasualFile, TextsAreWrittenWithAMarkAndReadInTheEncodingThatTheirMarkNames) {
    test::TestEngine engine;
    const std::string file = engine.Folder() / "new/folder/f";
    Casual_File::WriteAllText(file, "a😀");
    EXPECT_EQ(base::ReadFile(file), "\xEF\xBB\xBF"s + "a😀");

    const std::string little = "a\0\x3D\xD8\0\xDE"s;
    // The list is built before the loop starts, so its first entry is still the file that
    // WriteAllText made. The 32-bit little-endian mark FF FE 00 00 begins with the 16-bit mark FF
    // FE, so the longer one has to be tried first. ReadAllBytes returns the same unmarked
    // little-endian UTF-16 for all five encodings.
    for (const std::string& bytes : {base::ReadFile(file), "\xFF\xFE" + little, "\xFE\xFF\0a\xD8\x3D\xDE\0"s,
                                     "\xFF\xFE\0\0a\0\0\0\0\xF6\x01\0"s, "\0\0\xFE\xFF\0\0\0a\0\x01\xF6\0"s}) {
        Casual_File::WriteAllBytes(file, bytes);
        EXPECT_EQ(Casual_File::ReadAllText(file), "a😀");
        EXPECT_EQ(Casual_File::ReadAllBytes(file), little);
    }

    Casual_File::WriteAllBytes(file, "abc");
    // Without a mark the bytes are taken as UTF-16: "ab" is one unit, and the single "c" left over
    // becomes U+FFFD, stored as FD FF.
    EXPECT_EQ(Casual_File::ReadAllBytes(file), "ab\xFD\xFF");
}

TEST(CasualFile, LinesEndInAnyWayAndFailuresAreLogged) {
    test::TestEngine engine;
    const std::string file = engine.Folder() / "folder/f";
    Casual_File::WriteWithLine(file, {"a\r\nb\rc", ""});
    EXPECT_THAT(Casual_File::ReadWithLine(file), Optional(ElementsAre("a", "b", "c", "")));
    Casual_File::WriteWithLine(file, {});
    // No lines at all leave just the mark in the file, and that reads back as an empty list, not
    // as one empty line.
    EXPECT_EQ(FileUtils::LoadByteFile(file), "\xEF\xBB\xBF");
    EXPECT_THAT(Casual_File::ReadWithLine(file), Optional(ElementsAre()));

    // File calls end a name at the first zero byte, so without the check this would write to the
    // file itself.
    Casual_File::WriteAllText(file + "\0tail"s, "x");
    Casual_File::WriteAllText(engine.Folder() / "folder", "x");
    EXPECT_THAT(engine.TakeErrors(), ElementsAre(HasSubstr("zero byte"), HasSubstr("cannot write")));
    EXPECT_ANY_THROW(Casual_File::DeleteDirectory(engine.Folder() / "folder"));

    Casual_File::Delete(file);
    // A missing file gives no value, which sets it apart from an empty one. LoadStringFile further
    // down returns an empty string for both and tells them apart only by its log line.
    EXPECT_FALSE(Casual_File::ReadWithLine(file));
    EXPECT_FALSE(Casual_File::ReadAllText(file));
    EXPECT_THAT(engine.TakeErrors(), ElementsAre(file + "不存在 (there is no such file)", HasSubstr(file)));
    EXPECT_EQ(FileUtils::LoadStringFile(file), "");
    EXPECT_EQ(engine.CountLogged("LoadStringFile. Path Inexistent: " + file), 1);
}

TEST(CasualPath, CutsAndJoinsAtSlashes) {
    EXPECT_EQ(Casual_Path::GetDirectoryName("a/b/c.txt"), "a/b");
    EXPECT_EQ(Casual_Path::GetDirectoryName("c.txt"), "");
    // SplitPath keeps the empty parts, which is why leading, doubled and final slashes survive the
    // round trip.
    EXPECT_EQ(Casual_Path::CombinePath(Casual_Path::SplitPath("/a//b/")), "/a//b/");
}

TEST(IniReader, KeepsTheFirstValueOfEachKeyOfEachSection) {
    IniReader ini;
    // "a=1" stands before the first section and is dropped, as are the ";" line and the line with
    // an empty key. "[]" does not leave the section, so "k = v" lands in "s" with its spaces kept.
    // X repeats x when case is ignored, so 2 stays. The later [s] adds to the earlier one, and y
    // is split at its first equals sign.
    ini.Parse("a=1\n[S]\r\nx=2\nX=3\n;c=4\n[]\n=5\nk = v\n[t]\n[s]\ny=4.5=\nz=0.25");
    // Parsing again adds to the data instead of replacing it, so an empty text changes nothing.
    ini.Parse("");
    const std::map<std::string, IniReader::Section> expected{
        {"s", {{"x", "2"}, {"k ", " v"}, {"y", "4.5="}, {"z", "0.25"}}}, {"t", {}}};
    EXPECT_EQ(ini.Data(), expected);
    EXPECT_EQ(ini.GetInt("S", "X", -1), 2);
    // "0.25" is not a whole number, so GetInt returns the fallback instead of cutting it to 0.
    EXPECT_EQ(ini.GetInt("s", "z", -1), -1);
    EXPECT_EQ(ini.GetFloat("s", "z", -1), 0.25f);
    EXPECT_EQ(ini.GetString("t", "x", "none"), "none");
}

}  // namespace
}  // namespace adit::assets
