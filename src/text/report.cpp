#include "text/report.h"

#include <cstdio>

#include "text/io.h"

namespace korvel {

ReportRow MakeReportRow(const SearchReport& report) {
    const std::int32_t ms = report.ElapsedMs;
    // Whole thousands of nodes per second: nodes per millisecond first.
    const std::int64_t speed = ms != 0 ? report.Nodes / ms * 1000 : 0;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.15g", ms / 1000.0);
    const std::span<const tmove> line(report.Line, static_cast<std::size_t>(report.LineLength));
    return {std::to_string(report.Depth), seconds, std::to_string(report.Nodes), std::to_string(speed),
            std::to_string(report.Score), LineToText(line)};
}

std::string LineToText(std::span<const tmove> line) {
    std::string text;
    for (const tmove& m : line) {
        text += ' ';
        text += MoveToLongText(m);
    }
    return text;
}

}  // namespace korvel
