#pragma once

#include <string>

namespace adit::test {

/// The path of the wire schema's descriptor set, which the build leaves.
std::string SchemaFile();

}  // namespace adit::test
