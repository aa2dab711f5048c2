/*
 * Moves values from JSON into objects, and from one object to another, through the list of
 * type-erased fields that Describe() builds. Read() finds the field for a JSON member by name and
 * calls that field's own reader, which for plain values ends in a ReadValue() overload.
 * CopyFields() assigns field by field and then remaps handles. Fields point straight into the
 * described object, so a list must not outlive it.
 */
#include "engine/fields.h"

#include <algorithm>
#include <array>

#include <fmt/ranges.h>

#include "base/error.h"
#include "engine/object_builder.h"

namespace adit::engine {
namespace {

template <size_t Count>
std::array<float, Count> Floats(const base::JsonValue& json) {
    const std::vector<base::JsonValue> items = json.Items();
    if (items.size() != Count) json.Fail(fmt::format("expected {} numbers", Count));
    std::array<float, Count> numbers{};
    for (size_t i = 0; i < Count; ++i) numbers[i] = items[i].Float();
    return numbers;
}

template <class Value, size_t Count>
Value FromFloats(const base::JsonValue& json) {
    // Spreads the numbers into a braced initialiser in file order, so [1, 0, 0, 0.5] becomes
    // Color{1, 0, 0, 0.5}.
    return std::apply([](auto... numbers) { return Value{numbers...}; }, Floats<Count>(json));
}

}  // namespace

void Fields::Read(const base::JsonValue& json, ObjectBuilder& builder,
                  std::initializer_list<std::string_view> ignored) const {
    // Fields that the JSON leaves out keep their values. Members are applied in turn, so after a
    // failure those before it are already set.
    for (const auto& member : json.Members()) {
        if (std::find(ignored.begin(), ignored.end(), member.first) != ignored.end()) continue;
        const auto field =
            std::find_if(m_Fields.begin(), m_Fields.end(), [&](const Field& f) { return f.name == member.first; });
        if (field == m_Fields.end()) {
            std::vector<std::string_view> known = Names();
            known.insert(known.end(), ignored.begin(), ignored.end());
            member.second.Fail(fmt::format("unknown field; the fields here are {}", fmt::join(known, ", ")));
        }
        field->read(field->value, member.second, builder);
    }
}

std::vector<std::string_view> Fields::Names() const {
    std::vector<std::string_view> names;
    for (const Field& field : m_Fields) names.push_back(field.name);
    return names;
}

void Fields::Remap(const ObjectMap& counterparts) const {
    for (const Field& field : m_Fields) field.remap(field.value, counterparts);
}

void CopyFields(Object& from, Object& to, const ObjectMap& counterparts) {
    // One class gives one list of fields, which lets the loop pair them by position and the
    // assigners cast both pointers to the same type.
    if (typeid(from) != typeid(to)) throw base::Error("fields are copied only between objects of one class");
    const Fields source(from);
    const Fields target(to);
    for (size_t i = 0; i < target.All().size(); ++i)
        target.All()[i].assign(target.All()[i].value, source.All().at(i).value);
    // The assigned handles still point where those of `from` do. Targets that have a counterpart
    // are swapped for it; the others stay, which with an empty map is all of them.
    target.Remap(counterparts);
}

namespace detail {

void ReadValue(bool& value, const base::JsonValue& json) {
    value = json.Bool();
}

void ReadValue(float& value, const base::JsonValue& json) {
    value = json.Float();
}

void ReadValue(double& value, const base::JsonValue& json) {
    value = json.Number();
}

void ReadValue(std::string& value, const base::JsonValue& json) {
    value = json.Text();
}

void ReadValue(Vector2& value, const base::JsonValue& json) {
    value = FromFloats<Vector2, 2>(json);
}

void ReadValue(Vector3& value, const base::JsonValue& json) {
    value = FromFloats<Vector3, 3>(json);
}

void ReadValue(Vector4& value, const base::JsonValue& json) {
    value = FromFloats<Vector4, 4>(json);
}

void ReadValue(Quaternion& value, const base::JsonValue& json) {
    // The file gives three Euler angles, not the four components.
    value = FromEuler(FromFloats<Vector3, 3>(json));
}

void ReadValue(Color& value, const base::JsonValue& json) {
    // Stays empty for JSON that is neither text nor an array. An array of the wrong length fails
    // earlier, in Floats().
    std::optional<Color> color;
    if (json.IsText())
        color = ParseHtmlColor(json.Text());
    else if (json.IsArray())
        color = FromFloats<Color, 4>(json);
    if (!color)
        json.Fail(fmt::format(R"(expected a colour: [r, g, b, a] with 1 for full, "#rgb", "#rgba", "#rrggbb", )"
                              R"("#rrggbbaa", or one of the names {})",
                              fmt::join(HtmlColorNames(), ", ")));
    value = *color;
}

void ReadValue(Rect& value, const base::JsonValue& json) {
    value = FromFloats<Rect, 4>(json);
}

void ReadValue(LayerMask& value, const base::JsonValue& json) {
    // A plain number is the mask itself; an array starts from 0 and adds a bit per layer, so
    // layers 5 and 8 give 32 + 256 = 288.
    value = {json.IsArray() ? 0 : json.Int()};
    if (!json.IsArray()) return;
    for (const base::JsonValue& layer : json.Items())
        value.value |= static_cast<int32_t>(1u << ObjectBuilder::ReadLayer(layer));
}

Object* ReadReference(const base::JsonValue& json, ObjectBuilder& builder, const std::type_info& type,
                      bool (*accepts)(const Object&)) {
    // Forwards from here because fields.h only declares ObjectBuilder, so its templates could not
    // make this call.
    return builder.ReadReference(json, type, accepts);
}

void FailUnknownName(const base::JsonValue& json, std::string_view kind, const std::vector<std::string_view>& known) {
    json.Fail(fmt::format("unknown {0} \"{1}\"; the {0}s are {2}", kind, json.IsText() ? json.Text() : json.Dump(),
                          fmt::join(known, ", ")));
}

}  // namespace detail
}  // namespace adit::engine
