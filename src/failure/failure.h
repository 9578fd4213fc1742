// Failures of a run: what went wrong and where. A failure site throws a
// Failure; the failure stop alone reports it, closes the files and ends the
// run (see failure_stop.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ravo {

// The messages a run can end with. Their texts are fixed.
enum class Message {
  FileNotFound,
  PathNotFound,
  PathFileAccessError,
  PermissionDenied,
  TooManyFiles,
  FileAlreadyOpen,
  BadFileName,
  InputPastEndOfFile,
  DiskFull,
  IllegalFunctionCall,
  OutOfStringSpace,
  Stop,
  Break,
};

std::string_view MessageText(Message message);

// A code location in the report, written "SSSS:OOOO". Every failure site has
// a fixed one so that a report tells where the run stopped.
struct Location {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
};

// The failure sites. Segments group the subsystems: 1 the conversion run,
// 2 the station list input, 3 the load file output. The platform's files
// report with the sites of the input and the load file they serve.
namespace site {
inline constexpr Location Reply{0x1010, 0x0040};
inline constexpr Location TooManyPresets{0x1020, 0x00A2};
inline constexpr Location OutOfMemory{0x1010, 0x0FF0};
// Input sites: the file number is added to the offset, so that the report
// tells the station list (1) from the preset file (3).
inline constexpr Location OpenInput{0x2010, 0x0010};
inline constexpr Location ReadInput{0x2010, 0x0120};
inline constexpr Location ItemPastEnd{0x2010, 0x0230};
inline constexpr Location ItemTooLong{0x2010, 0x0340};
inline constexpr Location InputIsLoadFile{0x2010, 0x0450};
inline constexpr Location InputIsOwnOutput{0x2010, 0x0560};
inline constexpr Location RecordTooLong{0x2020, 0x0050};
inline constexpr Location OpenLoadFile{0x3010, 0x0012};
inline constexpr Location SameLoadFile{0x3010, 0x0008};
inline constexpr Location WriteLoadFile{0x3010, 0x01C4};
inline constexpr Location CloseLoadFile{0x3010, 0x02D6};
}  // namespace site

// The file numbers of a run's inputs, as their locations show them.
inline constexpr int StationListFile = 1;
inline constexpr int PresetFile = 3;

// Location of a site that exists once per input file.
constexpr Location ForFile(Location site, int file_number) {
  return {site.segment, static_cast<std::uint16_t>(site.offset + file_number)};
}

// A failure that stops the run. `notice` is a fixed line the console shows
// before the report (the preset loader's "*** More than 200 presets ...
// ***"). A failure holds no memory of its own, so that one can be thrown
// and reported when memory has run out.
struct Failure {
  Message message;
  Location where;
  std::string_view notice = {};
};

[[noreturn]] void Fail(Message message, Location where);

// The report line of a failure: "MESSAGE in module RAVO     at address
// SSSS:OOOO". A break has no location: its report is the message alone.
// Made in place, without taking memory.
class Report {
 public:
  explicit Report(const Failure& failure);
  std::string_view text() const { return {text_, size_}; }

 private:
  char text_[64];
  std::size_t size_ = 0;
};

}  // namespace ravo
