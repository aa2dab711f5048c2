#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "base/bytes.h"
#include "base/error.h"

struct zip;
struct zip_file;

namespace adit::engine {

/// A file that is not a whole ZIP file.
class DamagedBundle : public base::Error {
public:
    using base::Error::Error;
};

/// An open ZIP file whose entries are stored or deflated. Any thread may read it.
class BundleFile {
public:
    /// Throws for a file that is missing or cannot be read, and DamagedBundle for one that is not whole.
    explicit BundleFile(std::filesystem::path path);

    const std::filesystem::path& Path() const { return m_Path; }

    /// In lower case, and in name order.
    const std::vector<std::string>& Names() const { return m_Names; }

    /// Memory grows with what the entry really holds, whatever it claims. A damaged entry is a DamagedBundle, and the
    /// file is noted for TakeDamaged(); any other failure is an error.
    base::Bytes Read(const std::string& name) const;

    /// Reads the entry through, keeping nothing, and fails as Read() would.
    void Check(const std::string& name) const;

    /// The files in which a read has found damage since the last call, once each: for the owner of the files, who may
    /// replace them. Any thread.
    static std::vector<std::filesystem::path> TakeDamaged();

private:
    struct Entry {
        std::unique_ptr<zip_file, int (*)(zip_file*)> file;
        uint64_t size;
    };

    /// Throws, a DamagedBundle that notes the file for TakeDamaged() when it is `damage`.
    [[noreturn]] void Fail(const std::string& name, std::string_view why, bool damage) const;

    // These two want m_Lock held.
    Entry OpenEntry(const std::string& name) const;
    size_t ReadPiece(const std::string& name, const Entry& entry, char* buffer, size_t size) const;

    std::filesystem::path m_Path;
    std::vector<std::string> m_Names;

    /// For each name, its entry's place in the archive.
    std::vector<uint64_t> m_Entries;

    mutable std::mutex m_Lock;
    std::unique_ptr<zip, void (*)(zip*)> m_Archive;
};

}  // namespace adit::engine
