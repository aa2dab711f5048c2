/*
 * Takes the lock on a data folder a second time while it is held and reads the words of the
 * failure, then checks that the lock ends with its holder and that a folder that cannot be made is
 * reported.
 */
#include "app/data_folder_lock.h"

#include <gmock/gmock.h>

#include "support/temp_folder.h"
#include "support/test_engine.h"

namespace adit::app {
namespace {

using testing::AllOf;
using testing::HasSubstr;

TEST(DataFolderLock, OneHolderAtATimeAndTheFolderIsNamed) {
    const test::TempFolder folder;
    const std::filesystem::path data = folder / "new/data";
    {
        const DataFolderLock first(data);
        EXPECT_TRUE(is_directory(data));
        EXPECT_THAT(test::FailureOf([&] { DataFolderLock second(data); }),
                    AllOf(HasSubstr(data.string() + ": the data folder is in use by another process ("),
                          HasSubstr(std::to_string(getpid()))));
        const DataFolderLock elsewhere(folder / "other");

        // Whatever else the file holds stays out of the line.
        folder.Write("new/data/lock", "0\nforged");
        // The lock still holds after its file is overwritten, but the message now has no
        // parenthesis with a process number.
        EXPECT_THAT(test::FailureOf([&] { DataFolderLock second(data); }),
                    testing::EndsWith("in use by another process; give another with --data"));
    }
    // The first holder was destroyed at the end of the block, which frees the folder.
    const DataFolderLock again(data);

    // Where the folder cannot be made, the line says so.
    folder.Write("file", "");
    EXPECT_THAT(test::FailureOf([&] { DataFolderLock inside(folder / "file/data"); }),
                HasSubstr((folder / "file/data").string() + ": cannot make the data folder"));
}

}  // namespace
}  // namespace adit::app
