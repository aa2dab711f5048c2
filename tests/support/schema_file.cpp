/*
 * Turns a path that the build supplies as a macro into a string.
 */
#include "support/schema_file.h"

namespace adit::test {

std::string SchemaFile() {
    return ADIT_SCHEMA_DESCRIPTORS;
}

}  // namespace adit::test
