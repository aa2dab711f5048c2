/*
 * Declares the one call that registers the kits' types.
 */
#pragma once

#include "engine/type_registry.h"

namespace adit::kits {

void RegisterKitTypes(engine::TypeRegistry& types);

}  // namespace adit::kits
