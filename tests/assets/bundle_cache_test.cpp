#include "assets/update/bundle_cache.h"

#include <gmock/gmock.h>

#include "assets/files/file_utils.h"
#include "assets/utilities.h"
#include "base/file.h"
#include "support/temp_folder.h"
#include "support/test_engine.h"

namespace adit::assets {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Optional;

/// Has the calls of one kind on one path fail with an error, for as long as it lives: errors that a process run as root
/// never meets.
class FailingCalls {
public:
    FailingCalls(base::FileCall call, fs::path path, int code) {
        base::FailFiles([=](base::FileCall made, const fs::path& on) { return made == call && on == path ? code : 0; });
    }
    FailingCalls(const FailingCalls&) = delete;
    ~FailingCalls() { base::FailFiles(nullptr); }
};

struct CachedBundle : testing::Test {
    test::TestEngine engine;
    const test::TempFolder folder;
    const BundleCache cache{(folder / "cache").string(), (folder / "tmp").string()};
    const std::string file = folder.Write("cache/bundles/a", "a");
    const BundleManifest bundle{.Name = "bundles/a",
                                .Path = "bundles/a",
                                .Hash = Utilities::GetAssetBundleHash(file, "bundles/a", test::TestEngine::kBundleSalt),
                                .Length = 1};
};

TEST_F(CachedBundle, ThatReadsWithAnErrorOfTheMediumIsDamagedAndOneThatMayNotBeReadIsNot) {
    {
        const FailingCalls failing(base::FileCall::Read, file, EIO);
        EXPECT_THAT(cache.Damage(bundle, true), Optional(HasSubstr("Input/output error")));
    }
    {
        // It may be read later, and is never fetched again for it.
        const FailingCalls failing(base::FileCall::Look, file, EACCES);
        EXPECT_EQ(cache.Damage(bundle, true), std::nullopt);
        EXPECT_THROW(FileUtils::FileExists(file), base::FileError);
    }
    EXPECT_TRUE(fs::exists(file));
    EXPECT_TRUE(FileUtils::FileExists(file));
}

}  // namespace
}  // namespace adit::assets
