// Why a tool's output was not written, in one line that begins with the
// file's name, and what kind of reason it was, so that a tool can word its
// advice ("give --force", "give a new name, or --resume").
#pragma once

#include <stdexcept>
#include <string>

namespace korvel::output {

enum class OutputFault {
    Refused,    // the name stands for something that must not be written over
    NameTaken,  // something has the name already
    InUse,      // another run holds the file's or folder's lock
    Missing,    // a file to add to is not there
    Failed,     // the system refused a read or write (a full disk, no right)
};

class OutputError : public std::runtime_error {
public:
    OutputError(OutputFault fault, const std::string& message) : std::runtime_error(message), fault_(fault) {}
    OutputFault fault() const { return fault_; }

private:
    OutputFault fault_;
};

}  // namespace korvel::output
