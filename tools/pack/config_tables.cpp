/*
 * Turns the JSON rows of a named configuration table into Thrift's binary form. EncodeTable picks
 * the table's type and setter by name, and Encode builds a map of rows by id, filling each through
 * the setters that ColumnsOf lists for its type. Read converts a JSON value to the type that the
 * setter takes, so the generated classes decide what each column accepts.
 */
#include "pack/config_tables.h"

#include <functional>
#include <vector>

#include <fmt/ranges.h>

#include "assets/config/config_tables_types.h"
#include "assets/config/thrift_serialize.h"

namespace adit::pack {
namespace {

using assets::GroundItemConfig;
using assets::SkillBaseConfig;
using assets::TranslateConfig;
using base::JsonValue;

// The type is chosen at compile time. bool has to be tested before the integers, because
// std::is_integral_v holds for it too. Whatever is left is taken for a container and read item by
// item, so nested lists work as well.
template <class Value>
Value Read(const JsonValue& json) {
    if constexpr (std::is_same_v<Value, std::string>) {
        return json.Text();
    } else if constexpr (std::is_same_v<Value, bool>) {
        return json.Bool();
    } else if constexpr (std::is_same_v<Value, double>) {
        return json.Number();
    } else if constexpr (std::is_integral_v<Value>) {
        return json.Int<Value>();
    } else {
        Value items;
        for (const JsonValue& item : json.Items()) items.push_back(Read<typename Value::value_type>(item));
        return items;
    }
}

// Hides the setter's type behind one function, so columns of different types fit in one map. Value
// is deduced from the setter, for example const std::string&, and decayed to std::string for Read.
// The constructor is implicit, which lets the lists below name just the setter.
template <class Row>
struct Column {
    template <class Value>
    Column(void (Row::*set)(Value))
        : fill([set](Row& row, const JsonValue& json) { (row.*set)(Read<std::decay_t<Value>>(json)); }) {}

    std::function<void(Row&, const JsonValue&)> fill;
};

template <class Row>
using Columns = std::map<std::string_view, Column<Row>>;

// The pointer is never read; its type alone selects the overload.
Columns<TranslateConfig> ColumnsOf(const TranslateConfig*) {
    using Row = TranslateConfig;
    return {
        {"id", &Row::__set_id},     {"transEn", &Row::__set_transEn},   {"transDe", &Row::__set_transDe},
        {"desc", &Row::__set_desc}, {"position", &Row::__set_position},
    };
}

Columns<GroundItemConfig> ColumnsOf(const GroundItemConfig*) {
    using Row = GroundItemConfig;
    return {
        {"id", &Row::__set_id},
        {"name", &Row::__set_name},
        {"type", &Row::__set_type},
        {"model", &Row::__set_model},
        {"size", &Row::__set_size},
        {"icon", &Row::__set_icon},
        {"level", &Row::__set_level},
        {"hp", &Row::__set_hp},
        {"autotrigger", &Row::__set_autotrigger},
        {"deathtrigger", &Row::__set_deathtrigger},
        {"desc", &Row::__set_desc},
        {"initialModel", &Row::__set_initialModel},
    };
}

Columns<SkillBaseConfig> ColumnsOf(const SkillBaseConfig*) {
    using Row = SkillBaseConfig;
    return {
        {"id", &Row::__set_id},
        {"nameMessageId", &Row::__set_nameMessageId},
        {"heroId", &Row::__set_heroId},
        {"descMessageId", &Row::__set_descMessageId},
        {"skillIcon", &Row::__set_skillIcon},
        {"animation", &Row::__set_animation},
        {"priority", &Row::__set_priority},
        {"skillType", &Row::__set_skillType},
        {"useType", &Row::__set_useType},
        {"atkRange", &Row::__set_atkRange},
        {"skillFlag", &Row::__set_skillFlag},
        {"castType", &Row::__set_castType},
        {"effectType", &Row::__set_effectType},
        {"moveCancel", &Row::__set_moveCancel},
        {"vertigoCancel", &Row::__set_vertigoCancel},
        {"silentCancel", &Row::__set_silentCancel},
        {"sheepCancel", &Row::__set_sheepCancel},
        {"attackAim", &Row::__set_attackAim},
    };
}

// Key and Row are deduced from the table's setter, so a caller names neither.
template <class Table, class Key, class Row>
base::Bytes Encode(void (Table::*setRows)(const assets::TableRows<Key, Row>&), const JsonValue& json) {
    const Columns<Row> columns = ColumnsOf(static_cast<const Row*>(nullptr));
    assets::TableRows<Key, Row> rows;
    for (const JsonValue& item : json.Items()) {
        const Key id = Read<Key>(item["id"]);
        // Checked before rows[id], which would otherwise hand back the earlier row to be
        // overwritten.
        if (rows.contains(id)) item["id"].Fail("an earlier row has this id");
        Row& row = rows[id];
        // "id" is a column too, so the row gets its id here like any other field. A column that
        // the JSON leaves out never has its setter called.
        for (const auto& [field, value] : item.Members()) {
            const auto column = columns.find(field);
            if (column == columns.end()) {
                std::vector<std::string_view> names;
                for (const auto& [name, unused] : columns) names.push_back(name);
                // Fail must not return, as `column` is the end of the map here. The names come out
                // sorted, in the map's order.
                value.Fail(fmt::format("the table has no such field; its fields are {}", fmt::join(names, ", ")));
            }
            column->second.fill(row, value);
        }
    }

    Table table;
    (table.*setRows)(rows);
    return assets::ThriftSerialize::SerializeBinary(&table).value();
}

}  // namespace

// Names match exactly, including case.
base::Bytes EncodeTable(std::string_view name, const JsonValue& rows) {
    if (name == "Translate") return Encode(&assets::TranslateConfigMap::__set_configMap, rows);
    if (name == "GroundItem") return Encode(&assets::GroundItemConfigMap::__set_configMap, rows);
    if (name == "SkillBase") return Encode(&assets::SkillBaseConfigTable::__set_skillBaseConfigMap, rows);
    rows.Fail("unknown table: there are Translate, GroundItem and SkillBase");
}

}  // namespace adit::pack
