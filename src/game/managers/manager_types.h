/*
 * Declares the single entry point through which the manager types reach a type registry.
 */
#pragma once

#include "engine/type_registry.h"

namespace adit::game {

void RegisterManagerTypes(engine::TypeRegistry& types);

}  // namespace adit::game
