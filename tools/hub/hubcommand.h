// `korvel-engine hub`: a Hub protocol session on standard input and output.
#pragma once

namespace korvel::tables {
class TableSet;
}

namespace korvel::hub {

// Runs until `quit` or the end of the input; returns the exit status. The
// searches probe tables (nullptr: none).
int RunHubCommand(const tables::TableSet* tables);

}  // namespace korvel::hub
