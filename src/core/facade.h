#pragma once

#include "core/controller.h"
#include "engine/scene_object.h"

namespace adit::core {

/// The registry of the named managers, which are components of the application object, and the way to the commands.
class Facade {
public:
    void RegisterCommand(std::string name, Command command);
    void RemoveCommand(const std::string& name) { m_Controller.RemoveCommand(name); }
    bool HasCommand(std::string_view name) const { return m_Controller.HasCommand(name); }
    void RegisterMultiCommand(const Command& command, const std::vector<std::string>& names);
    void RemoveMultiCommand(const std::vector<std::string>& names);
    void SendMessageCommand(std::string name, std::any body = {});

    /// Nothing happens when the name is taken. A manager that was destroyed leaves its name free.
    void AddManager(std::string_view name, engine::Handle<engine::Object> manager);

    /// The manager of that name, which is added to the application object when there is none.
    /// Empty when the name belongs to another class.
    template <class T>
    engine::Handle<T> GetManager(std::string_view name) {
        if (!Find(name)) AddManager(name, AppGameManager().AddComponent<T>());
        return FindManager<T>(name);
    }

    template <class T>
    engine::Handle<T> AddManager(std::string_view name) {
        return GetManager<T>(name);
    }

    /// The same, but nothing is added.
    template <class T>
    engine::Handle<T> FindManager(std::string_view name) const {
        return Find(name).As<T>();
    }

    /// A manager that is a component is destroyed at the end of the frame.
    void RemoveManager(std::string_view name);

    /// The scene object named "AppMain".
    engine::SceneObject& AppGameManager();

private:
    engine::Handle<engine::Object> Find(std::string_view name) const;

    Controller& m_Controller = Controller::Instance();
    engine::Handle<engine::SceneObject> m_GameManager;
    base::TextMap<engine::Handle<engine::Object>> m_Managers;
};

/// The application's one facade, with the start-up command.
class AppFacade : public Facade {
public:
    static AppFacade& Instance();

    AppFacade();

    /// Runs the "StartUp" command, which is there only the first time.
    void StartUp();
};

/// Whether the script host can run here. It needs nothing that could be missing.
constexpr bool CheckEnvironment() {
    return true;
}

/// An entry component for a first scene that has no application object of its own.
class Main : public engine::Component {
private:
    void OnCreate() override { AppFacade::Instance().StartUp(); }
};

}  // namespace adit::core
