// Reading a load file back as its loader does: physical lines ending in CR
// LF, a backslash at the end of a line continuing its row on the next,
// every row a list of values in double quotes separated by commas.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ravo::testing {

// The sizes of the load file's header row, and of a row of a record
// measured in bytes without a preset: 8 physical lines of 509 bytes in all,
// their line ends, PRESET and PAGE two spaces each. A preset makes a row
// two bytes shorter.
inline constexpr std::size_t HeaderBytes = 479;
inline constexpr std::size_t RowBytes = 509 + 8 * 2;

// The physical lines of `file` without their CR LF. Bytes after the last
// CR LF, which no complete file has, make a last line of their own.
inline std::vector<std::string> PhysicalLines(std::string_view file) {
  std::vector<std::string> lines;
  while (!file.empty()) {
    auto end = file.find("\r\n");
    lines.emplace_back(file.substr(0, end));
    file.remove_prefix(end == std::string_view::npos ? file.size() : end + 2);
  }
  return lines;
}

// The logical rows of `file`: each line that ends in a backslash joined to
// the next, the backslash and the line end dropped.
inline std::vector<std::string> Rejoin(std::string_view file) {
  std::vector<std::string> rows;
  std::string row;
  for (const auto& line : PhysicalLines(file)) {
    if (line.ends_with('\\')) {
      row.append(line, 0, line.size() - 1);
      continue;
    }
    rows.push_back(row + line);
    row.clear();
  }
  return rows;
}

// The values of a logical row: the text between its first and last double
// quote, split where `","` stands. Good for rows whose values hold no
// double quote.
inline std::vector<std::string> Values(std::string_view row) {
  std::vector<std::string> values;
  if (row.size() < 2 || !row.starts_with('"') || !row.ends_with('"')) return values;
  std::string_view inner = row.substr(1, row.size() - 2);
  for (;;) {
    auto end = inner.find("\",\"");
    values.emplace_back(inner.substr(0, end));
    if (end == std::string_view::npos) break;
    inner.remove_prefix(end + 3);
  }
  return values;
}

}  // namespace ravo::testing
