#pragma once

#include "lua/modules.h"

namespace adit::lua {

/// Protocol buffers for the scripts, which bring their own schema. Each VM has its own.
///
///     pb.load(bytes), pb.loadfile(path)    adds the files of a descriptor set; answers true
///     pb.encode(type, table)               the bytes; keys that are no field are passed over
///     pb.decode(type, bytes)               a table
///     pb.enum(type, name or number)        the value's number or name; nil when there is no such value
///
/// A repeated field is an array, a map is a table and an enumeration is a number, or its name when encoding. An absent
/// scalar is read as its default; an absent record, or member of a oneof, as nil. A 64-bit integer beyond 2^53 is read
/// as a decimal text, and any may be written as one. Every failure is a Lua error that names the type or the field.
extern const NativeModule kPb;

}  // namespace adit::lua
