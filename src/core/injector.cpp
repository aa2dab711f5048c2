#include "core/injector.h"

namespace adit::core {

engine::Handle<engine::SceneObject> Injector::GetSceneObject(std::string_view key) const {
    return m_InjectionSceneObject.Get(key).value_or(nullptr);
}

engine::Handle<engine::Component> Injector::GetComponent(std::string_view key, const engine::TypeInfo& type) const {
    const engine::Handle<engine::SceneObject> object = GetSceneObject(key);
    return object ? object->GetComponent(type) : nullptr;
}

void Injector::Describe(engine::Fields& fields) {
    fields("m_InjectionSceneObject", m_InjectionSceneObject)("m_InjectionsNumber", m_InjectionsNumber);
    fields("m_InjectionsString", m_InjectionsString)("m_InjectionsCurve", m_InjectionsCurve);
}

void Injector::OnCreate() {
    m_InjectionSceneObject.Fill();
    m_InjectionsNumber.Fill();
    m_InjectionsString.Fill();
    m_InjectionsCurve.Fill();
}

}  // namespace adit::core
