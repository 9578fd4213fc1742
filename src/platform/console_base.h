// What the consoles of all platforms share: the cursor's column, the rule
// that a text which does not fit in the rest of its screen line starts on
// a new one, the choice between the edited and the redirected reply, and
// where the output stands after a reply.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "platform/console.h"
#include "platform/line_editor.h"
#include "platform/redirected_reply.h"

namespace ravo {

class ConsoleBase : public Console {
 public:
  void Write(std::string_view text) override;
  void EndLine() override;
  void WriteNativeLine(std::string_view text) override;
  // An edited reply when standard input is the terminal, else the
  // redirected one.
  ReplyStatus ReadLine(std::string_view prompt, std::string& line) override;
  bool IsInteractive() override { return input_is_terminal_ && output_is_terminal_; }

 protected:
  ConsoleBase(bool input_is_terminal, bool output_is_terminal);

  // Writes bytes to standard output; throws ConsoleLost when it cannot.
  virtual void Put(std::string_view bytes) = 0;
  // Shows the prompt and reads the reply at the terminal, edited.
  virtual ReplyStatus ReadEditedLine(std::string_view prompt, std::string& line) = 0;
  // A standard input that is not a terminal: reads its next bytes (0 at
  // its end or on an error); moves it back by `count` bytes read, false
  // where it cannot (with 0: whether it can); tells whether a byte can be
  // read without waiting.
  virtual std::size_t ReadInput(std::span<char> buffer) = 0;
  virtual bool GiveBackInput(std::size_t count) = 0;
  virtual bool InputByteWaiting() = 0;

  // The status of a reply that the line editor ended, and the column
  // after it: after Enter the editor has moved to the next line on the
  // terminal, so a redirected output gets its line end here.
  ReplyStatus AfterEditedLine(LineEditor::Result result, std::size_t editor_column);

  const bool input_is_terminal_;
  const bool output_is_terminal_;
  std::string_view line_end_ = "\r\n";
  std::size_t column_ = 0;

 private:
  RedirectedReplyReader redirected_{{
      .read = [this](std::span<char> buffer) { return ReadInput(buffer); },
      .give_back = [this](std::size_t count) { return GiveBackInput(count); },
      .byte_waiting = [this] { return InputByteWaiting(); },
  }};
};

}  // namespace ravo
