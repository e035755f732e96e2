#!/usr/bin/env bash
# Keeps the layers of src/ in order, and each class in one header: platform <- core <- net <- data <-
# faces <- ui <- engine <- world <- interface <- windows <- handlers <- app, and main.cpp over all.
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
exit "$status"
