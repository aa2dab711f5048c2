# What ./run and ./check share. Sourced from the project's root.

say() { printf '== %s\n' "$*" >&2; }

install_packages() {
    local package missing=() sudo=()
    for package in $(grep -v '^#' packages.txt); do
        is_installed "$package" || missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    say "Installing ${missing[*]}"
    ((EUID == 0)) || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# is_installed PACKAGE[:ARCHITECTURE]: for the build machine's architecture when none is named. A package installed for
# two architectures has a status for each, and one for all architectures has the architecture "all".
is_installed() {
    local name=${1%%:*} architecture
    architecture=$(dpkg --print-architecture)
    [[ $1 != *:* ]] || architecture=${1#*:}
    dpkg-query -W -f='${db:Status-Status} ${Architecture}\n' "$name" 2>/dev/null |
        grep -qx -e "installed $architecture" -e 'installed all'
}

# build PRESET [TARGET...]
build() {
    local preset=$1
    shift
    say "Building ($preset)"
    [[ -f build/$preset/build.ninja ]] || cmake --preset "$preset" --log-level=WARNING >&2
    cmake --build --preset "$preset" ${1:+--target "$@"} >&2
}
