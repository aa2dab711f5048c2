#pragma once

#include <filesystem>
#include <map>
#include <optional>

#include "base/bytes.h"

namespace adit::pack {

struct BundleEntry {
    std::filesystem::path file;

    /// What the file was turned into. Without it the file itself goes in, and is never held in memory.
    std::optional<base::Bytes> converted;
};

/// By the entry's name.
using BundleEntries = std::map<std::string, BundleEntry>;

/// Writes or replaces a bundle. Its bytes depend on nothing but the entries' names and contents.
void WriteBundle(const std::filesystem::path& path, const BundleEntries& entries);

}  // namespace adit::pack
