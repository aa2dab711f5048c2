#pragma once

#include "base/text.h"
#include "engine/curve.h"
#include "engine/fields.h"
#include "engine/scene_object.h"

namespace adit::core {

template <class T>
struct InjectionPair {
    std::string Name;
    T Value{};

    void Describe(engine::Fields& fields) { fields("Name", Name)("Value", Value); }
};

/// Named values of one kind: the list as it was set at edit time, and the map made from it.
template <class T>
struct Injection {
    std::vector<InjectionPair<T>> m_List;
    base::TextMap<T> m_Dict;

    /// A name that repeats keeps its last value.
    void Fill() {
        for (const InjectionPair<T>& pair : m_List) m_Dict[pair.Name] = pair.Value;
    }

    std::optional<T> Get(std::string_view key) const {
        const auto found = m_Dict.find(key);
        return found == m_Dict.end() ? std::nullopt : std::optional(found->second);
    }

    void Describe(engine::Fields& fields) { fields("m_List", m_List); }
};

using InjectionSceneObject = Injection<engine::Handle<engine::SceneObject>>;
using InjectionNumber = Injection<double>;
using InjectionString = Injection<std::string>;
using InjectionCurve = Injection<engine::Curve>;

/// Offers values that were set at edit time to the scripts, by key.
class Injector : public engine::Component {
public:
    engine::Handle<engine::SceneObject> GetSceneObject(std::string_view key) const;
    engine::Handle<engine::Component> GetComponent(std::string_view key, const engine::TypeInfo& type) const;
    double GetNumber(std::string_view key) const { return m_InjectionsNumber.Get(key).value_or(0.0); }
    std::optional<std::string> GetString(std::string_view key) const { return m_InjectionsString.Get(key); }
    std::optional<engine::Curve> GetCurve(std::string_view key) const { return m_InjectionsCurve.Get(key); }

    void Describe(engine::Fields& fields) override;

    InjectionSceneObject m_InjectionSceneObject;
    InjectionNumber m_InjectionsNumber;
    InjectionString m_InjectionsString;
    InjectionCurve m_InjectionsCurve;

private:
    void OnCreate() override;
};

}  // namespace adit::core
