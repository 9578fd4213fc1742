// The reply rules over arbitrary lines: an accepted unquoted reply holds no
// comma and no blanks at its ends; a value is never longer than its line.
#include <cstdlib>
#include <string>

#include "console/reply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view line(reinterpret_cast<const char*>(data), size);
  auto value = ravo::ParseReply(line);
  if (!value) {
    if (line.find(',') == std::string_view::npos && line.find('"') == std::string_view::npos)
      std::abort();  // only a comma or a quote can make a reply rejected
    return 0;
  }
  if (value->size() > line.size()) std::abort();
  auto start = line.find_first_not_of(" \t");
  bool quoted = start != std::string_view::npos && line[start] == '"';
  if (!quoted && !value->empty()) {
    if (value->find(',') != std::string::npos) std::abort();
    if (value->back() == ' ' || value->front() == ' ' || value->front() == '\t') std::abort();
  }
  if (quoted && value->find('"') != std::string::npos) std::abort();
  return 0;
}
