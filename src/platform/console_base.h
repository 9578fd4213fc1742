// What the consoles of all platforms share: the cursor's column, the rule
// that a text which does not fit in the rest of its screen line starts on
// a new one, and where the output stands after a reply.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/console.h"
#include "platform/line_editor.h"
#include "platform/redirected_reply.h"

namespace ravo {

class ConsoleBase : public Console {
 public:
  void Write(std::string_view text) override;
  void EndLine() override;

 protected:
  // Writes bytes to standard output; throws ConsoleLost when it cannot.
  virtual void Put(std::string_view bytes) = 0;

  // Shows the prompt and reads the reply from a standard input that is not
  // a terminal; the line end after it is written, the reply is not.
  ReplyStatus ReadRedirectedReply(std::string_view prompt, RedirectedReplyReader& reader,
                                  std::string& line);

  // The status of a reply that the line editor ended, and the column
  // after it: after Enter the editor has moved to the next line on the
  // terminal, so a redirected output gets its line end here.
  ReplyStatus AfterEditedLine(LineEditor::Result result, std::size_t editor_column,
                              bool output_is_terminal);

  std::string_view line_end_ = "\r\n";
  std::size_t column_ = 0;
};

}  // namespace ravo
