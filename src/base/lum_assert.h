#pragma once
// LUM_ASSERT(cond): a precondition or invariant that must hold. In checked builds (Debug,
// the sanitizer build, the fuzz build, or LUM_CHECKS set) a false condition prints the
// condition, file and line and aborts; in release builds the check is compiled out and the
// condition is not evaluated (it must have no side effect the program relies on).
//
// An assertion states a fault of the program, never bad input: text from a file, a key or a
// profile is checked by the code that reads it and refused with a message.

namespace lum {

[[noreturn]] void AssertionFailed(const char* condition, const char* file, int line);

// Whether this build checks its assertions.
inline constexpr bool kChecksEnabled =
#if defined(LUM_CHECKS) && LUM_CHECKS
    true;
#else
    false;
#endif

}  // namespace lum

#if defined(LUM_CHECKS) && LUM_CHECKS
#define LUM_ASSERT(cond) ((cond) ? static_cast<void>(0) : ::lum::AssertionFailed(#cond, __FILE__, __LINE__))
#else
// sizeof keeps the condition compiled (names stay checked) without evaluating it.
#define LUM_ASSERT(cond) static_cast<void>(sizeof(!(cond)))
#endif
