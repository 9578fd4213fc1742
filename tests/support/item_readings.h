// A file read item by item with the item reader, and all that the reader
// tells its callers: each item with the places it notes in it, and the
// failure that stopped the reading, if one did. The reader must read every
// file as the reference converter's does (support/reference_check.h).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "failure/failure.h"
#include "support/memory_io.h"

namespace ravo::testing {

struct NotedItem {
  std::string text;
  std::vector<std::uint16_t> delimiters;
  std::vector<std::uint16_t> high_bytes;
  friend bool operator==(const NotedItem&, const NotedItem&) = default;
};

struct NotedReading {
  std::vector<NotedItem> items;
  // The failure's report line: its message and its location.
  std::optional<std::string> failure;
  friend bool operator==(const NotedReading&, const NotedReading&) = default;
};

inline void PrintTo(const NotedReading& reading, std::ostream* os) {
  auto places = [os](const char* kind, const std::vector<std::uint16_t>& at) {
    if (at.empty()) return;
    *os << " " << kind;
    for (auto place : at) *os << " " << place;
  };
  for (const auto& item : reading.items) {
    *os << "[";
    // A long item shows its start and its length.
    for (unsigned char c : item.text.substr(0, 60)) {
      if (c < 32 || c > 126)
        *os << "\\x"
            << "0123456789abcdef"[c / 16] << "0123456789abcdef"[c % 16];
      else
        *os << c;
    }
    *os << (item.text.size() > 60 ? "... " + std::to_string(item.text.size()) + " bytes]" : "]");
    places("quotes and backslashes at", item.delimiters);
    places("high bytes at", item.high_bytes);
    *os << "\n";
  }
  if (reading.failure) *os << "fails: " << *reading.failure;
}

// How a caller calls the reader: AtEnd before every ReadItem, as the record
// loop and the preset loader do; ReadItem only, until it fails, as the
// record assembly reads on; or AtEnd now twice, now not at all.
enum class Calls { AtEndFirst, ItemsOnly, Mixed };
inline constexpr Calls AllCalls[] = {Calls::AtEndFirst, Calls::ItemsOnly, Calls::Mixed};

// Gives the bytes of a string, at most `chunk` per read, and refuses its
// read number `fail_at` with "Path/File access error", as a file whose disk
// fails does.
class FailingSource final : public ByteSource {
 public:
  FailingSource(std::string bytes, std::size_t chunk, int fail_at)
      : source_(std::move(bytes), chunk), fail_at_(fail_at) {}
  std::size_t Read(std::span<char> buffer) override {
    if (source_.reads + 1 == fail_at_)
      Fail(Message::PathFileAccessError, ForFile(site::ReadInput, 1));
    return source_.Read(buffer);
  }
  void Close() override {}

 private:
  StringSource source_;
  int fail_at_;
};

// Reads `bytes`, arriving `chunk` at a time, with a `Reader` (ItemReader),
// called as `calls` says; with `fail_at` = N, the Nth
// read of the file fails.
template <class Reader>
NotedReading ReadNoted(const std::string& bytes, std::size_t chunk, Calls calls, int fail_at = 0) {
  Reader reader(std::make_unique<FailingSource>(bytes, chunk, fail_at), 1);
  NotedReading reading;
  try {
    // Every read takes a byte or fails: the bound only guards a fault.
    for (std::size_t i = 0; i <= bytes.size() + 1; ++i) {
      if (calls == Calls::AtEndFirst || (calls == Calls::Mixed && i % 3 != 2)) {
        if (calls == Calls::Mixed && i % 3 == 1) reader.AtEnd();
        if (reader.AtEnd()) return reading;
      }
      auto item = reader.ReadItem();
      const auto& delimiters = reader.Delimiters();
      const auto& high_bytes = reader.HighBytes();
      reading.items.push_back({std::string(item.begin(), item.end()),
                               {delimiters.begin(), delimiters.end()},
                               {high_bytes.begin(), high_bytes.end()}});
    }
    reading.failure = "read on past the end";
  } catch (const Failure& failure) {
    reading.failure = std::string(Report(failure).text());
  }
  return reading;
}

}  // namespace ravo::testing
