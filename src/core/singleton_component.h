#pragma once

#include "base/log.h"
#include "base/statics.h"
#include "engine/scene_object.h"

namespace adit::core {

/// The process-wide handle on the one component of class T.
template <class T>
engine::Handle<T>& InstanceSlot() {
    struct Slot : engine::Handle<T> {};
    return base::Static<Slot>();
}

/// The base of a component that is found in the loaded scenes when it is first needed, or else made.
template <class T>
class SingletonSceneObject : public engine::Component {
public:
    static T& Instance() {
        engine::Handle<T>& instance = InstanceSlot<T>();
        if (instance) return *instance;

        const std::string typeName = base::TypeName(typeid(T));
        const std::vector<engine::Handle<T>> found = engine::FindActiveComponents<T>();
        if (found.size() == 1) {
            instance = found.front();
            instance->SetName("Singleton_" + typeName);
            return *instance;
        }
        if (found.size() > 1)
            base::Log::Warning("You have more than one {} in the scene. You only need 1, it's a singleton!", typeName);
        for (const engine::Handle<T>& surplus : found) engine::Destroy(surplus->Owner());

        const engine::Handle<engine::SceneObject> object = engine::SceneObject::Create("Singleton_" + typeName);
        object->KeepAcrossScenes();
        instance = object->AddComponent<T>();
        return *instance;
    }

    static T& GetInstance() { return Instance(); }

    static void Destory() {
        if (const engine::Handle<T> instance = std::exchange(InstanceSlot<T>(), nullptr))
            engine::Destroy(instance->Owner());
    }
};

/// The base of a component that is placed once, and registers itself when it is created.
template <class T>
class SingletonComponent : public engine::Component {
public:
    static T& Instance() {
        if (!InstanceSlot<T>()) throw base::Error("<{}>不存在.", FullName());
        return *InstanceSlot<T>();
    }

protected:
    void OnCreate() override {
        if (InstanceSlot<T>()) throw base::Error("<{}>只允许创建一个.", FullName());
        InstanceSlot<T>() = static_cast<T*>(this);
    }

private:
    static std::string FullName() {
        const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find(typeid(T));
        return type ? type->fullName : base::TypeName(typeid(T));
    }
};

/// The same, on an object that stays across scene changes.
template <class T>
class SingletonComponentGlobal : public SingletonComponent<T> {
protected:
    void OnCreate() override {
        SingletonComponent<T>::OnCreate();
        this->Owner().KeepAcrossScenes();
    }
};

}  // namespace adit::core
