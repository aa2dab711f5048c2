#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "assets/asset_manifest_database.h"
#include "assets/config/config_tables_types.h"
#include "assets/config/thrift_serialize.h"
#include "base/composite_format.h"
#include "base/date_format.h"
#include "base/encrypt_tool.h"
#include "base/gzip.h"
#include "engine/bundle_file.h"
#include "engine/object_builder.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "lua/pb/pb.h"
#include "lua/vm.h"
#include "net/frame.h"
#include "support/schema_file.h"
#include "support/test_engine.h"

// One fuzz target for each reader of outside bytes. ADIT_FUZZ names the one to run, and seeds/ has a folder for each.
// A reader may throw; where it accepts its input, what it made must be sound.
namespace adit::fuzz {
namespace {

using base::BytesView;

test::TestEngine* g_Engine;

void Require(bool holds) {
    if (!holds) std::abort();
}

/// The first byte says how the stream is cut into reads. However that is, the frames must add up to the stream.
void Frames(BytesView input) {
    if (input.empty()) return;
    const size_t readSize = static_cast<uint8_t>(input[0]) + 1;
    const BytesView stream = input.substr(1);
    net::FrameReader reader;
    base::Bytes rebuilt;
    for (BytesView rest = stream; !rest.empty();) {
        const std::span<char> space = reader.Space();
        const size_t count = std::min({readSize, rest.size(), space.size()});
        std::memcpy(space.data(), rest.data(), count);
        reader.Received(count);
        rest.remove_prefix(count);
        while (const auto frame = reader.Next()) net::AppendFrame(rebuilt, frame->id, frame->body);
    }
    Require(stream.starts_with(rebuilt));
}

void Manifest(BytesView input) {
    const auto manifest = assets::AssetCacheManifest::Deserialize(input);
    for (const assets::BundleManifest& bundle : manifest.BundleManifests)
        Require((std::filesystem::path("/cache") / bundle.Path).lexically_normal().string().starts_with("/cache/"));
    Require(assets::AssetCacheManifest::Deserialize(manifest.ToJson()).BundleManifests == manifest.BundleManifests);
    assets::AssetManifestDatabase().Refresh(manifest);
}

void Version(BytesView input) {
    Require(assets::AssetVersion(std::string(input)).VersionNumber <= 999999);
}

void Bundle(BytesView input) {
    const engine::BundleFile bundle(g_Engine->Folder().Write("bundle", input));
    for (const std::string& name : bundle.Names()) bundle.Read(name);
}

void Envelope(BytesView input) {
    const base::EncryptTool tool("0123456789abcdef");
    Require(tool.Decrypt(tool.Encrypt(input)) == input);
    tool.Decrypt(input);
}

void Gzip(BytesView input) {
    base::Gunzip(input);
}

template <class Table>
void ReadTable(BytesView input) {
    Table table;
    assets::ThriftSerialize::DeSerializeBinary(&table, input);
}

void ConfigTable(BytesView input) {
    for (const auto read : {ReadTable<assets::TranslateConfigMap>, ReadTable<assets::GroundItemConfigMap>})
        test::FailureOf([&] { read(input); });
}

lua::ScriptFunction WithPb(lua::Vm& vm, std::string_view function) {
    vm.OpenModule(lua::kPb);
    return vm.DoString(fmt::format("local pb = require 'pb' return {}", function)).at(0).AsFunction();
}

/// As a message body, which must survive a round trip, and as a descriptor set.
void Protobuf(BytesView input) {
    // Closed at exit, so that the leak check, which cannot see into the VM's own memory, finds what it holds freed.
    static lua::Vm withSchema({});
    static const lua::ScriptFunction roundTrip = WithPb(withSchema, fmt::format(R"lua(
        pb.loadfile "{}" and function(bytes)
          for _, name in ipairs {{ "Proto.LootItem", "Proto.Status", "Proto.ReplayData" }} do
            local ok, record = pcall(pb.decode, name, bytes)
            if ok then pb.decode(name, pb.encode(name, record)) end
          end
        end)lua",
                                                                                test::SchemaFile()));
    Require(test::FailureOf([&] { roundTrip.Call(input); }).empty());

    lua::Vm fresh({});
    WithPb(fresh, "function(bytes) pb.load(bytes) pb.encode('M', pb.decode('M', bytes)) end").Call(input);
}

/// Whatever it holds, a file that is refused leaves no object behind, and neither does one that is dropped.
void SceneFile(BytesView input) {
    engine::Resources& resources = engine::Resources::Instance();
    const size_t before = engine::World::Instance().ObjectCount();
    test::FailureOf([&] {
        engine::ObjectBuilder(resources).BuildObjects(base::JsonValue::Parse(input, "scene")["objects"].Items());
    });
    g_Engine->Step();
    Require(engine::World::Instance().ObjectCount() == before);
}

void DateText(BytesView input) {
    test::FailureOf([&] { base::FormatDateTime(base::DateTime::UnixEpoch(), input); });
    const base::DateTime time = base::ParseDateTime(input);
    Require(base::ParseDateTime(base::FormatDateTime(time, "yyyy-MM-dd HH:mm:ss.fffffff")) == time);
}

void CompositeFormat(BytesView input) {
    base::CompositeFormat(input, {int64_t{-1234567}, 0.000123456, 1e300, std::string("矿"), true, INT64_MIN, {}});
}

using Reader = void (*)(BytesView);

constexpr std::pair<std::string_view, Reader> kReaders[] = {
    {"bundle", Bundle}, {"config", ConfigTable},     {"date", DateText},   {"envelope", Envelope},
    {"frames", Frames}, {"format", CompositeFormat}, {"gzip", Gzip},       {"manifest", Manifest},
    {"pb", Protobuf},   {"scene", SceneFile},        {"version", Version},
};

Reader ChosenReader() {
    const char* chosen = std::getenv("ADIT_FUZZ");
    for (const auto& [name, reader] : kReaders)
        if (chosen && name == chosen) return reader;
    throw base::Error("set ADIT_FUZZ to the name of a folder in fuzz/seeds");
}

}  // namespace
}  // namespace adit::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace adit;
    static const fuzz::Reader reader = fuzz::ChosenReader();
    if (!fuzz::g_Engine) {
        fuzz::g_Engine = new test::TestEngine();
        base::LogHub::Instance().SetEnabled(false);
        std::atexit([] { std::filesystem::remove_all(fuzz::g_Engine->Folder().Path()); });
    }
    test::FailureOf([&] { reader({reinterpret_cast<const char*>(data), size}); });
    return 0;
}
