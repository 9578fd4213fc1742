// The page's entry: one conversion run, as the program runs it, with the
// page's console and files; then what the page shows of the load file.
#include <emscripten.h>

#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "console/console.h"
#include "failure/failure.h"
#include "failure/memory_reserve.h"
#include "output/load_file_writer.h"
#include "output/row_layout.h"
#include "platform/files-web.h"
#include "platform/files.h"
#include "run/failure_stop.h"
#include "run/run_driver.h"

namespace {

// The first bytes of the load file, as many as `limit`.
std::string LoadFileStart(std::size_t limit) {
  std::string start;
  for (std::size_t i = 0; i < ravo::LoadFileParts() && start.size() < limit; ++i) {
    auto part = ravo::LoadFilePart(i);
    start.append(part.data(), std::min(part.size(), limit - start.size()));
  }
  return start;
}

// The table of the page: cells of the first rows, each a 4-byte length and
// its bytes, a row of cells a 4-byte count of them first.
std::string table;

void AppendNumber(std::size_t number) {
  auto value = static_cast<std::uint32_t>(number);
  table.append(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

extern "C" {

// Runs the conversion, as the program does when it is started; the exit
// status.
EMSCRIPTEN_KEEPALIVE int ravo_run() {
  ravo::Console& console = ravo::SystemConsole();
  const ravo::Failure out_of_memory{ravo::Message::OutOfStringSpace, ravo::site::OutOfMemory};
  if (!ravo::KeepMemoryReserve()) return ravo::StopRun(console, out_of_memory, [] {});
  try {
    return ravo::RunConversion(console, ravo::SystemFiles());
  } catch (const std::bad_alloc&) {
    return ravo::StopRun(console, out_of_memory, [] {});
  }
}

// The name the load file is saved under.
EMSCRIPTEN_KEEPALIVE const char* ravo_load_file_name() { return ravo::LoadFileName.data(); }

EMSCRIPTEN_KEEPALIVE int ravo_load_file_created() { return ravo::LoadFileCreated(); }
EMSCRIPTEN_KEEPALIVE int ravo_load_file_parts() { return static_cast<int>(ravo::LoadFileParts()); }
EMSCRIPTEN_KEEPALIVE const char* ravo_load_file_part(int index) {
  return ravo::LoadFilePart(static_cast<std::size_t>(index)).data();
}
EMSCRIPTEN_KEEPALIVE int ravo_load_file_part_size(int index) {
  return static_cast<int>(ravo::LoadFilePart(static_cast<std::size_t>(index)).size());
}

// The rows of the load file: the ends of its rows, each the end of a row's
// QSL value and its line end. No other place of a row has those bytes: every
// line of a row but its last ends in a backslash, and a line end in a value
// (from a quoted item of the list) follows a character of the list, which
// is never a double quote, or the double quote that opens the value.
EMSCRIPTEN_KEEPALIVE double ravo_rows() {
  constexpr std::string_view end = ravo::row_pieces::RowEnd.text;
  double rows = 0;
  std::string carried;  // the last bytes of a part, where an end may begin
  for (std::size_t i = 0; i < ravo::LoadFileParts(); ++i) {
    auto part = ravo::LoadFilePart(i);
    std::string_view bytes(part.data(), part.size());
    std::string seam = carried + std::string(bytes.substr(0, end.size() - 1));
    for (std::size_t at = seam.find(end); at != std::string::npos; at = seam.find(end, at + 1))
      ++rows;
    for (std::size_t at = bytes.find(end); at != std::string_view::npos;
         at = bytes.find(end, at + 1))
      ++rows;
    carried = std::string(bytes.substr(bytes.size() - std::min(bytes.size(), end.size() - 1)));
  }
  return rows;
}

// The first `rows` rows of the load file, the header row among them, as a
// table of values: read as its loader reads it (the lines that end in a
// backslash joined to the next, then values in double quotes, a doubled
// one standing for one, separated by commas, a row ending at a line end
// outside them). Gives the table's bytes; ravo_table_size() their number.
EMSCRIPTEN_KEEPALIVE const char* ravo_table(int rows) {
  table.clear();
  const std::string start = LoadFileStart(static_cast<std::size_t>(rows) * 4096);
  constexpr std::string_view line_break = ravo::row_pieces::LineBreak.text;
  std::string joined;
  for (std::size_t at = 0; at < start.size();) {
    std::size_t next = start.find(line_break, at);
    if (next == std::string::npos) next = start.size();
    joined.append(start, at, next - at);
    at = next == start.size() ? next : next + line_break.size();
  }
  std::size_t at = 0;
  for (int row = 0; row < rows && at < joined.size(); ++row) {
    const std::size_t row_start = table.size();
    std::size_t count = 0;
    bool ended = false;
    AppendNumber(0);
    while (!ended && at < joined.size()) {
      std::string value;
      if (joined[at] == '"') {
        for (++at; at < joined.size(); ++at) {
          if (joined[at] != '"') {
            value += joined[at];
          } else if (at + 1 < joined.size() && joined[at + 1] == '"') {
            value += '"';
            ++at;
          } else {
            ++at;
            break;
          }
        }
      }
      // What stands between a closing quote and the next comma or line end.
      while (at < joined.size() && joined[at] != ',' && joined.compare(at, 2, "\r\n") != 0)
        value += joined[at++];
      AppendNumber(value.size());
      table += value;
      ++count;
      if (at < joined.size()) {
        ended = joined[at] != ',';
        at += ended ? 2 : 1;
      }
    }
    // A row that the bytes end in, unfinished, is left out.
    if (!ended) {
      table.resize(row_start);
      break;
    }
    auto value = static_cast<std::uint32_t>(count);
    std::memcpy(table.data() + row_start, &value, sizeof value);
  }
  return table.data();
}

EMSCRIPTEN_KEEPALIVE int ravo_table_size() { return static_cast<int>(table.size()); }

}  // extern "C"
