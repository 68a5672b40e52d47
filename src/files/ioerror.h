// File errors as the player reads them.
//
// The run-time library's codes keep their own texts ("File not found", "Disk
// full", ...). A system error that none of them stands for is named by the
// system's own description and its number, never by a code that merely
// shares the number: EIO is "Input/output error (error 5)", not the
// run-time library's 5, "File access denied".
#pragma once

#include <stdexcept>
#include <string>

namespace korvel {

// The run-time library's error codes.
constexpr int IoFileNotFound = 2;
constexpr int IoInvalidFilename = 3;
constexpr int IoTooManyOpenFiles = 4;
constexpr int IoAccessDenied = 5;
constexpr int IoReadBeyondEnd = 100;
constexpr int IoDiskFull = 101;
constexpr int IoInvalidNumericInput = 106;

// The text of a run-time code; "I/O error N" for a code without one.
std::string IoErrorText(int code);
// The run-time code that stands for a C library errno value, 0 when none does.
int IoErrorCodeOf(int error);
// The text for an errno value: the run-time code's where one stands for it,
// else the system's description with the number.
std::string SystemErrorText(int error);

class IoError : public std::runtime_error {
public:
    // A run-time code with its text.
    explicit IoError(int code) : std::runtime_error(IoErrorText(code)), code_(code) {}
    // An errno value, with the text SystemErrorText gives it.
    static IoError FromSystem(int error);
    // An errno value with a text that names its cause more closely than the
    // run-time code's ("the folder ... does not exist" for an ENOENT that
    // the code would call "File not found"); the code is the errno's.
    static IoError Because(int error, const std::string& text);
    // The same with the run-time code given.
    static IoError Because(int code, int error, const std::string& text) { return IoError(code, error, text); }
    // The run-time code; 0 for a system error that has none.
    int code() const { return code_; }
    // The errno value it came from; 0 when it was raised with a run-time code.
    int systemError() const { return systemError_; }

private:
    IoError(int code, int systemError, const std::string& text)
        : std::runtime_error(text), code_(code), systemError_(systemError) {}
    int code_;
    int systemError_ = 0;
};

}  // namespace korvel
