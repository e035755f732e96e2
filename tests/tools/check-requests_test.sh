#!/usr/bin/env bash
# scripts/check-requests.sh against a small tree: a send outside net/ is caught whatever the name
# of the object it goes through; net/ itself and the request functions pass.
set -euo pipefail
check="$(dirname "$0")/../../scripts/check-requests.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/net" "$tree/handlers"
printf '%s\n' 'void A(CIMSocketManager* im) { im->SendMsg(1, nullptr, 0); }' >"$tree/net/Sender.cpp"
printf '%s\n' 'void B(CFieldSocketManager* field) { FieldRequests::Send(field, FieldRequests::ConnectAlive()); }' \
    >"$tree/handlers/Clean.cpp"
"$check" "$tree" 2>/dev/null || { echo "net/ and the request functions were refused" >&2; exit 1; }
for send in 'im->SendMsg(1, nullptr, 0);' 'field . Write(bytes, 4);' 'Host().SendChat(1, nullptr, "hi");' \
    'arena->WriteMessage(1, nullptr, 0);' 'm_pSockets->SendType(7);'; do
    printf 'void C() { %s }\n' "$send" >"$tree/handlers/Sender.cpp"
    if "$check" "$tree" 2>/dev/null; then
        echo "not caught: $send" >&2
        exit 1
    fi
done
