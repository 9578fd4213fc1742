#include "platform/redirected_reply.h"

#include <gtest/gtest.h>

namespace ravo {
namespace {

// The lines of an input delivered in pieces, and whether it ended inside a
// line.
std::vector<std::string> Lines(std::vector<std::string> pieces, bool* ended_early = nullptr) {
  std::size_t next = 0;
  RedirectedReplyReader reader([&](std::span<char> buffer) -> std::size_t {
    if (next == pieces.size()) return 0;
    std::string piece = pieces[next++];
    std::copy(piece.begin(), piece.end(), buffer.begin());
    return piece.size();
  });
  std::vector<std::string> lines;
  std::string line;
  while (reader.ReadLine(line)) lines.push_back(line);
  if (ended_early) *ended_early = !line.empty();
  return lines;
}

TEST(RedirectedReplyReader, LineEnds) {
  using Lines_ = std::vector<std::string>;
  EXPECT_EQ(Lines({"a\rb\r\nc\nd\n\re"}), (Lines_{"a", "b", "c", "d", ""}));
  // The LF of a CR LF that arrives in the next piece still belongs to it.
  EXPECT_EQ(Lines({"a\r", "\nb\r", "\r\n"}), (Lines_{"a", "b", ""}));
  bool ended_early = false;
  EXPECT_EQ(Lines({"a\r\n", "bc"}, &ended_early), (Lines_{"a"}));
  EXPECT_TRUE(ended_early);
}

TEST(RedirectedReplyReader, TabsAndTheLengthLimit) {
  EXPECT_EQ(Lines({"a\tb\r"}).at(0), "a       b");
  EXPECT_EQ(Lines({"abcdefgh\t\r"}).at(0), "abcdefgh        ");
  // 255 characters at most; the rest of the line is dropped.
  EXPECT_EQ(Lines({std::string(300, 'x') + "\r"}).at(0), std::string(255, 'x'));
  EXPECT_EQ(Lines({std::string(250, 'x') + "\t\r"}).at(0), std::string(250, 'x') + "     ");
}

}  // namespace
}  // namespace ravo
