#pragma once

#include <span>

#include "assets/asset_terminal.h"
#include "core/base.h"
#include "lua/vm.h"
#include "script/lua_file_utils.h"

namespace adit::script {

/// The owner of the script VM. A script's error reaches the caller of any operation here as a lua::ScriptError.
class LuaManager : public core::Manager {
public:
    static constexpr std::string_view kName = "LuaScriptMgr";

    /// The bundle of the scripts, when they come from bundles.
    static constexpr std::string_view kCodeBundle = "bundles/lua/code";

    /// The one that the facade has, if it has one; unlike Base::LuaManager(), this makes none.
    static engine::Handle<LuaManager> Find();

    /// The modules linked into the program, which `require` gives beside the scripts.
    static std::vector<std::string_view> LinkedModuleNames();

    /// Disposes the VM, builds and binds a new one, runs the script "Game" and calls `Game.Boot`.
    engine::Routine Reboot();

    /// No script function is called first.
    void Dispose();

    bool IsRunning() const { return m_Lua != nullptr; }

    /// Null while no VM runs.
    lua::Vm* GetLuaState() const { return m_Lua.get(); }

    // These throw while no VM runs.
    void DoFile(std::string_view name);
    lua::ScriptValues DoString(std::string_view text);
    lua::ScriptFunction GetFunction(std::string_view dottedName) const;
    lua::ScriptTable NewTable() const;

    /// Without a VM it does nothing. A function that the VM lacks is an error.
    lua::ScriptValues CallFunction(std::string_view dottedName, std::span<const lua::ScriptValue> args = {});

    void LuaGC();

private:
    void OnDestroy() override { Dispose(); }

    lua::Vm& Running() const;
    void CreateVm();
    void AddSearchPath(std::string_view folder);

    std::unique_ptr<LuaLoader> m_Loader;
    std::unique_ptr<lua::Vm> m_Lua;

    /// Holds the code bundle while the VM lives.
    assets::AssetTerminal m_AssetTerminal;
};

/// A new script table with the items at 1, 2, 3 and so on.
template <class Item>
lua::ScriptTable ListToTable(const std::vector<Item>& items) {
    const lua::ScriptTable table = core::Base::LuaManager().NewTable();
    for (size_t i = 0; i < items.size(); ++i) table.Set(i + 1, items[i]);
    return table;
}

}  // namespace adit::script
