#!/usr/bin/env bash
# Fails when a folder of src/ includes a folder that stands below it in ADIT_LAYERS, or when Lua's own headers are
# included outside src/lua.
set -euo pipefail
cd "$(dirname "$0")/.."

read -ra layers < <(sed -n 's/^set(ADIT_LAYERS \(.*\))$/\1/p' CMakeLists.txt)
status=0
for index in "${!layers[@]}"; do
    forbidden=$(IFS='|' && echo "${layers[*]:index+1}")
    if [[ -n $forbidden ]] && grep -rnE "^#include \"($forbidden)/" "src/${layers[index]}"; then
        echo "src/${layers[index]} may only include: ${layers[*]:0:index+1}" >&2
        status=1
    fi
done
if grep -rnE '^#include (<(lua|lauxlib|lualib|luajit)\.h(pp)?>|"\.\./)' src | grep -v '^src/lua/.*#include <'; then
    echo "Include by the path below src/, and leave Lua's headers to src/lua" >&2
    status=1
fi
exit $status
