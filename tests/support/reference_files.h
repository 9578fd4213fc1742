// Load files of the program and of the reference converter side by side:
// the first physical line in which they differ, in both texts. Needs
// nothing of the program's, so that the program's tests, which run the
// built program, use it too.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "reference/reference.h"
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

// The report line that a run stopped where the reference stops shows: its
// message and the address that the failure reports give for its site (the
// station list's addresses end in 1, PRESETS.TXT's in 3), written out here
// as a user reads them, not taken from the program.
inline std::string ReportLine(const reference::Failure& failure) {
  char address[10];
  switch (failure.site) {
    case reference::Site::ItemPastEnd:
      std::snprintf(address, sizeof address, "2010:023%d", failure.file);
      break;
    case reference::Site::ItemTooLong:
      std::snprintf(address, sizeof address, "2010:034%d", failure.file);
      break;
    case reference::Site::RecordTooLong: std::snprintf(address, sizeof address, "2020:0050"); break;
    case reference::Site::TooManyPresets:
      std::snprintf(address, sizeof address, "1020:00A2");
      break;
  }
  return std::string(failure.message) + " in module RAVO     at address " + address;
}

// Empty when the console text of a run, `shown`, ends as the reference's
// run does: with the report line of its failure, the notice of too many
// presets before it, or with no report at all; else what differs.
inline std::string ReportsDiffer(std::string_view shown, const reference::Conversion& expected) {
  const bool reported = shown.find(" in module RAVO") != std::string_view::npos;
  if (!expected.failure)
    return reported ? "the program stops where the reference does not: " + Shown(shown) : "";
  std::string line = ReportLine(*expected.failure) + "\r\n";
  if (expected.failure->site == reference::Site::TooManyPresets)
    line = "*** More than 200 presets - Aborting ***\r\n\r\n\r\n" + line;
  if (!shown.ends_with(line))
    return "the program's console text ends otherwise than with \"" + Shown(line) +
           "\": " + Shown(shown);
  return "";
}

}  // namespace ravo::testing
