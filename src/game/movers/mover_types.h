/*
 * Declares the one function through which the engine's type registry is passed in.
 */
#pragma once

#include "engine/type_registry.h"

namespace adit::game {

void RegisterMoverTypes(engine::TypeRegistry& types);

}  // namespace adit::game
