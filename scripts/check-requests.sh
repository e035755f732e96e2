#!/usr/bin/env bash
# Requests are built and sent in one place per connection: net/FieldRequests and net/IMRequests.
# Fails when a send call of a connection manager or socket appears outside net/, whatever the name
# of the object it is called on (a manager's global, a member, a local, a function's result).
# Usage: check-requests.sh [source folder]; the client's src/ by default.
set -euo pipefail
cd "${1:-$(dirname "$0")/../src}"

pattern='(->|\.)[[:space:]]*(SendMsg|SendType|SendChat|Write|WriteChecked|WriteMessage|WriteType)[[:space:]]*\('
status=0
while IFS= read -r line; do
    echo "check-requests: $line" >&2
    echo "check-requests: build the request in net/FieldRequests or net/IMRequests and send it through them" >&2
    status=1
done < <(grep -rnE "$pattern" --include='*.cpp' --include='*.h' . | sed 's|^\./||' | grep -v '^net/' || true)
exit $status
