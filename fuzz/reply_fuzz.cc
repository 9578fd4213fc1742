// The reply rules over arbitrary lines: an accepted unquoted reply holds no
// comma and no blanks at its ends; a value is never longer than its line.
#include <cstdlib>
#include <string>

#include "console/reply.h"
#include "fuzz_check.h"

using ravo::fuzzing::Expect;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view line(reinterpret_cast<const char*>(data), size);
  auto value = ravo::ParseReply(line);
  const std::string said = "the line \"" + std::string(line) + "\" gives " +
                           (value ? "\"" + *value + "\"" : std::string("a rejection"));
  if (!value) {
    // Only a comma or a quote can make a reply rejected.
    Expect(line.find(',') != std::string_view::npos || line.find('"') != std::string_view::npos,
           said);
    return 0;
  }
  Expect(value->size() <= line.size(), said);
  auto start = line.find_first_not_of(" \t");
  bool quoted = start != std::string_view::npos && line[start] == '"';
  if (!quoted && !value->empty()) {
    Expect(value->find(',') == std::string::npos, said);
    Expect(value->back() != ' ' && value->front() != ' ' && value->front() != '\t', said);
  }
  Expect(!quoted || value->find('"') == std::string::npos, said);
  return 0;
}
