/*
 * Connects objects and their handles to the World, which owns adopted objects and carries out
 * their destruction.
 */
#include "engine/object.h"

#include "base/error.h"
#include "engine/scene_revision.h"
#include "engine/world.h"

namespace adit::engine {

Object::Object() : m_Anchor(std::make_shared<Anchor>(Anchor{this})), m_InstanceId(World::Instance().NextInstanceId()) {}

// Clearing the shared anchor makes the remaining handles test false. This matters for an object
// that was never adopted, for instance when a derived constructor throws.
Object::~Object() {
    // One that was adopted has been retired already, which counted its death.
    if (std::exchange(m_Anchor->object, nullptr)) SceneRevision::Advance();
}

// A handle that never had an object is "missing"; one whose anchor has outlived its object "has
// been destroyed".
void detail::ThrowMissing(const std::type_info& type, bool destroyed) {
    throw base::Error("the {} {}", base::TypeName(type), destroyed ? "has been destroyed" : "is missing");
}

void detail::Adopt(std::unique_ptr<Object> object) {
    World::Instance().Adopt(std::move(object));
}

std::vector<Object*> detail::LiveObjects() {
    return World::Instance().LiveObjects();
}

void Destroy(const Handle<Object>& object, float delay) {
    if (object) World::Instance().DestroyLater(*object, delay);
}

void DestroyImmediate(const Handle<Object>& object) {
    if (object) World::Instance().DestroyNow(*object);
}

}  // namespace adit::engine
