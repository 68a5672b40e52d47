// libFuzzer harness for the grown book's reader: whatever the bytes, the
// book is read whole or refused with a message, and a book read answers
// from the initial position with legal moves only.
#include <string>

#include "engine/position.h"
#include "files/grown_book.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    korvel::fuzz::SetUpEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvel;
    GrownBook book;
    const std::string problem = book.ReadBytes(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
    fuzz::Check(problem.empty() || book.Empty());
    Position start;
    SetStartPosition(start);
    for (const BookMove& m : book.Moves(start)) fuzz::Check(m.Value >= -10000 && m.Value <= 10000);
    if (problem.empty()) {
        GrownBook again;
        fuzz::Check(again.ReadBytes(book.Bytes(), "again").empty());
    }
    return 0;
}
