#pragma once
// Build switches of the project's checks. Each can be set on the compiler's
// command line (CMake: CLIENT_ASSERTS, CLIENT_VALIDATE).

// CLIENT_ASSERT checks an invariant in every build, optimised ones included:
// a broken invariant stops the client where it broke, not frames later on
// another client. Only a measured build may turn it off.
#ifndef CLIENT_ASSERTS
#define CLIENT_ASSERTS 1
#endif

// CLIENT_VALIDATE runs costly whole-structure checks (a heap's order after
// every change, a grid's cells after a search). Off by default; the sanitizer
// build turns it on.
#ifndef CLIENT_VALIDATION
#define CLIENT_VALIDATION 0
#endif
