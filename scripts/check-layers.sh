#!/usr/bin/env bash
# Fails when an include runs up or across the module layers. The build's include roots already
# refuse most such includes; this check also catches those a shared root would let through (a game
# header named from the engine, a device library named outside its server) and says which line.
#
# Each module may include itself and the modules listed for it (and, through them, everything they
# may include); the lists mirror the link graph in CMakeLists.txt.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

declare -A USES=(
    [Core]=""
    [Object]="Core"
    [Physics]="Core"
    [Render]="Core"
    [Audio]="Core"
    [Navigation]="Core"
    [Platform]="Core"
    [Framework]="Object Physics Render Audio"
    [Input]="Framework"
    [UI]="Framework"
    [AI]="Framework Navigation"
    [Animation]="Framework"
    [Launch]="Input UI AI Animation Platform"
    [GlimmerFen]="Input UI AI Animation"
)

# Third-party headers, each allowed only in the named modules' sources.
declare -A LIBRARY_OWNERS=(
    ["SDL"]="Audio Platform"
    ["epoxy/"]="Render"
    ["stb_"]="Render Audio"
    ["bt"]="Physics"
    ["LinearMath/"]="Physics"
    ["recastnavigation/"]="Navigation"
    ["nlohmann/"]="Object Framework Input UI"
)

declare -A REACH
closure() {
    local module="$1" seen=" $1 " queue=("$1") next used
    while ((${#queue[@]})); do
        next="${queue[0]}"
        queue=("${queue[@]:1}")
        for used in ${USES[$next]}; do
            if [[ "$seen" != *" $used "* ]]; then
                seen+="$used "
                queue+=("$used")
            fi
        done
    done
    REACH[$module]="$seen"
}
for module in "${!USES[@]}"; do
    closure "$module"
done

failures=0
report() {
    echo "check-layers: $1:$2: $3" >&2
    failures=$((failures + 1))
}

check_tree() {
    local module="$1" dir="$2" file line text target
    [[ -d "$dir" ]] || return 0
    while IFS=: read -r file line text; do
        if [[ "$text" =~ \#include\ \"([A-Za-z]+)/ ]]; then
            target="${BASH_REMATCH[1]}"
            [[ -n "${USES[$target]+x}" ]] || continue  # a local header, not a module
            if [[ "${REACH[$module]}" != *" $target "* ]]; then
                report "$file" "$line" "$module may not include $target ($text)"
            fi
        elif [[ "$text" =~ \#include\ \<([^>]+)\> ]]; then
            target="${BASH_REMATCH[1]}"
            local prefix
            for prefix in "${!LIBRARY_OWNERS[@]}"; do
                if [[ "$target" == "$prefix"* && " ${LIBRARY_OWNERS[$prefix]} " != *" $module "* ]]; then
                    report "$file" "$line" "$module may not include the library header <$target>"
                fi
            done
        fi
    done < <(grep -rn --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include' "$dir" || true)
}

for module in "${!USES[@]}"; do
    if [[ "$module" == GlimmerFen ]]; then
        check_tree "$module" Source/GlimmerFen
    else
        check_tree "$module" "Engine/$module"
    fi
done

if ((failures)); then
    echo "check-layers: $failures include(s) break the module layers" >&2
    exit 1
fi
echo "check-layers: every include points down the module layers"
