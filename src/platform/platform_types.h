/*
 * Declares the single entry point that registers the platform layer's types.
 */
#pragma once

#include "engine/type_registry.h"

namespace adit::platform {

void RegisterPlatformTypes(engine::TypeRegistry& types);

}  // namespace adit::platform
