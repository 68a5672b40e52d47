#include "hub/hubcommand.h"

#include <cstdio>
#include <iostream>
#include <string>

#include "hub/hubsession.h"

namespace korvel::hub {

int RunHubCommand(const tables::TableSet* tables) {
    HubSession session([](const std::string& line) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    });
    session.SetTables(tables);
    std::string line;
    while (std::getline(std::cin, line))
        if (!session.Handle(line)) return 0;
    // The input closed: the GUI is gone, so stop at once.
    session.Handle("quit");
    return 0;
}

}  // namespace korvel::hub
