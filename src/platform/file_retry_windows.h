#pragma once
// A file operation that another program holds up for a moment is tried again. Right after a file
// is written, an antivirus scanner (Defender), the search indexer or a sync client often opens it
// for a moment, sometimes without sharing; ReplaceFileW opens its replacement with no sharing at
// all. So a replacement, a rename or the creation of a download's file that fails with one of the
// errors of such a hold is tried again a few times over about a second; any other error ends it
// at once.

#include <windows.h>

#include <functional>

namespace helvord::platform {

// The errors of a file held open elsewhere: a sharing or lock violation, access denied (also what
// a file waiting for its deletion gives while a scanner still holds it), and ReplaceFileW's three
// of its own (what each leaves on disk is handled where ReplaceFileW is called).
bool heldForAMoment(DWORD error);

// The waits between the tries: 20, 40, … 180 ms, ten tries over 0.9 s.
inline constexpr int kHeldFileTries = 10;
inline constexpr DWORD kHeldFileFirstWaitMs = 20;

// Runs attempt (ERROR_SUCCESS, or the code of its failure) until it succeeds, fails with an error
// heldForAMoment does not name, or has run kHeldFileTries times; wait(ms) sleeps between the
// tries. Returns the last attempt's code, which is also left as the thread's last error.
DWORD retryWhileHeld(const std::function<DWORD()>& attempt,
                     const std::function<void(DWORD ms)>& wait = [](DWORD ms) { ::Sleep(ms); });

} // namespace helvord::platform
