/*
 * Tests how a typed line becomes a reply, first the parsing of one line alone, then the loop that
 * prompts and reads again until a line parses, run on a scripted console that records its screen.
 */
#include "console/reply.h"

#include <gtest/gtest.h>

#include "support/memory_io.h"

namespace ravo {
namespace {

// Outside quotes a comma rejects the line, and a tab is dropped in front but kept at the end. An
// opening quote protects commas and spaces and may stay unclosed; after a closing one only blanks
// may follow.
TEST(ParseReply, Rules) {
  struct Case {
    std::string line;
    std::optional<std::string> value;  // nothing: rejected
  } cases[] = {
      {"  name.txt  ", "name.txt"},
      {"", ""},
      {"     ", ""},
      {"\t list.txt", "list.txt"},
      {"\"\"", ""},
      {"\"\"  \t", ""},
      {"a,b", std::nullopt},
      {"a,", std::nullopt},
      {"\"a,b\"", "a,b"},
      {"\"abc\" x", std::nullopt},
      {"\"abc\",", std::nullopt},
      {"\"ab c", "ab c"},
      {"\" spaced \"", " spaced "},
      {"\"abc\"   ", "abc"},
      {"dir/my list.txt", "dir/my list.txt"},
      {"a\"b", "a\"b"},
      {"trailing tab\t", "trailing tab\t"},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseReply(c.line), c.value) << c.line;
}

TEST(ReadReply, RejectedReplyIsAskedForAgain) {
  testing::FakeConsole console({"a,b", "\"x\" y", " list.txt "});
  EXPECT_EQ(ReadReply(console, "Name? "), "list.txt");
  // The screen shows each line as typed, with the blanks that the returned value lacks.
  EXPECT_EQ(console.screen,
            "Name? a,b\nRedo from start\n"
            "Name? \"x\" y\nRedo from start\n"
            "Name?  list.txt \n");
}

TEST(ReadReply, InputThatEndsAndBreak) {
  struct Case {
    std::vector<std::string> replies;  // "^C" stands for Ctrl-C
    Message message;
  } cases[] = {
      {{}, Message::InputPastEndOfFile},
      {{"a,b"}, Message::InputPastEndOfFile},
      {{"^C"}, Message::Break},
      {{"a,b", "^C"}, Message::Break},
  };
  // After "a,b" is rejected, the failure comes from the second read.
  for (const auto& c : cases) {
    testing::FakeConsole console(c.replies);
    try {
      ReadReply(console, "? ");
      ADD_FAILURE() << c.replies.size();
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.message, c.message) << c.replies.size();
    }
  }
}

}  // namespace
}  // namespace ravo
