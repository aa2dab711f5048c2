/*
 * Keeps the loaders by key in m_LoaderRoster and the receptionists by identifier in
 * m_ReceptionistArray. A loader enters through FindOrAddLoader() and, when it loads step by step,
 * passes from m_LoadingQueue into one of m_LoadingPipelines, which are stepped each frame. Losing
 * its last reference does not dispose it: GarbageCollection(), Recovery() or OnDestroy() does.
 * Removing a damaged bundle or setting a version aside raises AssetsDirty, and LaunchBegin()
 * clears it.
 */
#include "assets/asset_scheduler.h"

#include <algorithm>

#include "assets/asset_scheduler_bundle.h"
#include "assets/utilities.h"
#include "base/file.h"
#include "base/log.h"
#include "core/runtime_scheduler.h"
#include "core/scheduler_manager.h"
#include "engine/asset_bundle.h"
#include "engine/bundle_file.h"

namespace adit::assets {
namespace {

// A loader is made inside the one that needs it, so the length of a chain of dependencies must be bounded.
constexpr size_t kMaxDependencyDepth = 128;

}  // namespace

void AssetScheduler::OnSchedulerRegister() {
    core::SchedulerManager::Register(AddTo<AssetSchedulerBundleAndroid>, 100);
}

base::Event<>& AssetScheduler::Recovering() {
    // A type local to this function gives base::Static a slot that no other code can name.
    struct Slot : base::Event<> {};
    return base::Static<Slot>();
}

void AssetScheduler::OnCreate() {
    m_ReceptionistArray.reserve(RECEPTIONIST_ARRAY_INITIALIZE_CAPACITY);
    // These must come first: an identifier is the place in the array, so the internal ones are 0
    // to INTERNAL_RECEPTIONIST_ID_MAX.
    for (int32_t id = 0; id <= INTERNAL_RECEPTIONIST_ID_MAX; ++id) AddReceptionist().Wake();
}

void AssetScheduler::OnDestroy() {
    // What the last frame found damaged is removed all the same, so that the next launch fetches it.
    ReportDamagedReads();
    // A handle may outlive the service, and must not go on loading without it.
    Active = false;
    for (size_t id = 0; id < m_ReceptionistArray.size(); ++id) m_ReceptionistArray[id]->Sleep();
    DisposeLoaders(m_LoaderRoster.size());
}

void AssetScheduler::OnFrame() {
    ReportDamagedReads();
    // Stepping comes before the ticks, so a load that ends in this step is called back in the same
    // frame.
    for (AssetLoaderPtr& slot : m_LoadingPipelines) StepPipeline(slot);

    // A callback may open a terminal, and so add to the array.
    for (size_t id = 0; id < m_ReceptionistArray.size(); ++id) m_ReceptionistArray[id]->Tick();
}

void AssetScheduler::StepPipeline(AssetLoaderPtr& slot) {
    if (slot && !slot->Next()) slot.reset();
    // A freed slot is filled in the same frame. Loaders that have ended while queued, or end at
    // their first step, take no slot: with A disposed, B done at once and C still loading, the
    // slot gets C.
    while (!slot && !m_LoadingQueue.empty()) {
        AssetLoaderPtr loader = std::move(m_LoadingQueue.front());
        m_LoadingQueue.pop_front();
        if (loader->KeepWaiting() && loader->Next()) slot = std::move(loader);
    }
}

void AssetScheduler::LaunchBegin() {
    Active = false;
    AssetsDirty = false;
}

engine::Routine AssetScheduler::Recovery() {
    Recovering().RaiseGuarded();
    for (size_t index = 0; index < m_ReceptionistArray.size(); ++index) {
        AssetReceptionist& receptionist = *m_ReceptionistArray[index];
        receptionist.Sleep();
        // Client receptionists go back to the pool, and their changed sequence makes the terminals
        // given out for them stale.
        if (receptionist.Identifier() > INTERNAL_RECEPTIONIST_ID_MAX)
            m_ReceptionistPool.insert(receptionist.Identifier());
        else
            receptionist.Wake();
    }
    co_await engine::NextFrame();

    while (!m_LoaderRoster.empty()) {
        DisposeLoaders(RECOVERY_DISPOSE_STEP + 1);
        co_await engine::NextFrame();
    }
    for (const auto& bundle : engine::AssetBundle::AllLoaded())
        base::Log::Error(" >>>> AssetScheduler: [{}] 未成功卸载 (the bundle is still loaded)", bundle->Name());
    co_await engine::NextFrame();
}

void AssetScheduler::DisposeLoaders(size_t limit) {
    // The entry leaves the roster before Dispose() runs, so a request made meanwhile cannot find
    // the loader; the extracted node keeps it alive for the call.
    for (; limit > 0 && !m_LoaderRoster.empty(); --limit)
        m_LoaderRoster.extract(m_LoaderRoster.begin()).mapped()->Dispose();
}

void AssetScheduler::ReportUnreadable(const std::string& /*name*/, const std::string& path) {
    try {
        // A file that opens now failed only for the moment, as when too many were open.
        const engine::BundleFile file(path);
    } catch (const engine::DamagedBundle& failure) {
        ReportDamaged(path, failure.what());
    } catch (const std::exception&) {
    }
}

void AssetScheduler::ReportDamagedReads() {
    for (const std::filesystem::path& path : engine::BundleFile::TakeDamaged())
        ReportDamaged(path, "an entry of it cannot be read");
}

void AssetScheduler::ReportDamaged(const std::filesystem::path& path, std::string_view damage) {
    // Only the writable cache can be mended: a damaged file of the package stays as it is.
    const std::filesystem::path cache = core::RuntimeScheduler::Instance().PersistentCacheDirectory;
    // Paths are compared as text: with the cache "/c", "/c/b/x" gives "b/x", but "/d/x" gives
    // "../d/x", which leads out of it. Normalising first resolves a ".." inside the path.
    if (cache.empty() || !base::StaysInside(path.lexically_normal().lexically_relative(cache).string())) return;
    std::error_code ignored;
    // Each read of it finds the damage, and the first has removed it.
    if (!std::filesystem::remove(path, ignored)) return;
    std::string name = path.string();
    if (CurrentManifest) {
        for (const BundleManifest& bundle : CurrentManifest->BundleManifests)
            if (std::filesystem::path(Utilities::CombinePath(cache.string(), bundle.Path)) == path) name = bundle.Name;
    }
    base::Log::Error(
        "the installed bundle {} is damaged ({}: {}): it is removed, and fetched again when the launch runs", name,
        path.string(), damage);
    AssetsDirty = true;
}

void AssetScheduler::SetAsideCurrent(std::string_view reason) {
    // CurrentManifest must be set here. Only the first line of the reason is kept; without a line
    // break find() gives npos and substr() keeps it all.
    SetAside = Unbootable{CurrentManifest->Version.Value, std::string(reason.substr(0, reason.find('\n')))};
    base::Log::Error(
        "version {} of the installed content cannot boot ({}): it is set aside, and the launch boots the built-in "
        "content until the server offers another version",
        SetAside->version, SetAside->reason);
    try {
        SetAside->Write(core::RuntimeScheduler::Instance().PersistentCacheDirectory);
    } catch (const std::exception& failure) {
        base::Log::Error("{}: until then, only this run leaves the version aside", failure.what());
    }
    AssetsDirty = true;
}

void AssetScheduler::GarbageCollection(int32_t /*count*/) {
    // Keys are gathered first, because Dispose() gives back references and may change the roster.
    // What it frees waits for the next call: an unheld asset goes in the first, its bundle in the
    // second, that bundle's dependency in the third, if nothing else holds them.
    std::vector<std::string> unheld;
    for (const auto& [key, loader] : m_LoaderRoster)
        if (loader->ReferenceCount() <= 0) unheld.push_back(key);
    for (const std::string& key : unheld)
        if (const auto entry = m_LoaderRoster.extract(key)) entry.mapped()->Dispose();
}

AssetLoaderPtr AssetScheduler::FindOrAddLoader(const std::string& key, const std::function<AssetLoaderPtr()>& make) {
    // A faulted loader is found too, so its load is not tried again until it has been disposed.
    if (const auto found = m_LoaderRoster.find(key); found != m_LoaderRoster.end()) return found->second;

    // The key of a loader being made is not in the roster yet, only in m_UnderConstruction. With x
    // and y under construction, a request for x by y throws "x -> y -> x".
    if (const auto first = std::find(m_UnderConstruction.begin(), m_UnderConstruction.end(), key);
        first != m_UnderConstruction.end()) {
        std::string cycle;
        for (auto link = first; link != m_UnderConstruction.end(); ++link) cycle += *link + " -> ";
        throw DependencyCycle("dependency cycle {}{}", cycle, key);
    }
    if (m_UnderConstruction.size() >= kMaxDependencyDepth)
        throw DependencyCycle("{} lies too deep in a chain of dependencies", key);

    m_UnderConstruction.push_back(key);
    AssetLoaderPtr loader;
    try {
        loader = make();
    } catch (...) {
        // Left in place, the key would make the next request for it look like a cycle.
        m_UnderConstruction.pop_back();
        throw;
    }
    m_UnderConstruction.pop_back();
    return m_LoaderRoster[key] = loader;
}

AssetReceptionist& AssetScheduler::AddReceptionist() {
    const auto id = static_cast<int32_t>(m_ReceptionistArray.size());
    return *m_ReceptionistArray.emplace_back(std::make_unique<AssetReceptionist>(id));
}

AssetReceptionist& AssetScheduler::AllocReceptionist() {
    AssetReceptionist& receptionist =
        m_ReceptionistPool.empty()
            ? AddReceptionist()
            : *m_ReceptionistArray[static_cast<size_t>(m_ReceptionistPool.extract(m_ReceptionistPool.begin()).value())];
    receptionist.Wake();
    return receptionist;
}

void AssetScheduler::RecycleReceptionist(AssetReceptionist* receptionist) {
    if (!receptionist) return;
    if (receptionist->Identifier() <= INTERNAL_RECEPTIONIST_ID_MAX)
        return base::Log::Error("Internal Receptionit 禁止回收 (an internal receptionist is never recycled)");
    receptionist->Sleep();
    m_ReceptionistPool.insert(receptionist->Identifier());
}

AssetReceptionist* AssetScheduler::GetReceptionist(AssetTerminal terminal) {
    const int32_t id = terminal.ReceptionIdentifier;
    // An internal receptionist cannot be reached through a terminal, and an identifier beyond the
    // array gives null.
    if (id <= INTERNAL_RECEPTIONIST_ID_MAX || id >= std::ssize(m_ReceptionistArray)) return nullptr;
    AssetReceptionist& receptionist = *m_ReceptionistArray[static_cast<size_t>(id)];
    return receptionist.Running() && receptionist.Sequence() == terminal.ReceptionSequence ? &receptionist : nullptr;
}

AssetTerminal AssetScheduler::OpenTerminal() {
    // The sequence is read after AllocReceptionist(), whose Wake() may have changed it.
    const AssetReceptionist& receptionist = AllocReceptionist();
    return {receptionist.Identifier(), receptionist.Sequence()};
}

AssetReceptionist* AssetScheduler::GetInternalReceptionist(int32_t id) {
    if (id < 0 || id > INTERNAL_RECEPTIONIST_ID_MAX || id >= std::ssize(m_ReceptionistArray)) return nullptr;
    return m_ReceptionistArray[static_cast<size_t>(id)].get();
}

void AssetScheduler::ClearInternalReceptionist(int32_t id) {
    if (AssetReceptionist* receptionist = GetInternalReceptionist(id)) {
        receptionist->Sleep();
        receptionist->Wake();
    }
}

void AssetScheduler::ObsoleteReleaseAsset(std::string_view name) {
    // ReleaseAsset() by name requests the loader first, so a name that was not held may get a new
    // loader, left unheld until GarbageCollection().
    if (AssetReceptionist* receptionist = GetInternalReceptionist(INTERNAL_RECEPTIONIST_UI_ID))
        receptionist->ReleaseAsset(name, "");
}

}  // namespace adit::assets
