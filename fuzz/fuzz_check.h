// How a fuzzer stops on a difference: it says which form said what, then
// aborts, so that the report of the crash carries the two texts.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace ravo::fuzzing {

[[noreturn]] inline void Differs(std::string_view said) {
  std::fprintf(stderr, "\n%.*s\n", static_cast<int>(said.size()), said.data());
  std::abort();
}

// Stops with `said` unless `holds`.
inline void Expect(bool holds, std::string_view said) {
  if (!holds) Differs(said);
}

}  // namespace ravo::fuzzing
