// The program held to the reference converter: the reference's failures as
// the program reports them, the notes the item reader must make, and a
// difference between two load files told as which form said what.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "failure/failure.h"
#include "reference/reference.h"
#include "run/run_driver.h"
#include "support/item_readings.h"
#include "support/load_file_rows.h"
#include "support/memory_io.h"
#include "support/reference_files.h"

namespace ravo::testing {

// The report line of a failure of the reference: its own message, and the
// location of the program's site for it.
inline std::string ReportOf(const reference::Failure& failure) {
  Location where{};
  switch (failure.site) {
    case reference::Site::ItemPastEnd: where = ForFile(site::ItemPastEnd, failure.file); break;
    case reference::Site::ItemTooLong: where = ForFile(site::ItemTooLong, failure.file); break;
    case reference::Site::RecordTooLong: where = site::RecordTooLong; break;
    case reference::Site::TooManyPresets: where = site::TooManyPresets; break;
  }
  // The program's report for that site, its message the reference's.
  Report report(Failure{Message::Stop, where});
  std::string_view text = report.text();
  return std::string(failure.message) + std::string(text.substr(text.find(" in module")));
}

// The places in `item` of its double quotes and backslashes, and apart of
// its bytes above 127: what the program's item reader notes of it.
inline NotedItem NotesOf(std::string item) {
  NotedItem noted{std::move(item), {}, {}};
  for (std::size_t at = 0; at < noted.text.size(); ++at) {
    auto byte = static_cast<unsigned char>(noted.text[at]);
    if (byte == '"' || byte == '\\') noted.delimiters.push_back(static_cast<std::uint16_t>(at));
    if (byte > 127) noted.high_bytes.push_back(static_cast<std::uint16_t>(at));
  }
  return noted;
}

// `bytes` read by the reference's item reader, called as `calls` says (as
// ReadNoted calls the program's), with the notes that its items call for.
inline NotedReading ReferenceReading(const std::string& bytes, Calls calls, int file = 1) {
  reference::ItemReader reader(bytes, file);
  NotedReading reading;
  try {
    for (std::size_t i = 0; i <= bytes.size() + 1; ++i) {
      if (calls == Calls::AtEndFirst || (calls == Calls::Mixed && i % 3 != 2)) {
        if (calls == Calls::Mixed && i % 3 == 1) reader.AtEnd();
        if (reader.AtEnd()) return reading;
      }
      reading.items.push_back(NotesOf(reader.ReadItem()));
    }
    reading.failure = "read on past the end";
  } catch (const reference::Failure& failure) {
    reading.failure = ReportOf(failure);
  }
  return reading;
}

// Empty when the program's load file and failure report are the
// reference's; else which said what: the first physical line in which the
// two load files differ, in both texts, or the two failures.
inline std::string DifferenceFromReference(const reference::Conversion& expected,
                                           std::string_view load_file,
                                           std::optional<std::string> failure) {
  std::string said;
  std::optional<std::string> expected_failure;
  if (expected.failure) expected_failure = ReportOf(*expected.failure);
  if (failure != expected_failure) {
    said += "the program " + (failure ? "stops: " + *failure : std::string("ends normally")) +
            "\nthe reference " +
            (expected_failure ? "stops: " + *expected_failure : std::string("ends normally")) +
            "\n";
  }
  said += LoadFilesDiffer(load_file, expected.load_file);
  return said;
}

// A whole run of the program from memory, the reply empty.
struct ProgramRun {
  int status;
  std::string screen;
  std::string load_file;
  // The report line of the failure that stopped it, if one did.
  std::optional<std::string> failure;
};

inline ProgramRun RunProgram(const std::string& list, const std::string& presets) {
  MemoryFiles files;
  files.Put("ilgsteng.txt", list);
  files.Put("PRESETS.TXT", presets);
  FakeConsole console({""});
  ProgramRun run{RunConversion(console, files), console.screen, files.sink.bytes, std::nullopt};
  auto at = run.screen.find(" in module RAVO");
  if (at != std::string::npos) {
    auto start = run.screen.rfind('\n', at) + 1;
    run.failure = run.screen.substr(start, run.screen.find('\n', at) - start);
  }
  return run;
}

// Empty when the program converts `list` with `presets` as the reference
// does; else which said what.
inline std::string DifferenceOfRun(const std::string& list, const std::string& presets) {
  ProgramRun run = RunProgram(list, presets);
  reference::Conversion expected = reference::Convert(list, presets);
  std::string said = DifferenceFromReference(expected, run.load_file, run.failure);
  if (run.status != (expected.failure ? 1 : 0))
    said += "the program's exit status is " + std::to_string(run.status) + "\n";
  return said;
}

}  // namespace ravo::testing
