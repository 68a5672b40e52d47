#include "files/ioerror.h"

#include <cerrno>
#include <cstring>

namespace korvel {

std::string IoErrorText(int code) {
    switch (code) {
        case IoFileNotFound: return "File not found";
        case IoInvalidFilename: return "Invalid filename";
        case IoTooManyOpenFiles: return "Too many open files";
        case IoAccessDenied: return "File access denied";
        case IoReadBeyondEnd: return "Read beyond end of file";
        case IoDiskFull: return "Disk full";
        case IoInvalidNumericInput: return "Invalid numeric input";
        default: return "I/O error " + std::to_string(code);
    }
}

int IoErrorCodeOf(int error) {
    switch (error) {
        case ENOENT: return IoFileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case EINVAL: return IoInvalidFilename;
        case EMFILE:
        case ENFILE: return IoTooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR: return IoAccessDenied;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return IoDiskFull;
        default: return 0;
    }
}

std::string SystemErrorText(int error) {
    if (const int code = IoErrorCodeOf(error); code != 0) return IoErrorText(code);
    char buffer[256];
    // The GNU strerror_r, which may return a static text instead of filling
    // the buffer; unlike strerror it is safe on any thread.
    const char* description = ::strerror_r(error, buffer, sizeof buffer);
    return std::string(description) + " (error " + std::to_string(error) + ")";
}

IoError IoError::FromSystem(int error) {
    if (error == 0) error = EIO;  // a failure the system did not name
    return IoError(IoErrorCodeOf(error), error, SystemErrorText(error));
}

IoError IoError::Because(int error, const std::string& text) { return IoError(IoErrorCodeOf(error), error, text); }

}  // namespace korvel
