#pragma once
// Check: the guard against programmer errors (a broken invariant, a call the interface forbids),
// on in every build. A failed check writes one error line naming what was wrong and where, then
// aborts, where assert, compiled out of the default Release build, would let the program run on
// into an endless loop or past the end of a vector.
//
//   Check(!(newParent && newParent->IsChildOf(*this)), "SetParent would make a cycle");
//
// prints "check: error: SetParent would make a cycle (engine/core/Transform.cpp:178)" and
// aborts. The line goes to stderr even while a LogCapture records the log.
//
// What a user can cause (a damaged file, a full disk) is no programmer error: that is reported
// through the Log and the game goes on.
namespace engine {

[[noreturn]] void CheckFailed(const char* what, const char* file, int line);

// The place is the caller's (std::source_location would say the same, but the clang of the fuzz
// build cannot make one with this standard library).
inline void Check(bool condition, const char* what, const char* file = __builtin_FILE(),
                  int line = __builtin_LINE()) {
    if (!condition) [[unlikely]] {
        CheckFailed(what, file, line);
    }
}

}  // namespace engine
