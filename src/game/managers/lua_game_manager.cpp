/*
 * Brings the scripts from the package to the data path and boots them. OnCreate() goes straight to
 * Update() when the "lua" folder and the file list are there, and otherwise starts Unpack(), which
 * ends in Update() too. From there the resource manager calls back into OnResourceInited(), which
 * runs the scripts and sets the flag that initialize() reports. Finished downloads are noted apart
 * from this, in a set that its own lock guards.
 */
#include "game/managers/lua_game_manager.h"

#include "base/file.h"
#include "base/log.h"
#include "engine/application.h"
#include "engine/screen.h"
#include "engine/web_request.h"
#include "game/managers/lua_resource_manager.h"
#include "game/managers/network_manager.h"
#include "script/lua_manager.h"

namespace adit::game {
namespace {

namespace fs = std::filesystem;
using script::Util;

constexpr const char* kFileList = "files.txt";
constexpr const char* kUnpacking = "正在解包文件:>";

// Kept outside the manager, so that the static initialize() can read it without an instance.
struct Booted {
    bool value = false;
};

/// The list is the sign that all files are there, so it stays only when they are.
struct ListGuard {
    // This also runs when an exception ends Unpack(), so the next launch finds no list and unpacks
    // everything again. The error code keeps a failed removal from throwing out of the destructor.
    ~ListGuard() {
        std::error_code ignored;
        if (!complete) fs::remove(list, ignored);
    }

    fs::path list;
    bool complete = false;
};

void Tell(std::string text) {
    core::Base::facade().SendMessageCommand("UpdateMessage", std::move(text));
}

void EmptyFolder(const fs::path& folder) {
    const fs::path packaged = engine::Application::Instance().StreamingAssetsPath();
    const fs::path fromFolder = fs::weakly_canonical(packaged).lexically_relative(fs::weakly_canonical(folder));
    // The path from the folder to the package starts with ".." only when the package lies outside
    // the folder. For the folder "/a/data", a package in "/a/pkg" gives "../pkg" and passes, while
    // "/a/data/pkg" gives "pkg" and is refused, since the removal below would delete it.
    if (*fromFolder.begin() != "..")
        throw base::Error("the scripts cannot be unpacked into {}, which holds the package's own files",
                          folder.string());
    fs::remove_all(folder);
    fs::create_directories(folder);
}

// The name is taken by value, because the coroutine goes on after its first suspension and must
// own the text.
engine::Routine UnpackFile(std::string name) {
    Tell(kUnpacking + name);
    const engine::WebRequest request =
        engine::WebRequest::GetPackaged(engine::Application::Instance().StreamingAssetsPath() / name);
    co_await request;
    if (!request.Succeeded()) throw base::Error("cannot unpack {}: {}", name, request.Error());
    // The texts are joined without a separator, so DataPath() must end in one.
    base::WriteFileAtomically(Util::DataPath() + name, request.Body());
    co_await engine::NextFrame();
}

}  // namespace

bool LuaGameManager::initialize() {
    return base::Static<Booted>().value;
}

void LuaGameManager::OnCreate() {
    Owner().KeepAcrossScenes();
    const fs::path folder = Util::DataPath();
    if (fs::is_directory(folder / "lua") && fs::is_regular_file(folder / kFileList))
        Invoke([this] { Update(); });
    else
        StartRoutine(Unpack());
    engine::Screen::Instance().neverSleep = true;
}

engine::Routine LuaGameManager::Unpack() {
    const fs::path folder = Util::DataPath();
    EmptyFolder(folder);

    // The guard has to exist before the list is fetched, so that a failure at any later file
    // removes the list.
    ListGuard guard{folder / kFileList};
    base::Log::Info("{}{} (unpacking a file)", kUnpacking, kFileList);
    engine::Routine step = UnpackFile(kFileList);
    co_await step;

    for (const std::string& line : base::Split(base::ReadFile(guard.list), '\n')) {
        if (base::IsBlank(line)) continue;
        // Only the part before the first bar is the name: "lua/a.lua|123" gives "lua/a.lua".
        const std::string name(base::Trim(base::Split(line, '|').front()));
        // A name such as "../a.lua" would be written outside the data path. It is skipped, and the
        // other files are still unpacked.
        if (!base::StaysInside(name)) {
            base::Log::Error("{}: \"{}\" is refused, because it leaves the data path", kFileList, name);
            continue;
        }
        base::Log::Info("{}{}{} (unpacking a file)", kUnpacking, Util::AppContentPath(), name);
        step = UnpackFile(name);
        co_await step;
    }
    // From here on the list stays, even if the boot below fails, because the files themselves are
    // complete.
    guard.complete = true;

    Tell("解包完成!!!");
    co_await engine::Seconds(0.1);
    Update();
}

void LuaGameManager::Update() {
    {
        // The block ends the lock before the scripts run. initialize() calls its action at once,
        // and a call of IsDownOK() from there would lock the same mutex a second time on this
        // thread.
        const std::lock_guard lock(m_Downloads->lock);
        m_Downloads->files.clear();
    }
    ResManager().initialize([this] { OnResourceInited(); });
}

void LuaGameManager::OnResourceInited() {
    LuaManager().DoFile("Logic/Game");
    LuaManager().DoFile("Logic/Network");
    NetManager().OnInit();
    Util::CallMethod("Game", "OnInitOK");
    // Set last, so an exception in any step above leaves the flag as it was.
    base::Static<Booted>().value = true;
}

void LuaGameManager::OnDestroy() {
    // The network manager may be absent. Invoke() keeps a failure of its unloading from skipping
    // the disposal of the scripts.
    if (const auto network = facade().FindManager<NetworkManager>(NetworkManager::kName))
        Invoke([&] { network->Unload(); });
    if (const auto scripts = script::LuaManager::Find()) scripts->Dispose();
    base::Log::Info("~GameManager was destroyed");
}

void LuaGameManager::BeginDownload(std::string url, std::string file) {
    // The callback holds a share of the downloads instead of this manager, so a late report still
    // has a place to go.
    ThreadManager().AddEvent({ThreadEvent::kUpdateDownload, {std::move(url), std::move(file)}},
                             [downloads = m_Downloads](const NotiData& report) { downloads->Note(report); });
}

bool LuaGameManager::IsDownOK(const std::string& file) const {
    const std::lock_guard lock(m_Downloads->lock);
    return m_Downloads->files.contains(file);
}

void LuaGameManager::Downloads::Note(const NotiData& report) {
    const std::lock_guard guard(lock);
    // Other kinds of report are ignored. IsDownOK() finds a file only under the exact text that
    // the report carries.
    if (report.evName == ThreadEvent::kUpdateDownload) files.insert(base::ToText(report.evParam));
}

void LuaGameManager::OnUpdateFailed(const std::string& file) const {
    Tell("更新失败!>" + file);
}

void LuaGameManager::InitGui() const {
    if (!engine::SceneObject::Find("GUI")) Util::LoadTemplate("GUI")->Instantiate()->SetName("GUI");
}

}  // namespace adit::game
