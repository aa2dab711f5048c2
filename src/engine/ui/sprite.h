#pragma once

#include "base/event.h"
#include "base/text.h"
#include "engine/fields.h"
#include "engine/ui/alignment.h"

namespace adit::engine {

class Texture;

/// A part of a texture, for an image to show. One that names an atlas is bound late: it shows what that atlas has under
/// the sprite's name, and asks for the atlas when it is first needed.
class Sprite final : public Object {
public:
    struct Picture {
        /// Null while there is nothing to show.
        Texture* texture = nullptr;

        /// In the texture's pixels, from its top left.
        Rect region;

        /// The pixels at each side that a sliced image does not stretch.
        Edges border;
    };

    /// What a file says of a sprite.
    struct Source {
        Handle<Texture> texture;

        /// Without a size, the whole texture.
        Rect region;
        Edges border;
        std::string atlas;
    };

    Sprite() = default;
    explicit Sprite(Source source) : m_Source(std::move(source)) {}

    void Describe(Fields& fields) override;

    /// Asks for its atlas, if it names one and has no texture.
    void Bind();

    Picture GetPicture() const;

private:
    Source m_Source;
};

/// Sprites by name: a file that ends in ".atlas.json".
class SpriteAtlas final : public Object {
public:
    using Delivery = base::Callback<void(const Handle<SpriteAtlas>&)>;

    /// A sprite needs the atlas of that name. A listener hands it over, at once or later.
    static base::Event<const std::string&, const Delivery&>& Requested();

    static Handle<SpriteAtlas> Read(const base::JsonValue& json, ObjectBuilder& builder);

    int SpriteCount() const { return static_cast<int>(m_Entries.size()); }

    std::vector<std::string_view> SpriteNames() const;

    /// Empty when it has none of that name. The sprite goes with the atlas; one destroyed earlier is made anew.
    Handle<Sprite> GetSprite(std::string_view name);

private:
    friend class Sprite;

    struct Entry {
        Sprite::Source source;
        Handle<Sprite> sprite;
    };

    void Dismantle() override;

    base::TextMap<Entry> m_Entries;
};

/// Where a file wants a sprite it may give the path of a picture or of a sprite asset, or the sprite's own fields.
template <>
struct detail::FieldKind<Handle<Sprite>> {
    static void Read(Handle<Sprite>& sprite, const base::JsonValue& json, ObjectBuilder& builder);
    static void Remap(Handle<Sprite>&, const ObjectMap&) {}
};

}  // namespace adit::engine
