#include "console/device_console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ravo {
namespace {

// A keyboard over a terminal that holds the keys typed, all of them at
// once, as many as asked for; what it gives is gone from the terminal.
class ScriptedKeyboard final : public Keyboard {
 public:
  explicit ScriptedKeyboard(std::string& typed) : typed_(typed) {}
  KeyInput ReadKeys(std::span<unsigned char> keys) override {
    std::size_t count = std::min(keys.size(), typed_.size());
    std::copy_n(typed_.begin(), count, keys.begin());
    typed_.erase(0, count);
    return {.count = count};
  }
  bool TakeSystemKey(unsigned char) override { return false; }
  bool Draw(std::string_view) override { return true; }
  std::size_t Width() override { return ScreenWidth; }

 private:
  std::string& typed_;
};

// A console device that records what is put on standard output; its input
// is a terminal with the given keys, or redirected with the given bytes.
class RecordingDevice final : public ConsoleDevice {
 public:
  RecordingDevice(bool terminal, std::string input) : input(input), terminal_(terminal) {}

  bool InputIsTerminal() const override { return terminal_; }
  bool OutputIsTerminal() const override { return terminal_; }
  std::string_view LineEnd() const override { return "<LE>"; }
  void ClearScreen() override {}
  void Put(std::string_view bytes) override { output += bytes; }
  std::size_t ReadInput(std::span<char> buffer) override {
    std::size_t count = std::min(buffer.size(), input.size());
    std::copy_n(input.begin(), count, buffer.begin());
    input.erase(0, count);
    return count;
  }
  bool GiveBackInput(std::size_t) override { return false; }
  int PeekInput() override {
    return input.empty() ? NoByteWaiting : static_cast<unsigned char>(input[0]);
  }
  std::unique_ptr<Keyboard> OpenKeyboard() override {
    return std::make_unique<ScriptedKeyboard>(input);
  }
  void WaitForKey() override {}

  std::string output;
  // What standard input holds: keys typed at the terminal, or bytes.
  std::string input;

 private:
  bool terminal_;
};

std::string Xs(std::size_t count) { return std::string(count, 'x'); }

// A text that does not fit in the rest of its screen line of 80 columns
// starts on a new one; one that fills the line leaves the cursor at the
// start of the next, where nothing needs a line end.
TEST(DeviceConsole, StartsANewLineForATextThatDoesNotFit) {
  struct Case {
    std::vector<std::string> texts;
    std::string output;
  } cases[] = {
      {{Xs(79), "a"}, Xs(79) + "a"},          // ends at column 80
      {{Xs(79), "ab"}, Xs(79) + "<LE>ab"},    // one byte over
      {{Xs(70), Xs(10), "y"}, Xs(80) + "y"},  // a full line, then the next
      {{Xs(100), Xs(60)}, Xs(160)},           // after a wrap, at column 20
      {{Xs(100), Xs(61)}, Xs(100) + "<LE>" + Xs(61)},
      {{Xs(81)}, Xs(81)},  // at column 0, however long
  };
  for (const auto& c : cases) {
    RecordingDevice device(false, "");
    DeviceConsole console(device);
    for (const auto& text : c.texts) console.Write(text);
    EXPECT_EQ(device.output, c.output)
        << c.texts.size() << " texts, the last " << c.texts.back().size();
  }
}

// After Ctrl-C at the question, "*Break*" follows the reply where it
// fits in the rest of the screen line, and starts a new line where not.
TEST(DeviceConsole, BreakAfterALongReply) {
  struct Run {
    std::size_t reply;
    bool new_line;
  } runs[] = {
      {70, false},   // ends at column 73: *Break* fills 73 to 79
      {71, true},    // column 74: one over
      {90, false},   // wrapped to column 13
      {150, false},  // wrapped to column 73
      {151, true},
  };
  for (const auto& run : runs) {
    RecordingDevice device(true, Xs(run.reply) + "\x03");
    DeviceConsole console(device);
    std::string reply;
    ASSERT_EQ(console.ReadLine("Q? ", reply), ReplyStatus::Break);
    console.Write("*Break*");
    EXPECT_EQ(device.output, std::string("Q? ") + (run.new_line ? "<LE>" : "") + "*Break*")
        << run.reply;
  }
}

// A reply at the terminal takes no key past its Enter: keys typed ahead
// are the next reply's, and what no reply takes stays in the terminal.
TEST(DeviceConsole, ReplyTakesNoKeyPastItsEnter) {
  RecordingDevice device(true, "ab\r\x1b[Dc\x1b[3~\rrest\x1b[A");
  DeviceConsole console(device);
  std::string reply;
  ASSERT_EQ(console.ReadLine("Q? ", reply), ReplyStatus::Line);
  EXPECT_EQ(reply, "ab");
  EXPECT_EQ(device.input, "\x1b[Dc\x1b[3~\rrest\x1b[A");
  ASSERT_EQ(console.ReadLine("Q? ", reply), ReplyStatus::Line);
  EXPECT_EQ(reply, "c");
  EXPECT_EQ(device.input, "rest\x1b[A");
}

// A terminal or a paste that ends a line with CR LF: the LF is the rest of
// the line end, not an empty reply after it; an LF after a reply ended by
// LF, or one that does not come first, is a key of its own.
TEST(DeviceConsole, LineFeedAfterTheEnterOfTheReplyBefore) {
  struct Case {
    std::string typed;
    std::vector<std::string> replies;
  };
  const Case cases[] = {
      {"ab\r\ncd\r", {"ab", "cd"}},
      {"ab\r\n\n", {"ab", ""}},
      {"ab\n\ncd\r", {"ab", "", "cd"}},
      {"ab\rc\nd\r", {"ab", "c", "d"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    RecordingDevice device(true, c.typed);
    DeviceConsole console(device);
    std::vector<std::string> replies;
    std::string reply;
    while (!device.input.empty() && console.ReadLine("Q? ", reply) == ReplyStatus::Line)
      replies.push_back(reply);
    EXPECT_EQ(replies, c.replies);
  }
}

}  // namespace
}  // namespace ravo
