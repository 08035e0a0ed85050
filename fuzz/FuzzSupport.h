#pragma once
// Shared by the fuzz harnesses: the log is quiet (every line is still formatted, so its formatting
// is exercised) and a broken promise of a loader stops the run like a crash does.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/util/Log.h"

namespace fuzz {

inline void QuietLog() {
    if (!std::getenv("BW_FUZZ_LOG")) engine::Log::SetConsoleEnabled(false);
}

// A property every input must keep; on a breach the input is a finding.
inline void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz: broken promise: %s\n", what);
    std::abort();
}

inline std::string Text(const unsigned char* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz
