#pragma once

#include <optional>

#include "engine/render/texture.h"

namespace adit::engine {

/// The name of a way to shade. Every material is drawn unlit, whatever its shader.
class Shader final : public Object {
public:
    /// The same one for the same name.
    static Handle<Shader> Find(std::string_view name);
};

/// A texture, and how a mesh's texture coordinates are scaled and then shifted onto it.
struct TextureSlot {
    Handle<Texture> texture;
    Vector2 scale{1, 1};
    Vector2 offset;

    void Describe(Fields& fields);
};

/// Colours, numbers and textures by name. On a renderer, its values take the place of the material's.
class PropertyBlock {
public:
    std::optional<Color> FindColor(std::string_view name) const;
    std::optional<float> FindFloat(std::string_view name) const;
    std::optional<TextureSlot> FindTexture(std::string_view name) const;

    void SetColor(std::string_view name, const Color& color);
    void SetFloat(std::string_view name, float value);
    void SetTexture(std::string_view name, const TextureSlot& slot);

    bool IsEmpty() const { return m_Colors.empty() && m_Floats.empty() && m_Textures.empty(); }

    void Describe(Fields& fields);

private:
    template <class Value>
    struct Named {
        std::string name;
        Value value{};

        void Describe(Fields& fields);
    };

    std::vector<Named<Color>> m_Colors;
    std::vector<Named<float>> m_Floats;
    std::vector<Named<TextureSlot>> m_Textures;
};

/// How a surface looks. A colour or number that was never set reads as zero, but for "_Color", which starts white.
class Material final : public Object {
public:
    static constexpr std::string_view kColor = "_Color";
    static constexpr std::string_view kMainColor = "_MainColor";
    static constexpr std::string_view kMainTexture = "_MainTex";

    Material() = default;
    explicit Material(Handle<Shader> itsShader) : shader(std::move(itsShader)) {}

    /// A new material with the same values, for the caller to destroy.
    Handle<Material> Clone();

    bool HasProperty(std::string_view name) const;

    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, const Color& value);
    float GetFloat(std::string_view name) const { return m_Others.FindFloat(name).value_or(0); }
    void SetFloat(std::string_view name, float value) { m_Others.SetFloat(name, value); }

    TextureSlot GetSlot(std::string_view name) const;
    void SetTexture(std::string_view name, const Handle<Texture>& texture);
    void SetTextureScale(std::string_view name, const Vector2& scale);
    void SetTextureOffset(std::string_view name, const Vector2& offset);

    /// What the main texture is multiplied by: "_Color", times "_MainColor" if that is set.
    Color Tint(const PropertyBlock& overrides = {}) const;

    void Describe(Fields& fields) override;

    Handle<Shader> shader;

    /// The property "_Color".
    Color color = Color::White();

    /// The property "_MainTex".
    TextureSlot main;

private:
    template <class Value>
    void SetInSlot(std::string_view name, Value TextureSlot::*member, const Value& value);

    PropertyBlock m_Others;
};

}  // namespace adit::engine
