// One of every kind of variable the check must name, beside constant tables
// it must let pass. Built only for the check's own test.
#include <string>

namespace breaches {

int Counter;                                      // .bss
static int hidden = 3;                            // .data
thread_local int perThread;                       // .tbss
const char* Mutable[] = {"x"};                    // .data.rel.local
std::string Text;                                 // .bss, made at start-up

constexpr int Table[] = {1, 2, 3};                // .rodata: passes
extern const char* const Names[] = {"a", "b"};    // .data.rel.ro: passes

int Use(int i) {
    static int calls;                             // .bss
    ++calls;
    ++hidden;
    ++perThread;
    Text += Mutable[0];
    return Table[i] + calls + static_cast<int>(Names[0][0]);
}

}  // namespace breaches
