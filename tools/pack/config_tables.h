#pragma once

#include "base/bytes.h"
#include "base/json.h"

namespace adit::pack {

/// The file of the table "Translate", "GroundItem" or "SkillBase", from an array of its rows. Each row is an object
/// with an "id" of its own, and any other fields of its struct in config_tables.thrift.
base::Bytes EncodeTable(std::string_view name, const base::JsonValue& rows);

}  // namespace adit::pack
