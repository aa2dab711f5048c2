/*
 * Lists the files below a folder once, when it is constructed, and finds them by lower-case path
 * relative to that folder. The sorted names serve the search by prefix, and the map leads from a
 * name to the file that ReadBytes opens. A missing folder gives an empty library, not an error.
 */
#include "engine/resources.h"

#include <algorithm>

#include "base/file.h"
#include "base/statics.h"
#include "engine/application.h"

namespace adit::engine {

Resources& Resources::Instance() {
    struct Slot : Handle<Resources> {};
    Handle<Resources>& resources = base::Static<Slot>();
    if (!resources) resources = Create<Resources>(Application::Instance().DataPath() / "resources");
    return *resources;
}

Resources::Resources(const std::filesystem::path& folder) {
    if (!std::filesystem::is_directory(folder)) return;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = base::ToLower(entry.path().lexically_relative(folder).string());
        // Names that differ only in case become one. The first file met keeps it, and the failed
        // insertion keeps the name from being listed twice.
        if (entry.is_regular_file() && m_Files.emplace(name, entry.path()).second) m_Names.push_back(name);
    }
    // NamesFor searches by halves and needs this order.
    std::sort(m_Names.begin(), m_Names.end());
}

base::Bytes Resources::ReadBytes(const std::string& name) const {
    return base::ReadFile(m_Files.at(name));
}

std::vector<std::string> Resources::NamesFor(std::string_view path) const {
    const std::string stem = base::ToLower(path);
    std::vector<std::string> names;
    // Names that start with the stem lie next to each other. For "icons/play" the run may hold
    // "icons/play.png" and "icons/player.png"; only the first equals the stem plus its importer's
    // ending, so only it is returned.
    for (auto name = std::lower_bound(m_Names.begin(), m_Names.end(), stem);
         name != m_Names.end() && name->starts_with(stem); ++name) {
        const AssetImporters::Entry* importer = AssetImporters::Instance().For(*name);
        if (*name == stem || (importer && *name == stem + importer->ending)) names.push_back(*name);
    }
    return names;
}

}  // namespace adit::engine
