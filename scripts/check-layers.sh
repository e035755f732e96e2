#!/usr/bin/env bash
# Keeps the layers of src/ in order, and each class in one header: platform <- core <- net <- data <-
# faces <- ui <- engine <- world <- interface <- windows <- handlers <- app, and main.cpp over all.
# check-test-layers.py, called at the end, keeps tests/ in the same order.
# A folder may include only itself and the folders below it. Above windows/, a window is reached
# through its face: the window maker is the one binding point, and no window's own header is
# included.
set -euo pipefail
cd "$(dirname "$0")/../src"

declare -A allowed=(
    [platform]="platform"
    [core]="platform core"
    [net]="platform core net"
    [data]="platform core net data"
    [faces]="platform core net data faces"
    [ui]="platform core net data faces ui"
    [engine]="platform core net data faces ui engine"
    [world]="platform core net data faces ui engine world"
    [interface]="platform core net data faces ui engine world interface"
    [windows]="platform core net data faces ui engine world interface windows"
    [handlers]="platform core net data faces ui engine world interface windows handlers"
    [app]="platform core net data faces ui engine world interface windows handlers app"
)

# The windows' headers that the layers above windows/ may include: the maker the application binds.
window_binding="windows/WindowFactory.h windows/GameWindowSet.h"

# Inside windows/, the window families in one order, lowest first, so that they form no include
# cycle: a family may include only itself, the common files at the top of windows/ and the families
# below it. The game main (hud/) makes and ticks the others, so it is last; a family reaches it only
# through the common windows/GameMainFace.h. The common files include no family; the two binding
# files at the top (the maker and the game's window set) may include any.
families=(account tutorial items bazaar select city trade shops missions social character war hud)
declare -A family_rank=()
for rank in "${!families[@]}"; do family_rank[${families[$rank]}]=$rank; done
window_binding_files="windows/WindowFactory windows/GameWindowSet"

# The family of a path under windows/ (its folder there), or "" for a common file at the top.
family_of() {
    local rest=${1#windows/}
    family=""
    [[ "$rest" == */* ]] && family=${rest%%/*}
    return 0
}

# The include of a file under windows/ by a target under windows/, against the families' order.
check_window_include() {
    local file=$1 target=$2 source_family target_family stem=${1%.*}
    [[ " $window_binding_files " == *" $stem "* ]] && return 0
    family_of "$file"
    source_family=$family
    family_of "$target"
    target_family=$family
    if [ -n "$source_family" ] && [ -z "${family_rank[$source_family]+set}" ]; then
        echo "check-layers: $file is in windows/$source_family/, which is not in the families' order" >&2
        return 1
    fi
    if [ -z "$target_family" ]; then
        if [[ " $window_binding " == *" $target "* ]]; then
            echo "check-layers: $file includes $target, the binding point above the families" >&2
            return 1
        fi
        return 0
    fi
    if [ -z "$source_family" ]; then
        echo "check-layers: $file, a common file of windows/, includes $target of a family" >&2
        return 1
    fi
    [ "$source_family" = "$target_family" ] && return 0
    if [ -z "${family_rank[$target_family]+set}" ] || ((family_rank[$target_family] > family_rank[$source_family])); then
        echo "check-layers: $file includes $target, a family above $source_family/" >&2
        return 1
    fi
    return 0
}

status=0
for layer in "${!allowed[@]}"; do
    # Lines of the form file:#include "target" (-o keeps only the directive, so no other process
    # is needed per line).
    while IFS= read -r line; do
        file=${line%%:*}
        target=${line#*\"}
        target=${target%\"}
        folder=${target%%/*}
        if [ "$folder" = windows ] && [ "$layer" != windows ] && [[ " $window_binding " != *" $target "* ]]; then
            echo "check-layers: $file includes $target, a window's own header (reach it through its face)" >&2
            status=1
            continue
        fi
        if [ "$layer" = windows ] && [ "$folder" = windows ]; then
            check_window_include "$file" "$target" || status=1
            continue
        fi
        [[ " ${allowed[$layer]} " == *" $folder "* ]] && continue
        echo "check-layers: $file includes $target, a layer above $layer/" >&2
        status=1
    done < <(grep -rHo --include='*.h' --include='*.cpp' --include='*.inc' '#include "[^"]*"' "$layer" || true)
done

# A class defined in two headers (a stand-in beside the real one) compiles and then breaks at run
# time; every class and struct at namespace level is defined in one header only.
twice=$(grep -rhoE --include='*.h' '^(class|struct) [A-Za-z_0-9]+( final)?( :[^;]*)?$' . | awk '{print $2}' | sort | uniq -d)
if [ -n "$twice" ]; then
    echo "check-layers: defined in more than one header: $twice" >&2
    status=1
fi
# The tests keep the same order, folder for folder.
python3 ../scripts/check-test-layers.py .. || status=1
exit "$status"
