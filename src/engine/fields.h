#pragma once

#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/enum_names.h"
#include "base/json.h"
#include "engine/layers.h"
#include "engine/maths.h"
#include "engine/object.h"

namespace adit::engine {

class ObjectBuilder;

/// Originals and their counterparts in a copy.
using ObjectMap = std::unordered_map<const Object*, Object*>;

/// The fields of one object, as its Describe() lists them:
///
///     void BezierMover::Describe(Fields& fields) { fields("m_Speed", m_Speed)("m_Curve", m_Curve); }
///
/// A field is a bool, a number, a text, an enumeration, a value of maths.h, a LayerMask, a Handle, a record with a
/// Describe() of its own, or a vector of any of these. docs/content.md shows how each is written in a file.
class Fields {
public:
    struct Field {
        std::string_view name;
        void* value;
        void (*read)(void* value, const base::JsonValue& json, ObjectBuilder& builder);
        void (*assign)(void* value, const void* from);
        void (*remap)(void* value, const ObjectMap& counterparts);
    };

    template <class Described>
    explicit Fields(Described& described) {
        described.Describe(*this);
    }

    template <class T>
    Fields& operator()(std::string_view name, T& value);

    /// Sets the fields that the JSON object names. A member that is neither a field nor `ignored` is an error.
    void Read(const base::JsonValue& json, ObjectBuilder& builder,
              std::initializer_list<std::string_view> ignored = {}) const;

    void Remap(const ObjectMap& counterparts) const;

    const std::vector<Field>& All() const { return m_Fields; }

    std::vector<std::string_view> Names() const;

private:
    std::vector<Field> m_Fields;
};

/// Gives `to`, which is of the same class, the field values of `from`.
void CopyFields(Object& from, Object& to, const ObjectMap& counterparts = {});

namespace detail {

void ReadValue(bool& value, const base::JsonValue& json);
void ReadValue(float& value, const base::JsonValue& json);
void ReadValue(double& value, const base::JsonValue& json);
void ReadValue(std::string& value, const base::JsonValue& json);
void ReadValue(Vector2& value, const base::JsonValue& json);
void ReadValue(Vector3& value, const base::JsonValue& json);
void ReadValue(Vector4& value, const base::JsonValue& json);
void ReadValue(Quaternion& value, const base::JsonValue& json);
void ReadValue(Color& value, const base::JsonValue& json);
void ReadValue(Rect& value, const base::JsonValue& json);
void ReadValue(LayerMask& value, const base::JsonValue& json);

Object* ReadReference(const base::JsonValue& json, ObjectBuilder& builder, const std::type_info& type,
                      bool (*accepts)(const Object&));

/// Refuses the name that `json` gives, beside those that are known: `unknown anchor "Middle"; the anchors are ...`.
[[noreturn]] void FailUnknownName(const base::JsonValue& json, std::string_view kind,
                                  const std::vector<std::string_view>& known);

template <class T>
concept Record = requires(T& record, Fields& fields) {
    record.Describe(fields);
};

template <class T>
struct FieldKind {
    static void Read(T& value, const base::JsonValue& json, ObjectBuilder& builder) {
        if constexpr (Record<T>) {
            Fields(value).Read(json, builder);
        } else if constexpr (std::is_enum_v<T>) {
            if constexpr (base::NamedEnum<T>) {
                if (json.IsText()) {
                    const auto named = base::EnumByName<T>(json.Text());
                    if (!named) {
                        std::vector<std::string_view> names;
                        for (const auto& entry : EnumNames(T{})) names.push_back(entry.name);
                        FailUnknownName(json, "value", names);
                    }
                    value = *named;
                    return;
                }
            }
            value = static_cast<T>(json.Int<std::underlying_type_t<T>>());
        } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
            value = json.Int<T>();
        } else {
            ReadValue(value, json);
        }
    }

    static void Remap(T& value, const ObjectMap& counterparts) {
        if constexpr (Record<T>) Fields(value).Remap(counterparts);
    }
};

template <class T>
struct FieldKind<Handle<T>> {
    static void Read(Handle<T>& value, const base::JsonValue& json, ObjectBuilder& builder) {
        value = static_cast<T*>(ReadReference(json, builder, typeid(T), &IsA<T>));
    }

    static void Remap(Handle<T>& value, const ObjectMap& counterparts) {
        const auto found = counterparts.find(value.Get());
        if (found != counterparts.end()) value = static_cast<T*>(found->second);
    }
};

template <class T>
struct FieldKind<std::vector<T>> {
    static void Read(std::vector<T>& values, const base::JsonValue& json, ObjectBuilder& builder) {
        values.clear();
        for (const base::JsonValue& item : json.Items()) FieldKind<T>::Read(values.emplace_back(), item, builder);
    }

    static void Remap(std::vector<T>& values, const ObjectMap& counterparts) {
        for (T& value : values) FieldKind<T>::Remap(value, counterparts);
    }
};

}  // namespace detail

template <class T>
Fields& Fields::operator()(std::string_view name, T& value) {
    using Kind = detail::FieldKind<T>;
    m_Fields.push_back({
        name,
        &value,
        [](void* to, const base::JsonValue& json, ObjectBuilder& builder) {
            Kind::Read(*static_cast<T*>(to), json, builder);
        },
        [](void* to, const void* from) { *static_cast<T*>(to) = *static_cast<const T*>(from); },
        [](void* to, const ObjectMap& counterparts) { Kind::Remap(*static_cast<T*>(to), counterparts); },
    });
    return *this;
}

}  // namespace adit::engine
