/*
 * Reads sprites and atlases from JSON, and gives a sprite that names an atlas its picture later. A
 * field holds a path or the sprite's own fields, and both ways end in a Sprite with a Source. An
 * atlas keeps a Source for each name and makes the sprite when it is asked for. Bind raises a
 * shared event with a callback, and whoever hands over the atlas through it fills in the sprite's
 * texture, region and border. Until then GetPicture has no texture to give.
 */
#include "engine/ui/sprite.h"

#include "base/error.h"
#include "base/statics.h"
#include "engine/asset_library.h"
#include "engine/object_builder.h"
#include "engine/render/texture.h"
#include "engine/scene_revision.h"

namespace adit::engine {
namespace {

struct AtlasRequests : base::Event<const std::string&, const SpriteAtlas::Delivery&> {};

/// A path, with or without {"asset": ...} around it.
Handle<Object> ReadAsset(const base::JsonValue& json, ObjectBuilder& builder) {
    const std::string& path = (json.IsText() ? json : json["asset"]).Text();
    Handle<Object> asset = builder.Library().Resolve(path);
    if (!asset) json.Fail(builder.Library().NotFound(path));
    return asset;
}

Handle<Texture> ReadTexture(const base::JsonValue& json, ObjectBuilder& builder) {
    Handle<Texture> texture = ReadAsset(json, builder).As<Texture>();
    if (!texture) json.Fail("this is not a picture");
    return texture;
}

// Lends Fields a Describe for the two plain members of a source. It holds a reference, so the
// values land in the caller's source, which must outlive it.
struct SourceFields {
    Sprite::Source& source;

    void Describe(Fields& fields) { fields("region", source.region)("border", source.border); }
};

Sprite::Source ReadSource(const base::JsonValue& json, ObjectBuilder& builder) {
    Sprite::Source source;
    SourceFields described{source};
    // SourceFields does not describe the listed names. The texture and the atlas are read below,
    // and a name is left to the caller.
    Fields(described).Read(json, builder, {"type", "name", "texture", "atlas"});
    // Both may be missing here. The callers decide what is enough: an atlas falls back on its
    // sheet, a field accepts an atlas's name instead.
    if (const auto texture = json.Find("texture")) source.texture = ReadTexture(*texture, builder);
    if (const auto atlas = json.Find("atlas")) source.atlas = atlas->Text();
    return source;
}

Handle<Sprite> CreateOwned(Sprite::Source source, std::string name, ObjectBuilder& builder) {
    Handle<Sprite> sprite = Create<Sprite>(std::move(source));
    sprite->SetName(std::move(name));
    builder.Own(sprite);
    return sprite;
}

}  // namespace

void Sprite::Describe(Fields& fields) {
    fields("texture", m_Source.texture)("region", m_Source.region)("border", m_Source.border)("atlas", m_Source.atlas);
}

void Sprite::Bind() {
    // A delivery sets the texture, so a later call stops here. Before that, each call asks again.
    if (m_Source.atlas.empty() || m_Source.texture) return;
    // The answer may come after the sprite is gone, so the callback holds a handle that it can
    // test, not a bare pointer.
    SpriteAtlas::Requested().RaiseGuarded(m_Source.atlas, [self = Handle(*this)](const Handle<SpriteAtlas>& atlas) {
        if (!self || !atlas) return;
        // The name is looked up on delivery, so the one that counts is the sprite's name at that
        // time, not at the request.
        const auto found = atlas->m_Entries.find(self->Name());
        if (found == atlas->m_Entries.end())
            throw base::Error("the atlas \"{}\" has no sprite \"{}\"", atlas->Name(), self->Name());
        const Source& source = found->second.source;
        // The entry replaces the sprite's own region and border. The atlas's name is kept from the
        // sprite, because the entry's may be empty.
        self->m_Source = {source.texture, source.region, source.border, self->m_Source.atlas};
        SceneRevision::Advance();
    });
}

Sprite::Picture Sprite::GetPicture() const {
    Picture picture{m_Source.texture.Get(), m_Source.region, m_Source.border};
    // Both sides must be above zero, or the whole texture is shown and the region's corner is
    // dropped too. A region of 0 by 0 in a texture of 256 by 128 becomes {0, 0, 256, 128}.
    if (picture.texture && !(picture.region.width > 0 && picture.region.height > 0))
        picture.region = {0, 0, static_cast<float>(picture.texture->Width()),
                          static_cast<float>(picture.texture->Height())};
    return picture;
}

base::Event<const std::string&, const SpriteAtlas::Delivery&>& SpriteAtlas::Requested() {
    return base::Static<AtlasRequests>();
}

Handle<SpriteAtlas> SpriteAtlas::Read(const base::JsonValue& json, ObjectBuilder& builder) {
    Handle<Texture> sheet;
    // The sheet is found in a pass of its own, so it serves the sprites below wherever it stands
    // in the file.
    for (const auto& member : json.Members()) {
        if (member.first == "texture")
            sheet = ReadTexture(member.second, builder);
        else if (member.first != "sprites")
            member.second.Fail("unknown field; the fields here are texture, sprites");
    }

    base::TextMap<Entry> entries;
    for (const auto& member : json["sprites"].Members()) {
        const base::JsonValue& value = member.second;
        Sprite::Source& source = entries[member.first].source;
        source = value.IsText() ? Sprite::Source{ReadTexture(value, builder)} : ReadSource(value, builder);
        // A sprite's own texture goes before the shared sheet. After the next check an entry has a
        // texture, so a sprite made from it needs no Bind.
        if (!source.texture) source.texture = sheet;
        if (!source.texture) value.Fail("neither the sprite nor the atlas has a texture");
    }

    Handle<SpriteAtlas> atlas = Create<SpriteAtlas>();
    atlas->m_Entries = std::move(entries);
    return atlas;
}

// The names are views of the map's keys, and must not be used after the atlas is dismantled.
std::vector<std::string_view> SpriteAtlas::SpriteNames() const {
    std::vector<std::string_view> names;
    for (const auto& [name, entry] : m_Entries) names.push_back(name);
    return names;
}

Handle<Sprite> SpriteAtlas::GetSprite(std::string_view name) {
    const auto found = m_Entries.find(name);
    if (found == m_Entries.end()) return nullptr;
    Entry& entry = found->second;
    if (!entry.sprite) {
        entry.sprite = Create<Sprite>(entry.source);
        entry.sprite->SetName(found->first);
    }
    return entry.sprite;
}

void SpriteAtlas::Dismantle() {
    // The map is emptied before the first sprite is destroyed, so code that runs during the
    // destruction finds no entries, and the loop walks a list that nobody else can change.
    for (const auto& [name, entry] : std::exchange(m_Entries, {})) DestroyImmediate(entry.sprite);
}

void detail::FieldKind<Handle<Sprite>>::Read(Handle<Sprite>& sprite, const base::JsonValue& json,
                                             ObjectBuilder& builder) {
    if (json.IsNull()) {
        sprite = nullptr;
    } else if (json.IsText() || json.Find("asset")) {
        const Handle<Object> asset = ReadAsset(json, builder);
        const Handle<Texture> texture = asset.As<Texture>();
        // A picture gets a new sprite for this field, which shows all of it under the texture's
        // name. A sprite asset is shared as it is.
        sprite = texture ? CreateOwned({texture}, texture->Name(), builder) : asset.As<Sprite>();
        if (!sprite) json.Fail("this is neither a picture nor a sprite");
    } else {
        Sprite::Source source = ReadSource(json, builder);
        if (!source.texture && source.atlas.empty()) json.Fail("a sprite needs a texture or an atlas");
        // Without a texture the name has to come from the file, since Bind's callback searches the
        // atlas for it. This is read before the source is moved away below.
        std::string name = source.texture && !json.Find("name") ? source.texture->Name() : json["name"].Text();
        sprite = CreateOwned(std::move(source), std::move(name), builder);
    }
}

}  // namespace adit::engine
