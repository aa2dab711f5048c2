/*
 * Declares the one function that registers the UI's component types.
 */
#pragma once

namespace adit::engine {
class TypeRegistry;
}

namespace adit::ui {

void RegisterPanelTypes(engine::TypeRegistry& types);

}  // namespace adit::ui
