#include "platform/console_base.h"

namespace ravo {

void ConsoleBase::Write(std::string_view text) {
  if (column_ > 0 && text.size() > ScreenWidth - column_) EndLine();
  Put(text);
  column_ = (column_ + text.size()) % ScreenWidth;
}

void ConsoleBase::EndLine() {
  Put(line_end_);
  column_ = 0;
}

ReplyStatus ConsoleBase::ReadRedirectedReply(std::string_view prompt, RedirectedReplyReader& reader,
                                             std::string& line) {
  Write(prompt);
  if (!reader.ReadLine(line)) return ReplyStatus::EndOfInput;
  EndLine();
  return ReplyStatus::Line;
}

ReplyStatus ConsoleBase::AfterEditedLine(LineEditor::Result result, std::size_t editor_column,
                                         bool output_is_terminal) {
  switch (result) {
    case LineEditor::Result::Done:
      if (output_is_terminal) {
        column_ = 0;
      } else {
        EndLine();
      }
      return ReplyStatus::Line;
    case LineEditor::Result::Break:
      if (output_is_terminal) column_ = editor_column;
      return ReplyStatus::Break;
    case LineEditor::Result::More: break;
  }
  return ReplyStatus::EndOfInput;  // the keyboard went away
}

}  // namespace ravo
