/*
 * Writes text while counting columns, and sends a request for a reply either to the terminal's
 * line editor or to the redirected reader. Output here goes through the virtual Put, and column_
 * carries the position from one call to the next, so bytes put out without updating it would
 * misplace later line breaks.
 */
#include "platform/console_base.h"

#include "platform/command_conventions.h"

namespace ravo {

ConsoleBase::ConsoleBase(bool input_is_terminal, bool output_is_terminal)
    : input_is_terminal_(input_is_terminal), output_is_terminal_(output_is_terminal) {}

void ConsoleBase::Write(std::string_view text) {
  // With ten columns left, ten characters stay on this line and eleven start a new one. At column
  // 0 even a longer text is written where it is.
  if (column_ > 0 && text.size() > ScreenWidth - column_) EndLine();
  Put(text);
  column_ = (column_ + text.size()) % ScreenWidth;
}

void ConsoleBase::EndLine() {
  Put(line_end_);
  column_ = 0;
}

void ConsoleBase::WriteNativeLine(std::string_view text) {
  Put(text);
  Put(NativeLineEnd);
  column_ = 0;
}

ReplyStatus ConsoleBase::ReadLine(std::string_view prompt, std::string& line) {
  if (input_is_terminal_) return ReadEditedLine(prompt, line);
  // The reply is not echoed; the line end after it is written.
  Write(prompt);
  if (!redirected_.ReadLine(line)) return ReplyStatus::EndOfInput;
  EndLine();
  return ReplyStatus::Line;
}

ReplyStatus ConsoleBase::AfterEditedLine(LineEditor::Result result, std::size_t editor_column) {
  switch (result) {
    case LineEditor::Result::Done:
      if (output_is_terminal_) {
        column_ = 0;
      } else {
        EndLine();
      }
      return ReplyStatus::Line;
    case LineEditor::Result::Break:
      if (output_is_terminal_) column_ = editor_column;
      return ReplyStatus::Break;
    case LineEditor::Result::More: break;
  }
  return ReplyStatus::EndOfInput;  // the keyboard went away
}

}  // namespace ravo
