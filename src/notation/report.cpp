#include "notation/report.h"

#include <charconv>

#include "notation/io.h"

namespace korvel {

ReportRow MakeReportRow(const SearchReport& report) {
    const std::int32_t ms = report.ElapsedMs;
    // Whole thousands of nodes per second: nodes per millisecond first.
    const std::int64_t speed = ms != 0 ? report.Nodes / ms * 1000 : 0;
    // With a decimal point whatever the process's C locale: a window shows
    // it in the language of its own choosing.
    char seconds[32];
    const std::to_chars_result written =
        std::to_chars(seconds, seconds + sizeof seconds - 1, ms / 1000.0, std::chars_format::general, 15);
    *written.ptr = '\0';
    const std::span<const Move> line(report.Line, static_cast<std::size_t>(report.LineLength));
    return {std::to_string(report.Depth), seconds,         std::to_string(report.Nodes), std::to_string(speed),
            std::to_string(report.Score), LineToText(line)};
}

std::string LineToText(std::span<const Move> line) {
    std::string text;
    for (const Move& m : line) {
        text += ' ';
        text += MoveToLongText(m);
    }
    return text;
}

}  // namespace korvel
