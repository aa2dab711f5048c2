/*
 * Converts generated Thrift structs to bytes and back, and to readable text. Read and Write are
 * templates over the protocol, and the public functions only choose Binary or Compact for them.
 * Both work on a memory buffer, so no file or connection is involved. ToString hands the struct a
 * protocol that collects text in place of bytes, so the struct's own write method drives all the
 * output.
 */
#include "assets/config/thrift_serialize.h"

#include <cctype>
#include <ostream>

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/protocol/TCompactProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include "assets/config/config_tables_types.h"
#include "base/error.h"

namespace adit::assets {
namespace {

namespace protocol = apache::thrift::protocol;
using apache::thrift::transport::TMemoryBuffer;
using protocol::TType;

// A starting size only; the buffer grows as it is written.
constexpr uint32_t kInitialCapacity = 64;

// Gives the limits a default of 0, which Thrift takes as no limit, so that Write can build it from
// the buffer alone, just as it builds Compact. The two flags concern message headers, and bare
// structs have none.
struct Binary : protocol::TBinaryProtocolT<TMemoryBuffer> {
    explicit Binary(const std::shared_ptr<TMemoryBuffer>& buffer, int32_t textLimit = 0, int32_t listLimit = 0)
        : TBinaryProtocolT(buffer, textLimit, listLimit, false, true) {}
};

using Compact = protocol::TCompactProtocolT<TMemoryBuffer>;

template <class Protocol>
void Read(ThriftStruct* target, std::optional<base::BytesView> bytes) {
    // Without bytes the target stays as it was. An empty view is different: it goes to the reader,
    // which finds no end of the struct and throws. After a throw the target may be partly filled.
    if (!target || !bytes) return;
    // Thrift counts limits in int32_t. Checking here keeps both casts below from wrapping.
    if (!std::in_range<int32_t>(bytes->size())) throw base::Error("the table is too large");

    const auto buffer = std::make_shared<TMemoryBuffer>(kInitialCapacity);
    // An empty view may have a null data pointer, which must not reach the copy.
    if (!bytes->empty())
        buffer->write(reinterpret_cast<const uint8_t*>(bytes->data()), static_cast<uint32_t>(bytes->size()));

    // No text and no list can be longer than the whole input.
    const auto limit = static_cast<int32_t>(bytes->size());
    Protocol reader(buffer, limit, limit);
    target->read(&reader);
}

template <class Protocol>
std::optional<base::Bytes> Write(const ThriftStruct* source) {
    // Null gives no bytes at all, whereas a struct without set fields still gives its end marker.
    if (!source) return std::nullopt;
    const auto buffer = std::make_shared<TMemoryBuffer>(kInitialCapacity);
    Protocol writer(buffer);
    source->write(&writer);
    return buffer->getBufferAsString();
}

/// Takes down what a struct writes as readable text.
class TextWriter : public protocol::TVirtualProtocol<TextWriter> {
public:
    // The base class wants a transport, but nothing is written to this one; the output gathers in
    // m_Text. The write methods return 0 because no bytes are produced.
    TextWriter() : TVirtualProtocol(std::make_shared<TMemoryBuffer>(0)) {}

    const std::string& Text() const { return m_Text; }

    uint32_t writeStructBegin(const char* name) { return Open(std::string(name) + '(', true); }
    uint32_t writeStructEnd() { return Close(')'); }
    // A field's name is entered as a value of the struct's level, and the field's content follows
    // as the next one. That makes names the keys: "id" is written as "Id", then ": " and the
    // content.
    uint32_t writeFieldBegin(const char* name, TType, int16_t) {
        return Value(static_cast<char>(std::toupper(*name)) + std::string(name + 1));
    }
    uint32_t writeFieldEnd() { return 0; }
    uint32_t writeFieldStop() { return 0; }
    uint32_t writeMapBegin(TType, TType, uint32_t) { return Open("{", true); }
    uint32_t writeMapEnd() { return Close('}'); }
    uint32_t writeListBegin(TType, uint32_t) { return Open("[", false); }
    uint32_t writeListEnd() { return Close(']'); }
    // Types without a method here, such as sets, i16 and i64, fall to Thrift's defaults, which
    // throw. A table that starts to use one needs its method added.
    uint32_t writeBool(bool value) { return Value(value ? "True" : "False"); }
    uint32_t writeByte(int8_t value) { return Value(std::to_string(value)); }
    uint32_t writeI32(int32_t value) { return Value(std::to_string(value)); }
    uint32_t writeDouble(double value) { return Value(fmt::format("{}", value)); }
    uint32_t writeString(const std::string& value) { return Value(value); }

private:
    struct Level {
        /// Its values are keys and values by turns.
        bool keyed;
        // Counts keys and values alike, so in a keyed level an odd count means that a key has just
        // been written.
        size_t count = 0;
    };

    uint32_t Value(std::string_view text) {
        Level& level = m_Levels.back();
        // For "TranslateConfig(Id: ok, TransEn: OK)" the count is 0 before Id, so nothing is put
        // in front; 1 before ok gives ": ", and 2 before TransEn gives ", ".
        if (level.count > 0) m_Text += level.keyed && level.count % 2 == 1 ? ": " : ", ";
        ++level.count;
        m_Text += text;
        return 0;
    }

    uint32_t Open(std::string_view text, bool keyed) {
        // Entered before the new level is pushed, so the whole struct, map or list counts as one
        // value of the level around it.
        Value(text);
        m_Levels.push_back({keyed});
        return 0;
    }

    uint32_t Close(char bracket) {
        // Back in the outer level, whose count already includes what is being closed, so the next
        // separator comes out right.
        m_Levels.pop_back();
        m_Text += bracket;
        return 0;
    }

    std::string m_Text;
    // The bottom level holds the outermost struct, so Value() finds a level even for the first
    // text.
    std::vector<Level> m_Levels{{false}};
};

}  // namespace

void ThriftSerialize::DeSerializeBinary(ThriftStruct* target, std::optional<base::BytesView> bytes) {
    Read<Binary>(target, bytes);
}

std::optional<base::Bytes> ThriftSerialize::SerializeBinary(const ThriftStruct* source) {
    return Write<Binary>(source);
}

void ThriftSerialize::DeSerialize(ThriftStruct* target, std::optional<base::BytesView> bytes) {
    Read<Compact>(target, bytes);
}

std::optional<base::Bytes> ThriftSerialize::Serialize(const ThriftStruct* source) {
    return Write<Compact>(source);
}

std::string ThriftSerialize::ToString(const ThriftStruct& source) {
    TextWriter writer;
    source.write(&writer);
    return writer.Text();
}

// The generated header declares these.
std::ostream& operator<<(std::ostream& out, const TranslateConfig& obj) {
    // ToString calls the struct's virtual write, so these operators differ in nothing but the
    // type.
    return out << ThriftSerialize::ToString(obj);
}

std::ostream& operator<<(std::ostream& out, const TranslateConfigMap& obj) {
    return out << ThriftSerialize::ToString(obj);
}

std::ostream& operator<<(std::ostream& out, const GroundItemConfig& obj) {
    return out << ThriftSerialize::ToString(obj);
}

std::ostream& operator<<(std::ostream& out, const GroundItemConfigMap& obj) {
    return out << ThriftSerialize::ToString(obj);
}

std::ostream& operator<<(std::ostream& out, const SkillBaseConfig& obj) {
    return out << ThriftSerialize::ToString(obj);
}

std::ostream& operator<<(std::ostream& out, const SkillBaseConfigTable& obj) {
    return out << ThriftSerialize::ToString(obj);
}

}  // namespace adit::assets
