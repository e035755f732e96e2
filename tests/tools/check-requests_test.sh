#!/usr/bin/env bash
# scripts/check-requests.sh against a small tree: a send outside net/ is caught whatever the name
# of the object it goes through, however it is written and in whatever file; net/ itself and the
# request functions pass.
set -euo pipefail
check="$(dirname "$0")/../../scripts/check-requests.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/net" "$tree/handlers"
printf '%s\n' 'void A(CIMSocketManager* im) { im->SendMsg(1, nullptr, 0); }' >"$tree/net/Sender.cpp"
printf '%s\n' 'void B(CFieldSocketManager* field) { FieldRequests::Send(field, FieldRequests::ConnectAlive()); }' \
    'int CInfoDumper::WriteRecord(int n); // a name that only begins like a send' >"$tree/handlers/Clean.cpp"
"$check" "$tree" 2>/dev/null || { echo "net/ and the request functions were refused" >&2; exit 1; }
while IFS='|' read -r file send; do
    rm -f "$tree"/handlers/Sender.*
    printf 'void C() { %b }\n' "$send" >"$tree/handlers/$file"
    if "$check" "$tree" 2>/dev/null; then
        echo "not caught in $file: $send" >&2
        exit 1
    fi
done <<'ROWS'
Sender.cpp|im->SendMsg(1, nullptr, 0);
Sender.cpp|field . Write(bytes, 4);
Sender.h|Host().SendChat(1, nullptr, "hi");
Sender.cpp|arena->WriteMessage(1, nullptr, 0);
Sender.cpp|m_pSockets->SendType(7);
Sender.cpp|p->CFieldSocketManager::SendMsg(1, nullptr, 0);
Sender.cpp|auto send = &CIMSocketManager::Write; (im->*send)(bytes, 4, 0);
Sender.cpp|std::invoke(&CWinSocket::WriteType, socket, 7);
Sender.cpp|g_pFieldSocketManager->\n        SendMsg(1, nullptr, 0);
Sender.cpp|g_pFieldSocketManager\n    ->WriteChecked\n    (bytes, 4);
Sender.inc|socket->Write(bytes, 4);
Sender.hpp|socket->WriteType(7);
Sender.cc|socket->SendType(7);
ROWS
