/*
 * Carries a message from any thread to the components of a named scene object, which is looked up
 * only when the posted closure runs.
 */
#include "device/message_receiver.h"

#include "base/log.h"
#include "engine/application.h"
#include "engine/scene_object.h"

namespace adit::device {

void SendMessageTo(std::string objectName, std::string method, std::string text) {
    engine::Application::Instance().Post(
        [objectName = std::move(objectName), method = std::move(method), text = std::move(text)] {
            bool taken = false;
            if (const auto object = engine::SceneObject::Find(objectName))
                for (const auto& receiver : object->GetComponents<MessageReceiver>())
                    if (receiver && receiver->Receive(method, text)) taken = true;
            if (!taken) base::Log::Warning("no scene object \"{}\" receives {}", objectName, method);
        });
}

}  // namespace adit::device
