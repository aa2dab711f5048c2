#pragma once

namespace adit::engine {

class TypeRegistry;

/// Registers the components and assets of this folder, and the importer of ".atlas.json" files.
void RegisterUITypes(TypeRegistry& types);

}  // namespace adit::engine
