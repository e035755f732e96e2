#!/usr/bin/env bash
# Requests are built and sent in one place per connection: net/FieldRequests and net/IMRequests.
# Fails when a send call of a connection manager or socket appears outside net/, whatever the name
# of the object it is called on (a manager's global, a member, a local, a function's result), in
# whatever file of the tree: also qualified (`p->CFieldSocketManager::SendMsg(`), split over lines
# (`p->` at a line's end), or taken as a member pointer (`&CIMSocketManager::Write`).
# Usage: check-requests.sh [source folder]; the client's src/ by default.
set -euo pipefail
cd "${1:-$(dirname "$0")/../src}"

status=0
while IFS= read -r line; do
    echo "check-requests: $line" >&2
    echo "check-requests: build the request in net/FieldRequests or net/IMRequests and send it through them" >&2
    status=1
done < <(find . -type f ! -path './net/*' -print0 | sort -z | xargs -0 -r perl -0777 -ne '
    next if /\0/; # binary files hold no source
    my $sends = qr/(?:SendMsg|SendType|SendChat|Write|WriteChecked|WriteMessage|WriteType)/;
    my $owners = qr/(?:CFieldSocketManager|CIMSocketManager|CWinSocket|CFieldWinSocket|CIMWinSocket)/;
    my $file = $ARGV =~ s{^\./}{}r;
    while (/(?:->|\.)\s*(?:\w+\s*::\s*)*$sends\s*\(|\b$owners\s*::\s*$sends\b/g) {
        my $at = $-[0];
        my $line = 1 + (substr($_, 0, $at) =~ tr/\n//);
        (my $text = $&) =~ s/\s+/ /g;
        print "$file:$line: $text\n";
    }
' || true)
exit $status
