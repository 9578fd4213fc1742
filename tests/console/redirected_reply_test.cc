#include "console/redirected_reply.h"

#include <gtest/gtest.h>

namespace ravo {
namespace {

// A standard input: a pipe whose bytes arrive in pieces, or a file; one
// that cannot be looked at without being read stands for an input that
// offers no way to look.
struct Input {
  explicit Input(std::vector<std::string> pieces, bool file = false, bool can_peek = true)
      : pieces(std::move(pieces)), file(file), can_peek(can_peek) {}

  std::vector<std::string> pieces;
  bool file;
  bool can_peek;
  std::string bytes;         // all the pieces
  std::size_t position = 0;  // the next byte for whatever reads the input
  std::size_t arrived = 0;   // the bytes that have arrived: the pieces so far
  int reads = 0;

  ReplyInput Functions() {
    for (const auto& piece : pieces) bytes += piece;
    return {
        .read = [this](std::span<char> buffer) -> std::size_t {
          ++reads;
          if (position == arrived) arrived += pieces.at(ArrivedPieces()).size();
          std::size_t n = std::min(buffer.size(), (file ? bytes.size() : arrived) - position);
          std::copy_n(bytes.data() + position, n, buffer.data());
          position += n;
          return n;
        },
        .give_back =
            [this](std::size_t count) {
              if (!file) return false;
              position -= count;
              return true;
            },
        // An input that cannot be looked at says a byte may be there, as
        // poll says of one at its end too.
        .peek = [this]() -> int {
          if (!can_peek) return ByteWaitingUnseen;
          if (position == arrived) return NoByteWaiting;
          return static_cast<unsigned char>(bytes[position]);
        },
    };
  }
  std::size_t ArrivedPieces() const {
    std::size_t size = 0, count = 0;
    while (size < arrived) size += pieces[count++].size();
    return count < pieces.size() ? count : pieces.size() - 1;
  }
};

// The lines of an input, and whether it ended inside a line.
std::vector<std::string> Lines(Input& input, bool* ended_early = nullptr) {
  input.pieces.push_back("");  // the end
  RedirectedReplyReader reader(input.Functions());
  std::vector<std::string> lines;
  std::string line;
  while (reader.ReadLine(line)) lines.push_back(line);
  if (ended_early) *ended_early = !line.empty();
  return lines;
}

std::vector<std::string> Lines(std::vector<std::string> pieces, bool* ended_early = nullptr) {
  Input input(std::move(pieces));
  return Lines(input, ended_early);
}

using LineList = std::vector<std::string>;

TEST(RedirectedReplyReader, LineEnds) {
  EXPECT_EQ(Lines({"a\rb\r\nc\nd\n\re"}), (LineList{"a", "b", "c", "d", ""}));
  // The LF of a CR LF that arrives later still belongs to it.
  EXPECT_EQ(Lines({"a\r", "\nb\r", "\r\n"}), (LineList{"a", "b", ""}));
  bool ended_early = false;
  EXPECT_EQ(Lines({"a\r\n", "bc"}, &ended_early), (LineList{"a"}));
  EXPECT_TRUE(ended_early);
}

// An input that offers no look and ends right after a lone CR: the line is
// read, and the next read finds the end.
TEST(RedirectedReplyReader, LoneCrAtTheEndOfAnInputWithoutALook) {
  Input input({"list.txt\r", ""}, false, false);
  RedirectedReplyReader reader(input.Functions());
  std::string line;
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_EQ(line, "list.txt");
  EXPECT_FALSE(reader.ReadLine(line));
}

TEST(RedirectedReplyReader, TabsAndTheLengthLimit) {
  EXPECT_EQ(Lines({"a\tb\r"}).at(0), "a       b");
  EXPECT_EQ(Lines({"abcdefgh\t\r"}).at(0), "abcdefgh        ");
  // 255 characters at most; the rest of the line is dropped.
  EXPECT_EQ(Lines({std::string(300, 'x') + "\r"}).at(0), std::string(255, 'x'));
  EXPECT_EQ(Lines({std::string(250, 'x') + "\t\r"}).at(0), std::string(250, 'x') + "     ");
}

// One reply, and what follows it left for the next reader of the input:
// from a pipe the reply is read a byte at a time, from a file in blocks and
// the input moved back to just after the line end.
TEST(RedirectedReplyReader, TakesNothingPastItsLineEnd) {
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
    bool file;
    std::string rest;  // what the next reader gets
    int most_reads;
    bool can_peek = true;
  } cases[] = {
      {"pipe, LF", {"list.txt\nrecords"}, false, "records", 9},
      {"pipe, CR LF", {"list.txt\r\nrecords"}, false, "records", 10},
      {"pipe, CR LF of 255 characters",
       {std::string(255, 'x') + "\r\nrecords"},
       false,
       "records",
       257},
      {"pipe, CR, the rest to come", {"list.txt\r", "records"}, false, "records", 9},
      {"pipe, lone CR, the rest there", {"list.txt\rrecords"}, false, "records", 9},
      {"pipe, CR, then a CR LF", {"list.txt\r\r\nrecords"}, false, "\r\nrecords", 9},
      // Where the input cannot be looked at, the byte after a lone CR is
      // taken, and lost to the next reader; the LF of a CR LF is still
      // taken with its CR.
      {"no look, lone CR", {"list.txt\rrecords"}, false, "ecords", 10, false},
      {"no look, CR LF", {"list.txt\r\nrecords"}, false, "records", 10, false},
      {"file, LF", {"list.txt\nrecords"}, true, "records", 1},
      {"file, CR LF", {"list.txt\r\n" + std::string(600, 'r')}, true, std::string(600, 'r'), 1},
      {"file, CR LF across a block", {std::string(511, 'x') + "\r\nrecords"}, true, "records", 2},
      {"file, lone CR", {"list.txt\rrecords"}, true, "records", 1},
  };
  for (const auto& c : cases) {
    Input input(c.pieces, c.file, c.can_peek);
    input.pieces.push_back("");
    RedirectedReplyReader reader(input.Functions());
    std::string line;
    ASSERT_TRUE(reader.ReadLine(line)) << c.name;
    EXPECT_EQ(input.bytes.substr(input.position), c.rest) << c.name;
    EXPECT_LE(input.reads, c.most_reads) << c.name;
  }
}

}  // namespace
}  // namespace ravo
