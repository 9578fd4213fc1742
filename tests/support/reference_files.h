// Load files of the program and of the reference converter side by side:
// the first physical line in which they differ, in both texts. Needs
// nothing of the program's, so that the program's tests, which run the
// built program, use it too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/load_file_rows.h"

namespace ravo::testing {

// A text shown with its bytes outside printable ASCII escaped.
inline std::string Shown(std::string_view text) {
  std::string shown;
  for (unsigned char c : text) {
    if (c >= 32 && c < 127 && c != '\\') {
      shown += static_cast<char>(c);
    } else {
      shown += "\\x";
      shown += "0123456789abcdef"[c / 16];
      shown += "0123456789abcdef"[c % 16];
    }
  }
  return shown;
}

// Empty when the two load files are alike; else the first physical line in
// which they differ, in both.
inline std::string LoadFilesDiffer(std::string_view program, std::string_view reference) {
  if (program == reference) return {};
  std::vector<std::string> ours = PhysicalLines(program);
  std::vector<std::string> rules = PhysicalLines(reference);
  std::size_t line = 0;
  while (line < ours.size() && line < rules.size() && ours[line] == rules[line]) ++line;
  auto at = [line](const std::vector<std::string>& lines) {
    return line < lines.size() ? "\"" + Shown(lines[line]) + "\"" : std::string("(no line)");
  };
  return "the load files differ from physical line " + std::to_string(line + 1) +
         (line >= 7 ? " (row " + std::to_string((line - 7) / 8 + 1) + ")" : " (header)") +
         ":\n  program:   " + at(ours) + "\n  reference: " + at(rules) + "\n  (" +
         std::to_string(program.size()) + " bytes against " + std::to_string(reference.size()) +
         ")\n";
}

}  // namespace ravo::testing
