#pragma once

namespace adit::engine {

class TypeRegistry;

/// Registers the components and assets of this folder, and the importer of ".png" files.
void RegisterRenderTypes(TypeRegistry& types);

}  // namespace adit::engine
