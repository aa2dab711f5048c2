#pragma once

#include <filesystem>

namespace adit::pack {

/// Gives the source folder's settings.json a scriptKey and a bundleSalt of its own, drawn from the system's
/// cryptographic random source, so that no other game can read its scripts or pass its bundles' checks. Every other
/// member stays as it was, in its place.
void WriteOwnKeys(const std::filesystem::path& source);

}  // namespace adit::pack
