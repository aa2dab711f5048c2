/*
 * Finds surface values by name and stores them. A property block searches a separate list for each
 * kind of value, so one name may stand in several lists. A material puts two fields in front of
 * its block: the colour "_Color" and the texture slot "_MainTex" live in `color` and `main`, the
 * rest in `m_Others`. Reads and writes must agree on that choice, or a value set would not be read
 * back.
 */
#include "engine/render/material.h"

#include "base/statics.h"
#include "base/text.h"
#include "engine/fields.h"

namespace adit::engine {
namespace {

struct ShadersByName : base::TextMap<Handle<Shader>> {};

// The decltype is the member's declared type, without const or reference, so callers get a copy
// that later changes to the list do not touch.
template <class List>
auto FindIn(const List& list, std::string_view name) -> std::optional<decltype(list[0].value)> {
    for (const auto& entry : list)
        if (entry.name == name) return entry.value;
    return std::nullopt;
}

// The reference points into a vector that the next new name may reallocate, so callers assign
// through it at once.
template <class List>
auto& EntryIn(List& list, std::string_view name) {
    for (auto& entry : list)
        if (entry.name == name) return entry.value;
    list.push_back({std::string(name)});
    return list.back().value;
}

}  // namespace

Handle<Shader> Shader::Find(std::string_view name) {
    // A reference, so that the handle made below stays in the table for the next call with this
    // name.
    Handle<Shader>& shader = base::Static<ShadersByName>()[std::string(name)];
    if (!shader) {
        shader = Create<Shader>();
        shader->SetName(std::string(name));
    }
    return shader;
}

void TextureSlot::Describe(Fields& fields) {
    fields("texture", texture)("scale", scale)("offset", offset);
}

template <class Value>
void PropertyBlock::Named<Value>::Describe(Fields& fields) {
    fields("name", name)("value", value);
}

std::optional<Color> PropertyBlock::FindColor(std::string_view name) const {
    return FindIn(m_Colors, name);
}

std::optional<float> PropertyBlock::FindFloat(std::string_view name) const {
    return FindIn(m_Floats, name);
}

std::optional<TextureSlot> PropertyBlock::FindTexture(std::string_view name) const {
    return FindIn(m_Textures, name);
}

void PropertyBlock::SetColor(std::string_view name, const Color& color) {
    EntryIn(m_Colors, name) = color;
}

void PropertyBlock::SetFloat(std::string_view name, float value) {
    EntryIn(m_Floats, name) = value;
}

void PropertyBlock::SetTexture(std::string_view name, const TextureSlot& slot) {
    EntryIn(m_Textures, name) = slot;
}

void PropertyBlock::Describe(Fields& fields) {
    fields("colors", m_Colors)("floats", m_Floats)("textures", m_Textures);
}

Handle<Material> Material::Clone() {
    Handle<Material> copy = Create<Material>();
    CopyFields(*this, *copy);
    // The name is not among the fields that Describe() lists.
    copy->SetName(Name());
    return copy;
}

bool Material::HasProperty(std::string_view name) const {
    // The two names kept in fields are there from the start; "_MainColor" counts only once it is
    // set.
    return name == kColor || name == kMainTexture || m_Others.FindColor(name) || m_Others.FindFloat(name) ||
           m_Others.FindTexture(name);
}

Color Material::GetColor(std::string_view name) const {
    return name == kColor ? color : m_Others.FindColor(name).value_or(Color());
}

void Material::SetColor(std::string_view name, const Color& value) {
    if (name == kColor)
        color = value;
    else
        m_Others.SetColor(name, value);
}

TextureSlot Material::GetSlot(std::string_view name) const {
    return name == kMainTexture ? main : m_Others.FindTexture(name).value_or(TextureSlot());
}

template <class Value>
void Material::SetInSlot(std::string_view name, Value TextureSlot::*member, const Value& value) {
    // Reading the whole slot first keeps its other members. Setting only a scale of (2, 2) under a
    // new name stores a slot with that scale and no texture, and HasProperty() then finds the
    // name.
    TextureSlot slot = GetSlot(name);
    slot.*member = value;
    if (name == kMainTexture)
        main = slot;
    else
        m_Others.SetTexture(name, slot);
}

void Material::SetTexture(std::string_view name, const Handle<Texture>& texture) {
    SetInSlot(name, &TextureSlot::texture, texture);
}

void Material::SetTextureScale(std::string_view name, const Vector2& scale) {
    SetInSlot(name, &TextureSlot::scale, scale);
}

void Material::SetTextureOffset(std::string_view name, const Vector2& offset) {
    SetInSlot(name, &TextureSlot::offset, offset);
}

Color Material::Tint(const PropertyBlock& overrides) const {
    const Color ownMainColor = m_Others.FindColor(kMainColor).value_or(Color::White());
    // Each factor is chosen on its own: overriding only "_Color" still multiplies by the
    // material's own "_MainColor".
    return overrides.FindColor(kColor).value_or(color) * overrides.FindColor(kMainColor).value_or(ownMainColor);
}

void Material::Describe(Fields& fields) {
    fields("shader", shader)("color", color);
    main.Describe(fields);
    m_Others.Describe(fields);
}

}  // namespace adit::engine
