#!/usr/bin/env bash
# Requests are built and sent in one place per connection: net/FieldRequests and net/IMRequests.
# Fails when a connection manager's send call appears outside src/net/.
set -euo pipefail
cd "$(dirname "$0")/../src"

pattern='SocketManager[A-Za-z_]*[[:space:]]*(\(\))?[[:space:]]*(->|\.)[[:space:]]*(SendMsg|Write|WriteChecked|SendType|SendChat)[[:space:]]*\('
status=0
while IFS= read -r line; do
    echo "check-requests: $line" >&2
    echo "check-requests: build the request in net/FieldRequests or net/IMRequests and send it through them" >&2
    status=1
done < <(grep -rnE "$pattern" --include='*.cpp' --include='*.h' . | sed 's|^\./||' | grep -v '^net/' || true)
exit $status
