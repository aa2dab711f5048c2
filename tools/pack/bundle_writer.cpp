/*
 * Writes a bundle as a zip archive through libzip, giving each entry the same date, time and
 * permissions so that equal input gives equal bytes. WriteBundle hands the entries to Add one by
 * one, and libzip reads and compresses their contents when the archive is closed.
 */
#include "pack/bundle_writer.h"

#include <memory>

#include <zip.h>

#include "base/error.h"
#include "base/file.h"

namespace adit::pack {
namespace {

// Noon on 1 January 2000, which exists in every time zone.
constexpr zip_uint16_t kDosDate = (2000 - 1980) << 9 | 1 << 5 | 1;
// The hour starts at bit 11, so noon is 12 << 11 = 24576.
constexpr zip_uint16_t kDosTime = 12 << 11;

// The Unix mode sits in the upper 16 bits: a regular file, rw-r--r--.
constexpr zip_uint32_t kFileAttributes = 0100644u << 16;
constexpr zip_uint32_t kDeflateLevel = 6;

// Converted bytes are not copied, so the entries must live until zip_close.
bool Add(zip_t* archive, const std::string& name, const BundleEntry& entry) {
    zip_source_t* source = entry.converted
                               ? zip_source_buffer(archive, entry.converted->data(), entry.converted->size(), 0)
                               : zip_source_file(archive, entry.file.c_str(), 0, 0);
    const zip_int64_t added = source ? zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (added < 0) {
        // The archive owns the source only after a successful add.
        zip_source_free(source);
        return false;
    }

    const auto index = static_cast<zip_uint64_t>(added);
    // PNG and Ogg are compressed already, so they are stored as they are.
    const bool dense = name.ends_with(".png") || name.ends_with(".ogg");
    return zip_set_file_compression(archive, index, dense ? ZIP_CM_STORE : ZIP_CM_DEFLATE, kDeflateLevel) == 0 &&
           zip_file_set_dostime(archive, index, kDosTime, kDosDate, 0) == 0 &&
           zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX, kFileAttributes) == 0;
}

}  // namespace

void WriteBundle(const std::filesystem::path& path, const BundleEntries& entries) {
    // libzip writes no archive without entries. Such a one is its closing record alone.
    if (entries.empty()) return base::WriteFileAtomically(path, "PK\x05\x06" + base::Bytes(18, '\0'));

    std::filesystem::create_directories(path.parent_path());
    // Leaving by an exception discards the archive unwritten.
    std::unique_ptr<zip_t, decltype(&zip_discard)> archive(zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr),
                                                           zip_discard);
    if (!archive) throw base::Error("cannot create {}", path.string());
    // The map's order by name fixes the order in the bundle.
    for (const auto& [name, entry] : entries) {
        if (!Add(archive.get(), name, entry))
            throw base::Error("{}: {}", entry.file.string(), zip_strerror(archive.get()));
    }

    // Closing frees the archive only when it succeeds.
    if (zip_close(archive.get()) != 0)
        throw base::Error("cannot write {}: {}", path.string(), zip_strerror(archive.get()));
    static_cast<void>(archive.release());
}

}  // namespace adit::pack
