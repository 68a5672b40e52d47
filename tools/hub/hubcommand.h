// `korvel-engine hub`: a Hub protocol session on standard input and output.
#pragma once

namespace korvel::hub {

// Runs until `quit` or the end of the input; returns the exit status.
int RunHubCommand();

}  // namespace korvel::hub
