/*
 * Starts, feeds and stops the script VM. Reboot() tears down the old one, makes a reader, loads
 * the bundles if the build uses them, creates the VM and a frame later runs Game and its Boot.
 * Loading goes through the current LuaFileUtils, and m_Lua being null is what marks the VM as
 * stopped: CallFunction and LuaGC then do nothing, while calls through Running() throw.
 */
#include "script/lua_manager.h"

#include "assets/config/config_scheduler.h"
#include "base/log.h"
#include "core/build_switches.h"
#include "core/settings.h"
#include "engine/application.h"
#include "engine/time.h"
#include "lua/pb/pb.h"
#include "lua/watchdog.h"
#include "script/util.h"

namespace adit {

script::LuaManager& core::Base::LuaManager() {
    return *facade().GetManager<script::LuaManager>(script::LuaManager::kName);
}

}  // namespace adit

namespace adit::script {
namespace {

constexpr const lua::NativeModule* LUA_LIB_LIST[] = {
    &lua::kPb, &lua::kLpeg, &lua::kBit, &lua::kSocketCore, &lua::kCjson, &lua::kCjsonSafe,
};

// Folders below the data path, in search order: the first one that holds a script wins. CreateVm()
// fills in the variant mark.
constexpr std::string_view LUA_SEARCH_PATH_LIST[] = {
    "/ScriptHost/Binding/Lua",
    "/ScriptHost/Binding/Lua/protobuf",
    "/BuildResData/ResLua/message",
    "/BuildResData/ResLua/UILogic",
    "/BuildResData/ResLua/UILogic/Base",
    "/BuildResData/ResLua/UILogic/View",
    "/BuildResData/ResLua/UILogic/Widget",
    "/BuildResData/ResLua/SvnVersion",
    "/BuildResData/ResLua/Common",
    "/BuildResData/ResLua/Manager",
    "/Documents/<$VARIANT>",
};

// Looks up the current reader at each call instead of keeping a pointer, so a disposed reader is
// not used: the read then finds nothing.
lua::ScriptSource CurrentReader() {
    return {
        .read =
            [](std::string_view name) {
                LuaFileUtils* reader = LuaFileUtils::Instance();
                return reader ? reader->ReadFile(name) : std::nullopt;
            },
        .explainMissing =
            [](std::string_view name) {
                const LuaFileUtils* reader = LuaFileUtils::Instance();
                return reader ? reader->FindFileError(name) : "";
            },
    };
}

}  // namespace

engine::Handle<LuaManager> LuaManager::Find() {
    return facade().FindManager<LuaManager>(kName);
}

std::vector<std::string_view> LuaManager::LinkedModuleNames() {
    std::vector<std::string_view> names;
    for (const lua::NativeModule* module : LUA_LIB_LIST) names.push_back(module->name);
    return names;
}

engine::Routine LuaManager::Reboot() {
    Dispose();
    m_Loader = std::make_unique<LuaLoader>();
    const bool fromBundles = core::BuildSwitches::Instance().LuaBundle();
    if (fromBundles) {
        const assets::AssetHandlePtr code = m_AssetTerminal.RequestAssetAsync(kCodeBundle);
        co_await *code;
        // The reader tries bundles in the order added, so a script found in both comes from
        // "code".
        m_Loader->AddSearchBundle("code", code->GetAsset<engine::AssetBundle>());
        m_Loader->AddSearchBundle("config", assets::ConfigScheduler::Instance().ConfigBundle());
    }
    // Has to come before CreateVm(), which picks the variant folder by it.
    m_Loader->beZip = fromBundles;
    CreateVm();
    co_await engine::NextFrame();

    Base::LuaManager().DoFile("Game");
    Util::CallMethod("Game", "Boot");
}

void LuaManager::CreateVm() {
    m_Lua = std::make_unique<lua::Vm>(CurrentReader());
    // The lambda holds a bare pointer to the VM, so Dispose() must clear it before the VM goes.
    base::LogHub::Instance().SetOrigin([vm = m_Lua.get()] { return vm->CallingPlace(); });
    m_Lua->LimitCalls(core::Settings().Number("scriptTimeLimit", lua::Watchdog::kDefaultLimit));
    for (const lua::NativeModule* module : LUA_LIB_LIST) m_Lua->OpenModule(*module);

    const double start = engine::Time::RealSinceStartup();
    m_Lua->BindSurface();
    base::Log::Info("Register lua type cost time: {0:.4f}", engine::Time::RealSinceStartup() - start);

    // With files and a variant "v1" the last folder becomes "/Documents/v1/", searched as
    // "/Documents/v1/?.lua" below the data path; with bundles the mark is replaced by nothing.
    const std::string variant = m_Loader->beZip ? "" : assets::ConfigScheduler::Instance().ConfigVariant() + '/';
    for (const std::string_view entry : LUA_SEARCH_PATH_LIST)
        AddSearchPath(engine::Application::Instance().DataPath().string() +
                      base::ReplaceAll(entry, "<$VARIANT>", variant));

    m_Lua->Start(*this);
    // Dispose() detaches the pump but leaves the component on the owner, so a reboot finds it and
    // does not add a second.
    const engine::Handle<lua::ScriptPump> pump = Owner().GetComponent<lua::ScriptPump>();
    (pump ? pump : Owner().AddComponent<lua::ScriptPump>())->Attach(m_Lua.get());
}

void LuaManager::AddSearchPath(std::string_view folder) {
    std::string pattern = base::ReplaceAll(folder, "\\", "/");
    if (!pattern.starts_with('/')) throw base::Error("{} is not a full path", folder);
    // Both "/lua" and "/lua/" become "/lua/?.lua", so the reader sees the two as one pattern.
    pattern += pattern.ends_with('/') ? "?.lua" : "/?.lua";
    // The VM's module path grows only when the reader took the pattern as new, so a repeated
    // folder is not appended twice.
    if (m_Loader->AddSearchPath(pattern)) m_Lua->AppendModulePath(pattern);
}

void LuaManager::Dispose() {
    if (m_Lua) {
        // The pump and the log origin both point to the VM, so they let go of it before it is
        // destroyed.
        if (const engine::Handle<lua::ScriptPump> pump = Owner().GetComponent<lua::ScriptPump>()) pump->Attach(nullptr);
        base::LogHub::Instance().SetOrigin(nullptr);
        m_Lua.reset();
        // Drops the index, whose keys are views of the bundles' names, before the asset terminal
        // is closed.
        m_Loader->Dispose();
    }
    // Outside the test, because Reboot() requests the code bundle before there is a VM.
    m_AssetTerminal.Close();
}

lua::Vm& LuaManager::Running() const {
    if (!m_Lua) throw base::Error("Lua虚拟机未启动");
    return *m_Lua;
}

void LuaManager::DoFile(std::string_view name) {
    Running().DoFile(name);
}

lua::ScriptValues LuaManager::DoString(std::string_view text) {
    return Running().DoString(text);
}

lua::ScriptFunction LuaManager::GetFunction(std::string_view dottedName) const {
    return Running().GetFunction(dottedName);
}

lua::ScriptTable LuaManager::NewTable() const {
    return Running().NewTable();
}

lua::ScriptValues LuaManager::CallFunction(std::string_view dottedName, std::span<const lua::ScriptValue> args) {
    // With no VM the result is empty, but a name that a running VM does not know throws.
    if (!m_Lua) return {};
    const lua::ScriptFunction function = m_Lua->GetFunction(dottedName);
    if (!function) throw base::Error("<{}>不存在!", dottedName);
    return function.Invoke(args);
}

void LuaManager::LuaGC() {
    if (m_Lua) m_Lua->CollectGarbage();
}

}  // namespace adit::script
