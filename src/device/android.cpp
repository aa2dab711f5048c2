#include "device/android.h"

#include <map>

#include "base/error.h"

namespace adit::device {

struct AndroidObject::Members {
    std::string className;
    std::map<std::pair<std::string, size_t>, Method> methods;
    std::map<std::string, AndroidValue, std::less<>> fields;
};

AndroidObject::AndroidObject(std::string_view className) : m_Members(std::make_shared<Members>()) {
    m_Members->className = className;
}

AndroidObject AndroidObject::CurrentActivity() {
    return Class(kPlayerClass).Get<AndroidObject>("currentActivity");
}

AndroidObject::Members& AndroidObject::Checked() const {
    if (!m_Members) throw base::Error("the Android object is null");
    return *m_Members;
}

const std::string& AndroidObject::ClassName() const {
    return Checked().className;
}

AndroidValue AndroidObject::Invoke(std::string_view method, std::span<const AndroidValue> arguments) const {
    const auto found = Checked().methods.find({std::string(method), arguments.size()});
    if (found == m_Members->methods.end())
        throw base::Error("{} has no method {} with {} arguments", ClassName(), method, arguments.size());
    return found->second(arguments.data());
}

const AndroidValue& AndroidObject::Field(std::string_view field) const {
    const auto found = Checked().fields.find(field);
    if (found == m_Members->fields.end()) throw base::Error("{} has no field {}", ClassName(), field);
    return found->second;
}

AndroidObject& AndroidObject::DefineMethod(std::string_view method, size_t argumentCount, Method body) {
    Checked().methods[{std::string(method), argumentCount}] = std::move(body);
    return *this;
}

AndroidObject& AndroidObject::DefineField(std::string_view field, AndroidValue value) {
    Checked().fields[std::string(field)] = std::move(value);
    return *this;
}

AndroidObject AndroidString(std::string text) {
    return AndroidObject("java.lang.String").Define("toCharArray", [text = std::move(text)] { return text; });
}

void detail::ThrowWrongType(std::string_view member) {
    throw base::Error("a value of the wrong type crossed the Android bridge at {}", member);
}

}  // namespace adit::device
