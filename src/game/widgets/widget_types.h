/*
 * Declares the call that registers the widget components with a registry.
 */
#pragma once

namespace adit::engine {
class TypeRegistry;
}

namespace adit::game {

void RegisterWidgetTypes(engine::TypeRegistry& types);

}  // namespace adit::game
