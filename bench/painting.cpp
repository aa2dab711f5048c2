#include <array>
#include <bit>
#include <cstring>
#include <filesystem>

#include <pixman.h>

#include "base/file.h"
#include "benchmarks.h"
#include "engine/render/display.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "support/test_game.h"

namespace adit::bench {
namespace {

using engine::Bitmap;
using engine::Pixel;

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

/// The pictures of the sample's main screen, on a phone-sized screen.
test::Content SampleScreen() {
    const std::filesystem::path game = ADIT_SAMPLE_GAME;
    test::Content content{
        .settings = {{"screenWidth", std::to_string(kWidth)}, {"screenHeight", std::to_string(kHeight)}}};
    for (const auto& entry : std::filesystem::directory_iterator(game / "bundles/art"))
        content.files["resources/assets/art/" + entry.path().filename().string()] = base::ReadFile(entry.path());
    return content;
}

/// The sample itself, launched with the servers quiet, so that it enters its main screen offline. Only the tour, which
/// plays the game when there is no window, is left out.
test::Content SampleGame() {
    const std::filesystem::path game = ADIT_SAMPLE_GAME;
    test::Sources sources;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(game))
        if (entry.is_regular_file())
            sources[std::filesystem::relative(entry.path(), game).generic_string()] = base::ReadFile(entry.path());
    sources.erase("settings.json");
    sources.erase("version.txt");
    sources["bundles/schema/WireSchema.bytes"] = base::ReadFile(ADIT_SCHEMA_DESCRIPTORS);
    sources["scripts/Tour.lua"] = R"(return { Start = function()
        LuaEventManager.Instance:AddEventListener(GlobalVariable.Event_GamePlay_EnterGame, function() entered = true end)
    end })";
    return test::Packed(sources, {.settings = SampleScreen().settings});
}

/// Its panel, over the screen as the sample's scene lays it, with texts such as its scripts write.
engine::Handle<engine::SceneObject> ShowSampleScreen(test::TestEngine& engine) {
    const auto root = engine.Spawn(R"({"name": "Canvas", "components": [{"type": "UIRect"}, {"type": "Canvas"},
        {"type": "CanvasScaler", "referenceResolution": [540, 960], "matchWidthOrHeight": 1}]})");
    const auto panel = engine.Spawn(
        base::ReadFile(std::filesystem::path(ADIT_SAMPLE_GAME) / "bundles/panels/MineUI_uipkg.template.json"));
    panel->GetTransform().SetParent(root->GetTransform(), false);
    const std::pair<const char*, const char*> kTexts[] = {
        {"Safe/Purse/Gold", "12,480"},
        {"Safe/Status", "Online · content 1.0.1"},
        {"Safe/News", "You found 3 gold nuggets"},
        {"Safe/Dig/Label", "Dig"},
        {"Safe/Chat/Line", "Ada: Glück auf!"},
        {"Safe/Chat/Input/Hint", "Say something"},
        {"Safe/Chat/Send/Label", "Send"},
        {"Safe/Menu/Buy/Label", "Buy"},
        {"Safe/Menu/Video/Label", "Video"},
        {"Safe/Menu/Banner/Label", "Banner"},
        {"Safe/Menu/Language/Label", "Deutsch"},
    };
    for (const auto& [path, text] : kTexts)
        panel->GetTransform().Find(path)->Owner().GetComponent<engine::Text>()->SetText(text);
    engine.Step(3);
    return panel;
}

/// A frame that starts black and has `paint` drawn over it, painted as the screen is when it has changed.
void PaintFrame(engine::Recording& recording, Bitmap& picture, const std::function<void(engine::Painter&)>& paint) {
    recording.Restart(kWidth, kHeight);
    engine::Painter painter(recording);
    painter.Clear(engine::Color::Black());
    paint(painter);
    recording.PaintOnto(picture, true);
}

/// Six full-screen layers, each over the last, on a phone-sized screen.
Row SixLayers(const std::string& what, const std::array<engine::Color, 6>& colours, const engine::Texture* texture) {
    Bitmap picture(kWidth, kHeight);
    Bitmap copy(kWidth, kHeight);
    engine::Recording recording;
    constexpr int kFrames = 5;
    const auto [subject, baseline] = Race(
        5,
        [&] {
            for (int frame = 0; frame < kFrames; ++frame)
                PaintFrame(recording, picture, [&](engine::Painter& painter) {
                    for (const engine::Color& colour : colours)
                        painter.DrawRect({0, 0, kWidth, kHeight}, colour, {texture});
                });
        },
        [&] {
            for (int frame = 0; frame < kFrames; ++frame)
                std::memcpy(copy.Pixels().data(), picture.Pixels().data(), picture.Pixels().size_bytes());
        });
    return {what, "ms", subject * 1e3 / kFrames, baseline * 1e3 / kFrames, 20};
}

/// A picture with every level of alpha, six times.
Row SixTexturedLayers() {
    test::TestEngine engine;
    Bitmap layer(kWidth, kHeight);
    for (size_t i = 0; i < layer.Pixels().size(); ++i)
        layer.Pixels()[i] = {static_cast<uint8_t>(i * 7), static_cast<uint8_t>(i >> 3), static_cast<uint8_t>(i >> 11),
                             static_cast<uint8_t>(i * 13 + (i >> 10))};
    const engine::Handle<engine::Texture> texture = engine::Create<engine::Texture>(std::move(layer));
    const engine::Color white = engine::Color::White();
    return SixLayers("full repaint of six blended full-screen layers at 1080x1920 / memcpy of the frame",
                     {white, white, white, white, white, white}, texture.Get());
}

/// Plain colours such as a dimming layer has, each with an alpha of its own.
constexpr std::array<engine::Color, 6> kTranslucent{{{0, 0, 0, 0.5f},
                                                     {1, 1, 1, 0.1f},
                                                     {0.2f, 0.4f, 0.9f, 0.3f},
                                                     {0, 0, 0, 0.75f},
                                                     {0.9f, 0.6f, 0.1f, 0.05f},
                                                     {0.5f, 0.5f, 0.5f, 0.6f}}};

Row SixFlatLayers() {
    return SixLayers("six flat translucent full-screen layers at 1080x1920 / memcpy of the frame", kTranslucent,
                     nullptr);
}

Row SampleRepainted() {
    test::TestEngine engine(SampleScreen());
    const engine::Handle<engine::SceneObject> panel = ShowSampleScreen(engine);
    engine::Display& display = engine::Display::Instance();
    display.CheckStandingPictures(false);
    display.Draw();

    // Each picture differs from the last in the background, which covers the whole screen.
    engine::Image& background = *panel->GetTransform().Find("Adit")->Owner().GetComponent<engine::Image>();
    Bitmap copy(kWidth, kHeight);
    const auto [repainted, copied] = Race(
        5,
        [&] {
            for (int frame = 0; frame < 5; ++frame) {
                background.color.a = frame % 2 ? 1 : 0.999f;
                display.Draw();
            }
        },
        [&] {
            for (int frame = 0; frame < 5; ++frame)
                std::memcpy(copy.Pixels().data(), display.Draw().Pixels().data(), display.Draw().Pixels().size_bytes());
        });
    return {"the sample's main screen repainted at 1080x1920 / memcpy", "ms", repainted * 1e3 / 5, copied * 1e3 / 5,
            20};
}

/// A frame with nothing changing, each with its picture drawn over the same frame without.
template <class Step>
Row Idle(std::string what, Step step) {
    engine::Display& display = engine::Display::Instance();
    display.CheckStandingPictures(false);
    display.Draw();
    constexpr int kFrames = 200;
    const auto [drawn, bare] = Race(
        15,
        [&] {
            for (int frame = 0; frame < kFrames; ++frame) {
                step(1);
                display.Draw();
            }
        },
        [&] { step(kFrames); });
    return {std::move(what), "us", drawn * 1e6 / kFrames, bare * 1e6 / kFrames, 1.5};
}

/// The sample's panel alone in an engine.
Row PanelIdle() {
    test::TestEngine engine(SampleScreen());
    ShowSampleScreen(engine);
    return Idle("a frame of the sample's panel in a bare engine with nothing changing, drawn / not drawn",
                [&](int frames) { engine.Step(frames); });
}

/// The whole game's frame, with its scripts, sessions and event system.
Row SampleIdle() {
    test::TestGame game(SampleGame(), test::TestGame::kBeforeFirstFrame);
    game.RunUntilEntered();
    game.Step(300);
    Row row = Idle("a frame of the sample's main screen with nothing changing, drawn / not drawn",
                   [&](int frames) { game.Step(frames); });
    // Offline, the sample's sessions report that nobody answers.
    game.TakeErrors();
    return row;
}

/// A picture with every level of alpha.
Bitmap Varied(int width, int height) {
    Bitmap picture(width, height);
    for (size_t i = 0; i < picture.Pixels().size(); ++i)
        picture.Pixels()[i] = {static_cast<uint8_t>(i * 7), static_cast<uint8_t>(i >> 3), static_cast<uint8_t>(i >> 11),
                               static_cast<uint8_t>(i * 13 + (i >> 10))};
    return picture;
}

/// A picture that pixman draws on or from, in our byte order, with its alpha multiplied in as pixman takes it.
class PixmanPicture {
public:
    PixmanPicture(int width, int height, pixman_format_code_t format)
        : m_Pixels(static_cast<size_t>(width) * height),
          m_Image(pixman_image_create_bits(format, width, height, m_Pixels.data(), width * 4)) {}

    explicit PixmanPicture(const Bitmap& picture) : PixmanPicture(picture.Width(), picture.Height(), PIXMAN_a8b8g8r8) {
        for (size_t i = 0; i < m_Pixels.size(); ++i) {
            const Pixel pixel = picture.Pixels()[i];
            const auto times = [&](uint8_t lane) { return static_cast<uint8_t>((lane * pixel.a + 127) / 255); };
            m_Pixels[i] = std::bit_cast<uint32_t>(Pixel{times(pixel.r), times(pixel.g), times(pixel.b), pixel.a});
        }
    }

    PixmanPicture(const PixmanPicture&) = delete;
    PixmanPicture& operator=(const PixmanPicture&) = delete;
    ~PixmanPicture() { pixman_image_unref(m_Image); }

    pixman_image_t* Image() const { return m_Image; }

private:
    std::vector<uint32_t> m_Pixels;
    pixman_image_t* m_Image;
};

/// A plain colour for pixman, its alpha multiplied in.
pixman_image_t* PixmanColour(const engine::Color& colour) {
    const auto lane = [&](float value) { return static_cast<uint16_t>(value * colour.a * 65535 + 0.5f); };
    const pixman_color_t premultiplied{lane(colour.r), lane(colour.g), lane(colour.b),
                                       static_cast<uint16_t>(colour.a * 65535 + 0.5f)};
    return pixman_image_create_solid_fill(&premultiplied);
}

/// A frame that starts black and has six layers drawn over it, by the painter as PaintFrame() paints it, and by pixman
/// into a picture of the format given, taking turns.
Row BesidePixman(std::string what, pixman_format_code_t format, const std::function<void(engine::Painter&)>& paint,
                 const std::function<void(pixman_image_t*)>& composite) {
    Bitmap picture(kWidth, kHeight);
    engine::Recording recording;
    const PixmanPicture theirs(kWidth, kHeight, format);
    pixman_image_t* const black = PixmanColour(engine::Color::Black());
    constexpr int kFrames = 5;
    const auto [subject, baseline] = Race(
        7,
        [&] {
            for (int frame = 0; frame < kFrames; ++frame) PaintFrame(recording, picture, paint);
        },
        [&] {
            for (int frame = 0; frame < kFrames; ++frame) {
                pixman_image_composite32(PIXMAN_OP_SRC, black, nullptr, theirs.Image(), 0, 0, 0, 0, 0, 0, kWidth,
                                         kHeight);
                composite(theirs.Image());
            }
        });
    pixman_image_unref(black);
    return {std::move(what), "ms", subject * 1e3 / kFrames, baseline * 1e3 / kFrames, 1};
}

Row FlatBesidePixman() {
    std::vector<pixman_image_t*> colours;
    for (const engine::Color& colour : kTranslucent) colours.push_back(PixmanColour(colour));
    Row row = BesidePixman(
        "six flat translucent layers at 1080x1920 / pixman", PIXMAN_a8r8g8b8,
        [&](engine::Painter& painter) {
            for (const engine::Color& colour : kTranslucent) painter.DrawRect({0, 0, kWidth, kHeight}, colour);
        },
        [&](pixman_image_t* target) {
            for (pixman_image_t* colour : colours)
                pixman_image_composite32(PIXMAN_OP_OVER, colour, nullptr, target, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        });
    for (pixman_image_t* colour : colours) pixman_image_unref(colour);
    return row;
}

/// Six layers of one picture, each drawn over the screen as `place` and `uv` say, and as pixman draws them with the
/// same filter, repeat and scale.
struct Layers {
    std::string what;
    int width, height;
    bool smooth = true;
    bool repeat = false;

    /// Where each layer goes, in pixels from the bottom left.
    std::array<engine::Rect, 6> places;

    /// What each layer's colour is multiplied by: for pixman, a mask of that alpha.
    float alpha = 1;
};

Row TexturesBesidePixman(const Layers& layers) {
    test::TestEngine engine;
    const Bitmap picture = Varied(layers.width, layers.height);
    const engine::Handle<engine::Texture> texture = engine::Create<engine::Texture>(Bitmap(picture));
    texture->SetSmooth(layers.smooth);
    const PixmanPicture theirs(picture);
    pixman_image_set_filter(theirs.Image(), layers.smooth ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
    pixman_image_set_repeat(theirs.Image(), layers.repeat ? PIXMAN_REPEAT_NORMAL : PIXMAN_REPEAT_PAD);
    // Every layer has the same size, and so the same scale.
    const engine::Rect& first = layers.places[0];
    const engine::Rect uv = layers.repeat ? engine::Rect{0, 0, first.width / layers.width, first.height / layers.height}
                                          : engine::Rect{0, 0, 1, 1};
    if (!layers.repeat && (first.width != layers.width || first.height != layers.height)) {
        pixman_transform_t scale;
        pixman_transform_init_scale(&scale, pixman_double_to_fixed(layers.width / double{first.width}),
                                    pixman_double_to_fixed(layers.height / double{first.height}));
        pixman_image_set_transform(theirs.Image(), &scale);
    }
    const engine::Color tint{1, 1, 1, layers.alpha};
    pixman_image_t* const mask = layers.alpha == 1 ? nullptr : PixmanColour(tint);
    Row row = BesidePixman(
        layers.what, PIXMAN_a8b8g8r8,
        [&](engine::Painter& painter) {
            for (const engine::Rect& place : layers.places)
                painter.DrawRect(place, tint, {texture.Get(), layers.repeat}, uv);
        },
        [&](pixman_image_t* target) {
            for (const engine::Rect& place : layers.places)
                pixman_image_composite32(PIXMAN_OP_OVER, theirs.Image(), mask, target, 0, 0, 0, 0,
                                         static_cast<int>(place.x), static_cast<int>(kHeight - place.Max().y),
                                         static_cast<int>(place.width), static_cast<int>(place.height));
        });
    if (mask) pixman_image_unref(mask);
    return row;
}

Rows BesideLayers() {
    constexpr engine::Rect kScreen{0, 0, kWidth, kHeight};
    constexpr std::array kWhole{kScreen, kScreen, kScreen, kScreen, kScreen, kScreen};
    constexpr std::array<engine::Rect, 6> kApart{{{40, 100, 512, 512},
                                                  {528, 100, 512, 512},
                                                  {40, 700, 512, 512},
                                                  {528, 700, 512, 512},
                                                  {284, 1300, 512, 512},
                                                  {284, 400, 512, 512}}};
    return {
        FlatBesidePixman(),
        TexturesBesidePixman({"six 1080x1920 textures at 1:1 / pixman", kWidth, kHeight, true, false, kWhole}),
        TexturesBesidePixman(
            {"six 512x512 textures scaled to 1080x1920, smooth / pixman", 512, 512, true, false, kWhole}),
        TexturesBesidePixman(
            {"six 512x512 textures scaled to 1080x1920, nearest / pixman", 512, 512, false, false, kWhole}),
        TexturesBesidePixman({"six 512x512 textures repeated over 1080x1920 / pixman", 512, 512, true, true, kWhole}),
        TexturesBesidePixman({"six 512x512 textures at their own size / pixman", 512, 512, true, false, kApart}),
        // Sprites that fade, as a panel does when it opens: a tint, which pixman takes as a mask.
        TexturesBesidePixman(
            {"six 512x512 textures scaled to 1080x1920, smooth, faded / pixman", 512, 512, true, false, kWhole, 0.7f}),
        TexturesBesidePixman(
            {"six 512x512 textures at their own size, faded / pixman", 512, 512, true, false, kApart, 0.7f}),
    };
}

/// A quad of a scene: where it reads in its texture and where it goes on the screen, both in pixels from the top left.
struct Quad {
    engine::Rect from, to;
};

/// The sprites that a busy screen shows: a thousand of five sizes from a 1024x1024 atlas, each `scale` times its size.
std::vector<Quad> ThousandSprites(float scale) {
    std::vector<Quad> sprites;
    for (int i = 0; i < 1000; ++i) {
        const auto side = static_cast<float>(32 + 8 * (i % 5));
        sprites.push_back(
            {{static_cast<float>(67 * i % 960), static_cast<float>(131 * i % 960), side, side},
             {static_cast<float>(397 * i % 1016), static_cast<float>(211 * i % 1856), side * scale, side * scale}});
    }
    return sprites;
}

/// Nine quads for each of twenty panels of 300x200 from a 48x48 texture with borders of 16: the corners at their own
/// size, the edges and the centre stretched.
std::vector<Quad> TwentyPanels() {
    constexpr float kBorder = 16, kSide = 48, kWidth = 300, kHeight = 200;
    const std::array<std::pair<float, float>, 3> across{
        {{0, kBorder}, {kBorder, kWidth - 2 * kBorder}, {kWidth - kBorder, kBorder}}};
    const std::array<std::pair<float, float>, 3> down{
        {{0, kBorder}, {kBorder, kHeight - 2 * kBorder}, {kHeight - kBorder, kBorder}}};
    const std::array<float, 3> texels{0, kBorder, kSide - kBorder};
    std::vector<Quad> quads;
    for (int i = 0; i < 20; ++i) {
        const float x = 40 + 340 * static_cast<float>(i % 3), y = 60 + 270 * static_cast<float>(i / 3);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                quads.push_back(
                    {{texels[column], texels[row], kBorder, kBorder},
                     {x + across[column].first, y + down[row].first, across[column].second, down[row].second}});
    }
    return quads;
}

/// The painter's place and texture coordinates of a quad.
void DrawQuad(engine::Painter& painter, const Quad& quad, const engine::Texture& texture, const engine::Color& tint) {
    const auto width = static_cast<float>(texture.Width()), height = static_cast<float>(texture.Height());
    painter.DrawRect({quad.to.x, kHeight - quad.to.y - quad.to.height, quad.to.width, quad.to.height}, tint, {&texture},
                     {quad.from.x / width, 1 - (quad.from.y + quad.from.height) / height, quad.from.width / width,
                      quad.from.height / height});
}

/// pixman drawing a quad from `source` through `mask`, scaled as the quad is: a transform of its own for each quad that
/// is scaled.
void CompositeQuad(pixman_image_t* source, pixman_image_t* mask, pixman_image_t* target, const Quad& quad) {
    const engine::Rect& to = quad.to;
    const bool scaled = quad.from.width != to.width || quad.from.height != to.height;
    if (scaled) {
        pixman_transform_t transform;
        pixman_transform_init_identity(&transform);
        transform.matrix[0][0] = pixman_double_to_fixed(quad.from.width / double{to.width});
        transform.matrix[1][1] = pixman_double_to_fixed(quad.from.height / double{to.height});
        transform.matrix[0][2] = pixman_double_to_fixed(quad.from.x);
        transform.matrix[1][2] = pixman_double_to_fixed(quad.from.y);
        pixman_image_set_transform(source, &transform);
    }
    const auto whole = [](float value) { return static_cast<int>(value); };
    const int fromX = scaled ? 0 : whole(quad.from.x), fromY = scaled ? 0 : whole(quad.from.y);
    pixman_image_composite32(PIXMAN_OP_OVER, mask ? mask : source, mask ? source : nullptr, target, mask ? 0 : fromX,
                             mask ? 0 : fromY, fromX, fromY, whole(to.x), whole(to.y), whole(to.width),
                             whole(to.height));
    if (scaled) pixman_image_set_transform(source, nullptr);
}

/// Quads of one texture, drawn by the painter and by pixman in the same run.
Row QuadsBesidePixman(std::string what, const Bitmap& picture, bool smooth, const std::vector<Quad>& quads) {
    test::TestEngine engine;
    const engine::Handle<engine::Texture> texture = engine::Create<engine::Texture>(Bitmap(picture));
    texture->SetSmooth(smooth);
    const PixmanPicture theirs(picture);
    pixman_image_set_filter(theirs.Image(), smooth ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
    pixman_image_set_repeat(theirs.Image(), PIXMAN_REPEAT_PAD);
    return BesidePixman(
        std::move(what), PIXMAN_a8b8g8r8,
        [&](engine::Painter& painter) {
            for (const Quad& quad : quads) DrawQuad(painter, quad, *texture, engine::Color::White());
        },
        [&](pixman_image_t* target) {
            for (const Quad& quad : quads) CompositeQuad(theirs.Image(), nullptr, target, quad);
        });
}

/// Tinted glyphs from a texture of coverage; pixman draws each as a plain colour through a mask of that coverage.
Row GlyphsBesidePixman() {
    test::TestEngine engine;
    const Bitmap pattern = Varied(256, 256);
    Bitmap coverage(256, 256);
    PixmanPicture mask(256, 256, PIXMAN_a8);
    auto* const alphas = reinterpret_cast<uint8_t*>(pixman_image_get_data(mask.Image()));
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const uint8_t alpha = pattern.Pixels()[static_cast<size_t>(y) * 256 + x].a;
            coverage.Pixels()[static_cast<size_t>(y) * 256 + x] = {255, 255, 255, alpha};
            alphas[y * pixman_image_get_stride(mask.Image()) + x] = alpha;
        }
    const engine::Handle<engine::Texture> texture = engine::Create<engine::Texture>(std::move(coverage));
    texture->SetSmooth(false);
    std::vector<Quad> glyphs;
    for (int i = 0; i < 200; ++i)
        glyphs.push_back({{static_cast<float>(16 * (i % 16)), static_cast<float>(16 * (i / 16 % 16)), 12, 16},
                          {static_cast<float>(60 + 24 * (i % 40)), static_cast<float>(200 + 40 * (i / 40)), 12, 16}});
    const engine::Color tint{0.9f, 0.8f, 0.2f, 1};
    pixman_image_t* const colour = PixmanColour(tint);
    Row row = BesidePixman(
        "two hundred glyphs / pixman", PIXMAN_a8b8g8r8,
        [&](engine::Painter& painter) {
            for (const Quad& glyph : glyphs) DrawQuad(painter, glyph, *texture, tint);
        },
        [&](pixman_image_t* target) {
            for (const Quad& glyph : glyphs) CompositeQuad(mask.Image(), colour, target, glyph);
        });
    pixman_image_unref(colour);
    return row;
}

/// The thousand sprites, with a translucent square over them whose colour changes each frame: the painter records each
/// frame and repaints what differs from the last, as the display does; pixman repaints the square alone, with the
/// sprites that meet it.
Row ChangedSquareBesidePixman() {
    test::TestEngine engine;
    const Bitmap atlas = Varied(1024, 1024);
    const engine::Handle<engine::Texture> texture = engine::Create<engine::Texture>(Bitmap(atlas));
    const PixmanPicture theirs(atlas);
    pixman_image_set_filter(theirs.Image(), PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(theirs.Image(), PIXMAN_REPEAT_PAD);
    const std::vector<Quad> sprites = ThousandSprites(1);
    constexpr engine::Rect kSquare{490, 910, 100, 100};
    const auto colourOf = [](int frame) { return engine::Color{0.2f, 0.5f, frame % 2 ? 0.9f : 0.1f, 0.6f}; };

    Bitmap picture(kWidth, kHeight);
    engine::Recording shown, screen;
    const auto record = [&](engine::Recording& recording, int frame) {
        recording.Restart(kWidth, kHeight);
        engine::Painter painter(recording);
        painter.Clear(engine::Color::Black());
        for (const Quad& sprite : sprites) DrawQuad(painter, sprite, *texture, engine::Color::White());
        painter.DrawRect({kSquare.x, kHeight - kSquare.y - kSquare.height, kSquare.width, kSquare.height},
                         colourOf(frame));
    };
    record(shown, 0);
    shown.PaintOnto(picture, true);

    const PixmanPicture target(kWidth, kHeight, PIXMAN_a8b8g8r8);
    pixman_image_t* const black = PixmanColour(engine::Color::Black());
    std::array<pixman_image_t*, 2> colours{PixmanColour(colourOf(0)), PixmanColour(colourOf(1))};
    const auto meets = [&](const engine::Rect& place) {
        return place.x < kSquare.Max().x && kSquare.x < place.Max().x && place.y < kSquare.Max().y &&
               kSquare.y < place.Max().y;
    };
    constexpr int kFrames = 50;
    int frame = 0;
    const auto [subject, baseline] = Race(
        7,
        [&] {
            for (int i = 0; i < kFrames; ++i) {
                record(screen, ++frame);
                const engine::PixelRegion changed = screen.RegionDifferentFrom(shown);
                if (!changed.IsEmpty()) screen.PaintOnto(picture, true, changed);
                std::swap(screen, shown);
            }
        },
        [&] {
            pixman_image_set_clip_region32(target.Image(), nullptr);
            pixman_region32_t square;
            pixman_region32_init_rect(&square, 490, 910, 100, 100);
            pixman_image_set_clip_region32(target.Image(), &square);
            for (int i = 0; i < kFrames; ++i) {
                pixman_image_composite32(PIXMAN_OP_SRC, black, nullptr, target.Image(), 0, 0, 0, 0, 490, 910, 100, 100);
                for (const Quad& sprite : sprites)
                    if (meets(sprite.to)) CompositeQuad(theirs.Image(), nullptr, target.Image(), sprite);
                pixman_image_composite32(PIXMAN_OP_OVER, colours[i % 2], nullptr, target.Image(), 0, 0, 0, 0, 490, 910,
                                         100, 100);
            }
            pixman_image_set_clip_region32(target.Image(), nullptr);
            pixman_region32_fini(&square);
        });
    pixman_image_unref(black);
    for (pixman_image_t* colour : colours) pixman_image_unref(colour);
    return {"one changed square of 100x100 / pixman", "us", subject * 1e6 / kFrames, baseline * 1e6 / kFrames, 1};
}

/// What a real UI draws: many small quads, text, panels, a background, and a change in a corner of the screen.
Rows BesideScenes() {
    const Bitmap atlas = Varied(1024, 1024);
    return {
        QuadsBesidePixman("a thousand sprites at 1:1 / pixman", atlas, true, ThousandSprites(1)),
        QuadsBesidePixman("a thousand sprites at 1.5x, smooth / pixman", atlas, true, ThousandSprites(1.5f)),
        GlyphsBesidePixman(),
        QuadsBesidePixman("twenty nine-slice panels / pixman", Varied(48, 48), true, TwentyPanels()),
        QuadsBesidePixman("a background downscaled from 2160x3840 / pixman", Varied(2160, 3840), true,
                          {{{0, 0, 2160, 3840}, {0, 0, kWidth, kHeight}}}),
        ChangedSquareBesidePixman(),
    };
}

}  // namespace

Rows Painting() {
    return {SixTexturedLayers(), SixFlatLayers(), SampleRepainted(), PanelIdle(), SampleIdle()};
}

Rows PaintingBesidePixman() {
    Rows rows = BesideLayers();
    for (Row& row : BesideScenes()) rows.push_back(std::move(row));
    return rows;
}

}  // namespace adit::bench
