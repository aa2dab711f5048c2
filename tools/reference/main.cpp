#include <algorithm>
#include <functional>
#include <map>

#include "app/wiring.h"
#include "base/text.h"
#include "engine/application.h"
#include "engine/fields.h"
#include "engine/type_registry.h"
#include "lua/surface.h"
#include "lua/vm.h"

// Prints one of the two reference pages, from the export tables or from the type registry.
namespace adit::reference {
namespace {

using Kind = lua::Member::Kind;

constexpr std::string_view kOrigin =
    "Made from the code by `cmake --build --preset release --target reference`; do not edit.";

bool HasSetter(const lua::Member& getter) {
    const Kind setter = getter.kind == Kind::Getter ? Kind::Setter : Kind::StaticSetter;
    return std::any_of(getter.owner->members.begin(), getter.owner->members.end(),
                       [&](const lua::Member& other) { return other.kind == setter && other.name == getter.name; });
}

std::string Line(const lua::Member& member, const lua::Overload& overload) {
    const std::string_view owner = base::AfterLast(member.owner->fullName, '.');
    const std::string signature = member.Signature(overload);
    const std::string value = overload.result() + (HasSetter(member) ? "" : ", read only");
    switch (member.kind) {
        case Kind::Constructor: return fmt::format("{}{}", owner, signature.substr(0, signature.rfind(" -> ")));
        case Kind::Method: return fmt::format(":{}{}", member.name, signature);
        case Kind::Static: return fmt::format("{}.{}{}", owner, member.name, signature);
        case Kind::StaticGetter: return fmt::format("{}.{}: {}", owner, member.name, value);
        case Kind::Operator: return member.name + signature;
        case Kind::Getter:
            if (member.name != lua::Member::kIndexer) return fmt::format(".{}: {}", member.name, value);
            return fmt::format("[{}]: {}", overload.parameters.back()->name(), value);
        default: return "";
    }
}

void Print(const lua::ClassInfo& info) {
    fmt::print("\n### `{}`\n", info.fullName);
    if (const lua::ClassInfo* base = info.Base()) fmt::print("\nHas all of `{}`.\n", base->fullName);
    if (!info.members.empty() || !info.constants.empty()) fmt::print("\n");
    for (const auto& [name, value] : info.constants) {
        const std::string text = value.GetKind() == lua::ScriptValue::Kind::Text ? '"' + value.ToText() + '"'
                                                                                 : base::ToLower(value.ToText());
        fmt::print("    {}.{} = {}\n", base::AfterLast(info.fullName, '.'), name, text);
    }
    for (const lua::Member& member : info.members) {
        for (const lua::Overload& overload : member.overloads)
            if (const std::string line = Line(member, overload); !line.empty()) fmt::print("    {}\n", line);
        if (!member.note.empty())
            for (const std::string& line : base::Split(member.note, '\n')) fmt::print("      -- {}\n", line);
    }
}

void Print(const lua::PreludeTable& table) {
    fmt::print("\n### `{}`\n\n", table.name);
    for (const std::string_view line : table.lines) fmt::print("    {}\n", line);
}

void PrintScripting() {
    std::map<std::pair<bool, std::string>, std::function<void()>> classes;
    for (const lua::ClassInfo& info : lua::Surface::Instance().Classes())
        classes[{info.fullName.starts_with("Engine."), info.fullName}] = [&info] { Print(info); };
    static const std::vector<lua::PreludeTable> tables = lua::PreludeTables();
    for (const lua::PreludeTable& table : tables)
        classes[{false, std::string(table.name)}] = [&table] { Print(table); };

    fmt::print(
        "# What the scripts can call\n\n{}\n"
        "[scripting.md](scripting.md) explains it. A line that starts with `:` or `.` is a member of an instance, and\n"
        "`?` marks what may be nil or left out.\n",
        kOrigin);
    for (const auto& entry : classes) entry.second();
}

void PrintContent() {
    std::map<std::string, std::string> rows;
    for (const engine::TypeInfo& type : engine::TypeRegistry::Instance().All()) {
        if (!type.create) continue;
        const std::unique_ptr<engine::Object> object = type.create();
        const engine::Fields fields(*object);
        std::string names;
        for (const engine::Fields::Field& field : fields.All()) names += fmt::format("`{}` ", field.name);
        rows[type.fullName] = fmt::format("{} | {}", type.isComponent ? "component" : "asset", names);
    }

    fmt::print(
        "# What files can name\n\n{}\n"
        "[content.md](content.md) explains it, and each type's header says what its fields mean.\n\n"
        "| type | kind | fields |\n|---|---|---|\n",
        kOrigin);
    for (const auto& [name, row] : rows) fmt::print("| `{}` | {}|\n", name, row);
}

}  // namespace
}  // namespace adit::reference

int main(int count, char** arguments) {
    using namespace adit;
    const engine::Application application({.package = "package", .dataFolder = "data"});
    app::Wire();
    if (count > 1 && std::string_view(arguments[1]) == "content")
        reference::PrintContent();
    else
        reference::PrintScripting();
}
