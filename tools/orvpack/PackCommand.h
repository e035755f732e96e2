#pragma once
// The orvpack command line, callable from tests:
//   orvpack create OUT [--key KEY] FILE...        entries named after the files' base names
//   orvpack list ARCHIVE [--key KEY]              one "name size" line per entry
//   orvpack extract ARCHIVE [--key KEY] [-o DIR] [ENTRY...]
// Archives are read with the client's own reader. Returns the exit status: 0, 1 on a failure
// (one line on `err`), 2 on a usage error.

#include <iosfwd>
#include <string>
#include <vector>

namespace orvpack
{

int RunOrvpack(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace orvpack
