#pragma once

#include <optional>

#include "base/bytes.h"

namespace apache::thrift {
class TBase;
}

namespace adit::assets {

/// Any struct of "assets/config/config_tables_types.h", the header that is generated from config_tables.thrift.
using ThriftStruct = apache::thrift::TBase;

/// Between Thrift structs and bytes. Nothing in gives nothing out. Damaged bytes are an error, and what a read
/// allocates is bounded by their real number.
struct ThriftSerialize {
    static void DeSerializeBinary(ThriftStruct* target, std::optional<base::BytesView> bytes);
    static std::optional<base::Bytes> SerializeBinary(const ThriftStruct* source);

    // The same in the compact protocol.
    static void DeSerialize(ThriftStruct* target, std::optional<base::BytesView> bytes);
    static std::optional<base::Bytes> Serialize(const ThriftStruct* source);

    /// The fields that are set, as in "TranslateConfig(Id: ok, TransEn: OK)".
    static std::string ToString(const ThriftStruct& source);
};

}  // namespace adit::assets
