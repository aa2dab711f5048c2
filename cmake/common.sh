# What ./run and ./check share. Sourced from the project's root.

say() { printf '== %s\n' "$*" >&2; }

# install_packages [arm64]: with arm64, also what the build for arm64 needs, adding that architecture to the system's.
install_packages() {
    local cross=${1:-} package use missing=() sudo=()
    while read -r package use; do
        case $use in
            arm64) [[ -z $cross ]] || is_installed "$package:arm64" || missing+=("$package:arm64") ;;
            cross) [[ -n $cross ]] || continue ;;
        esac
        is_installed "$package" || missing+=("$package")
    done < <(grep -v -e '^#' -e '^$' packages.txt)
    ((${#missing[@]})) || return 0

    say "Installing ${missing[*]}"
    ((EUID == 0)) || sudo=(sudo)
    if [[ -n $cross ]] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
        "${sudo[@]}" dpkg --add-architecture arm64
    fi
    "${sudo[@]}" apt-get update -qq
    # The arm64 forms of the libraries must be of the same versions as the build machine's, which apt may bring up to
    # date for them, but never removes.
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends --no-remove \
        "${missing[@]}"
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
