#!/usr/bin/env bash
# Requests are built and sent in one place per connection: net/FieldRequests and net/IMRequests.
# Fails when a connection manager's send call appears outside src/net/. Files listed in
# still_direct have not moved yet; the list only shrinks.
set -euo pipefail
cd "$(dirname "$0")/../src"

still_direct=(
    windows/city/CityBuildings.cpp
    windows/city/WarehouseWindow.cpp
    windows/items/ItemWindowHost.cpp
    windows/select/CharacterCreateWindow.cpp
    windows/shops/ShopHost.cpp
    windows/social/ChatWindowHost.cpp
    windows/trade/TradeHost.cpp
    windows/trade/TradeWindow.cpp
    windows/war/WarWindowHost.cpp
)

pattern='SocketManager[A-Za-z_]*[[:space:]]*(\(\))?[[:space:]]*(->|\.)[[:space:]]*(SendMsg|Write|WriteChecked|SendType|SendChat)[[:space:]]*\('
status=0
while IFS= read -r line; do
    file=${line%%:*}
    if [[ " ${still_direct[*]} " == *" $file "* ]]; then continue; fi
    echo "check-requests: $line" >&2
    echo "check-requests: build the request in net/FieldRequests or net/IMRequests and send it through them" >&2
    status=1
done < <(grep -rnE "$pattern" --include='*.cpp' --include='*.h' . | sed 's|^\./||' | grep -v '^net/' || true)
exit $status
