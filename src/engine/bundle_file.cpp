/*
 * Finds entries by lower-case name in a ZIP file opened through libzip and holds them to the size
 * and checksum that the file states. The constructor builds the sorted name index. After that a
 * read locks m_Lock, opens the entry and pulls pieces until libzip reports the end. Failed reads
 * meet in Fail(), which for damage also puts the path on a process-wide list that TakeDamaged()
 * empties.
 */
#include "engine/bundle_file.h"

#include <algorithm>
#include <atomic>
#include <map>

#include <zip.h>

#include "base/error.h"
#include "base/statics.h"
#include "base/text.h"

namespace adit::engine {
namespace {

constexpr size_t kFirstPieceSize = 256 * 1024;

struct DamagedFiles {
    std::mutex lock;
    // Lets TakeDamaged() return without the lock when there is nothing to take. It is set and
    // cleared under the lock, together with `paths`.
    std::atomic<bool> any = false;
    std::vector<std::filesystem::path> paths;
};

/// What a file's bytes say, unlike a file that could not be read just now.
bool IsDamage(const zip_error_t* error) {
    switch (zip_error_code_zip(error)) {
        case ZIP_ER_CRC:
        case ZIP_ER_ZLIB:
        case ZIP_ER_INCONS:
        case ZIP_ER_EOF:
        case ZIP_ER_COMPNOTSUPP:
        case ZIP_ER_COMPRESSED_DATA: return true;
        // A read error counts as damage only when the system reports EIO, a fault of the device;
        // other system errors may pass.
        case ZIP_ER_READ: return zip_error_code_system(error) == EIO;
        default: return false;
    }
}

// libzip converts each entry's date through the C library's time zone, which the whole process shares.
struct OpeningLock : std::mutex {};

zip_t* Open(const std::filesystem::path& path) {
    if (!std::filesystem::is_regular_file(path)) throw base::Error("no such file");

    const std::lock_guard lock(base::Static<OpeningLock>());
    int code = 0;
    if (zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &code)) return archive;

    zip_error_t error;
    // Takes the system error from errno where the code calls for one, so nothing that may change
    // errno belongs between a failed zip_open and here.
    zip_error_init_with_code(&error, code);
    // Copied, because zip_error_fini frees the text.
    const std::string reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    if (code == ZIP_ER_NOZIP || code == ZIP_ER_INCONS) throw DamagedBundle(reason);
    throw base::Error(reason);
}

}  // namespace

BundleFile::BundleFile(std::filesystem::path path) : m_Path(std::move(path)), m_Archive(Open(m_Path), zip_discard) {
    std::map<std::string, uint64_t> entries;
    const auto count = static_cast<uint64_t>(zip_get_num_entries(m_Archive.get(), 0));
    for (uint64_t entry = 0; entry < count; ++entry) {
        const char* name = zip_get_name(m_Archive.get(), entry, ZIP_FL_ENC_RAW);
        if (!name) throw base::Error(zip_strerror(m_Archive.get()));
        // Names ending in a slash are directories. emplace keeps the first of equal names, so of
        // "A.txt" at 0 and "a.txt" at 3 only entry 0 can be found.
        if (!std::string_view(name).ends_with('/')) entries.emplace(base::ToLower(name), entry);
    }
    for (const auto& [name, entry] : entries) {
        m_Names.push_back(name);
        m_Entries.push_back(entry);
    }
}

void BundleFile::Fail(const std::string& name, std::string_view why, bool damage) const {
    if (!damage) throw base::Error("{}: {}: {}", m_Path.string(), name, why);
    DamagedFiles& files = base::Static<DamagedFiles>();
    const std::lock_guard lock(files.lock);
    if (std::find(files.paths.begin(), files.paths.end(), m_Path) == files.paths.end()) files.paths.push_back(m_Path);
    files.any = true;
    throw DamagedBundle("{}: {}: {}", m_Path.string(), name, why);
}

BundleFile::Entry BundleFile::OpenEntry(const std::string& name) const {
    // The search is exact, so the caller must pass the name in lower case.
    const auto found = std::lower_bound(m_Names.begin(), m_Names.end(), name);
    if (found == m_Names.end() || *found != name) Fail(name, "no such entry", false);
    const uint64_t entry = m_Entries[static_cast<size_t>(found - m_Names.begin())];

    zip_stat_t stated;
    if (zip_stat_index(m_Archive.get(), entry, 0, &stated) != 0)
        Fail(name, zip_strerror(m_Archive.get()), IsDamage(zip_get_error(m_Archive.get())));
    if (stated.comp_method != ZIP_CM_STORE && stated.comp_method != ZIP_CM_DEFLATE)
        Fail(name, "neither stored nor deflated", true);
    Entry opened{{zip_fopen_index(m_Archive.get(), entry, 0), zip_fclose}, stated.size};
    if (!opened.file) Fail(name, zip_strerror(m_Archive.get()), IsDamage(zip_get_error(m_Archive.get())));
    return opened;
}

size_t BundleFile::ReadPiece(const std::string& name, const Entry& entry, char* buffer, size_t size) const {
    const zip_int64_t count = zip_fread(entry.file.get(), buffer, size);
    if (count < 0) {
        Fail(name, zip_file_strerror(entry.file.get()), IsDamage(zip_file_get_error(entry.file.get())));
    }
    return static_cast<size_t>(count);
}

base::Bytes BundleFile::Read(const std::string& name) const {
    // Declared before the entry, so the entry is closed while the lock is still held, also when
    // something throws.
    const std::lock_guard lock(m_Lock);
    const Entry entry = OpenEntry(name);

    // There is always room for a byte too many, because libzip checks the sum only when it is read past the end.
    base::Bytes bytes;
    size_t filled = 0;
    while (filled <= entry.size) {
        // For a stated 1,000,000 bytes the buffer grows to 262,145, then 786,435, then 1,000,001,
        // each time only once it is full. An entry that states gigabytes but holds ten bytes costs
        // only the first piece.
        if (filled == bytes.size()) bytes.resize(std::min<uint64_t>(entry.size, 2 * filled + kFirstPieceSize) + 1);
        const size_t count = ReadPiece(name, entry, bytes.data() + filled, bytes.size() - filled);
        if (count == 0) break;
        filled += count;
    }
    // Too few bytes end the loop early; too many fill the spare byte and make `filled` one more
    // than the size.
    if (filled != entry.size) Fail(name, "its size is not the stated one", true);
    bytes.resize(filled);
    return bytes;
}

void BundleFile::Check(const std::string& name) const {
    const std::lock_guard lock(m_Lock);
    const Entry entry = OpenEntry(name);
    const std::unique_ptr<char[]> buffer(new char[kFirstPieceSize]);
    uint64_t read = 0;
    while (const size_t count = ReadPiece(name, entry, buffer.get(), kFirstPieceSize)) {
        read += count;
        // Enough to know that the size is wrong, without inflating the rest.
        if (read > entry.size) break;
    }
    if (read != entry.size) Fail(name, "its size is not the stated one", true);
}

std::vector<std::filesystem::path> BundleFile::TakeDamaged() {
    DamagedFiles& files = base::Static<DamagedFiles>();
    if (!files.any) return {};
    const std::lock_guard lock(files.lock);
    files.any = false;
    return std::exchange(files.paths, {});
}

}  // namespace adit::engine
