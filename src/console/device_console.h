// The console's rules, the same on every system, over the console device
// that the platform gives: the cursor's column and the rule that a text
// which does not fit in the rest of its screen line starts on a new one;
// the edited reply at a terminal and the redirected one elsewhere; where
// the output stands after a reply.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/line_editor.h"
#include "console/redirected_reply.h"
#include "platform/console_device.h"

namespace ravo {

class DeviceConsole final : public Console {
 public:
  explicit DeviceConsole(ConsoleDevice& device);

  void ClearScreen() override;
  void Write(std::string_view text) override;
  void EndLine() override;
  void WriteNativeLine(std::string_view text) override;
  // An edited reply when standard input is the terminal, else the
  // redirected one.
  ReplyStatus ReadLine(std::string_view prompt, std::string& line) override;
  bool InputLost() override { return device_.InputLost(); }
  bool IsInteractive() override;
  void WaitForKey() override;

 private:
  ReplyStatus ReadEditedLine(std::string_view prompt, std::string& line);
  // The status of a reply that the line editor ended, and the column
  // after it: after Enter the editor has moved to the next line on the
  // terminal, so a redirected output gets its line end here.
  ReplyStatus AfterEditedLine(LineEditor::Result result, std::size_t editor_column);

  ConsoleDevice& device_;
  std::string_view line_end_;
  // The cursor's column on standard output, from 0.
  std::size_t column_ = 0;
  RedirectedReplyReader redirected_;
  // The last reply at the terminal ended with a CR: an LF that comes first
  // in the next one is the rest of that line end.
  bool lf_belongs_to_cr_ = false;
};

}  // namespace ravo
