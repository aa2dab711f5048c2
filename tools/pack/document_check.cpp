#include "pack/document_check.h"

#include <unistd.h>

#include "app/wiring.h"
#include "base/error.h"
#include "base/file.h"
#include "engine/application.h"
#include "engine/object_builder.h"
#include "engine/resources.h"
#include "engine/scenes.h"

namespace adit::pack {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTemplateEnding = ".template.json";

/// A bundle as it will be written, so that its documents find the assets beside them and in the other bundles.
class PlannedBundle final : public engine::AssetLibrary {
public:
    explicit PlannedBundle(const BundleEntries& entries) : m_Entries(entries) {
        for (const auto& [name, entry] : entries) m_Names.push_back(name);
    }

    const std::vector<std::string>& AssetNames() const override { return m_Names; }

    base::Bytes ReadBytes(const std::string& name) const override {
        const BundleEntry& entry = m_Entries.at(name);
        return entry.converted ? *entry.converted : base::ReadFile(entry.file);
    }

private:
    const BundleEntries& m_Entries;
    std::vector<std::string> m_Names;
};

/// An application of the source folder's own, whose writable folder goes when it does.
struct Reader {
    explicit Reader(const fs::path& source, const base::Settings& settings)
        : dataFolder(fs::temp_directory_path() / fmt::format("adit-pack-{}", getpid())),
          application({.package = source, .dataFolder = dataFolder, .settings = settings}) {
        app::RegisterTypes();
    }
    ~Reader() {
        std::error_code ignored;
        fs::remove_all(dataFolder, ignored);
    }

    fs::path dataFolder;
    engine::Application application;
};

void BuildScene(engine::AssetLibrary& library, const base::Bytes& bytes, const std::string& name) {
    engine::ObjectBuilder(library).BuildObjects(base::JsonValue::Parse(bytes, name)["objects"].Items());
}

void CheckDocument(engine::AssetLibrary& library, const std::string& name, const fs::path& file) {
    try {
        if (name.ends_with(kTemplateEnding))
            library.Resolve(name);
        else if (name.ends_with(engine::Scenes::kEnding))
            BuildScene(library, library.ReadBytes(name), name);
    } catch (const std::exception& failure) {
        // The reader names the document by its entry, which the author does not see.
        std::string_view problem = failure.what();
        if (problem.starts_with(name + ": ")) problem.remove_prefix(name.size() + 2);
        throw base::Error("{}: {}", file.string(), problem);
    }
}

}  // namespace

void CheckDocuments(const fs::path& source, const base::Settings& settings, const ContentPlan& plan) {
    const Reader reader(source, settings);
    engine::Resources& resources = engine::Resources::Instance();
    std::error_code absent;
    for (const fs::directory_entry& scene : fs::directory_iterator(source / "scenes", absent))
        if (scene.path().string().ends_with(engine::Scenes::kEnding))
            BuildScene(resources, base::ReadFile(scene.path()), scene.path().string());

    std::vector<engine::Handle<PlannedBundle>> bundles;
    for (const BundlePlan& bundle : plan.bundles) bundles.push_back(engine::Create<PlannedBundle>(bundle.entries));
    for (size_t index = 0; index < bundles.size(); ++index)
        for (const auto& [name, entry] : plan.bundles[index].entries) CheckDocument(*bundles[index], name, entry.file);
    for (const engine::Handle<PlannedBundle>& bundle : bundles) engine::DestroyImmediate(bundle);
}

}  // namespace adit::pack
