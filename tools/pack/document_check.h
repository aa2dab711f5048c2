#pragma once

#include "base/settings.h"
#include "pack/source_folder.h"

namespace adit::pack {

/// Reads every scene and template of a source folder as the game would read it, so that a misspelt field is found
/// before anything is written, and not when the panel opens. Whatever is wrong is an error that names the file and the
/// field.
void CheckDocuments(const std::filesystem::path& source, const base::Settings& settings, const ContentPlan& plan);

}  // namespace adit::pack
