#include "console/device_console.h"

#include <span>
#include <utility>

#include "platform/command_conventions.h"

namespace ravo {

DeviceConsole::DeviceConsole(ConsoleDevice& device)
    : device_(device),
      line_end_(device.LineEnd()),
      redirected_({
          .read = [&device](std::span<char> buffer) { return device.ReadInput(buffer); },
          .give_back = [&device](std::size_t count) { return device.GiveBackInput(count); },
          .peek = [&device] { return device.PeekInput(); },
      }) {}

void DeviceConsole::ClearScreen() {
  device_.ClearScreen();
  column_ = 0;
}

void DeviceConsole::Write(std::string_view text) {
  if (column_ > 0 && text.size() > ScreenWidth - column_) EndLine();
  device_.Put(text);
  column_ = (column_ + text.size()) % ScreenWidth;
}

void DeviceConsole::EndLine() {
  device_.Put(line_end_);
  column_ = 0;
}

void DeviceConsole::WriteNativeLine(std::string_view text) {
  device_.Put(text);
  device_.Put(NativeLineEnd);
  column_ = 0;
}

bool DeviceConsole::IsInteractive() {
  return device_.InputIsTerminal() && device_.OutputIsTerminal();
}

void DeviceConsole::WaitForKey() {
  if (device_.InputIsTerminal()) device_.WaitForKey();
}

ReplyStatus DeviceConsole::ReadLine(std::string_view prompt, std::string& line) {
  if (device_.InputIsTerminal()) return ReadEditedLine(prompt, line);
  // The reply is not echoed; the line end after it is written.
  Write(prompt);
  if (!redirected_.ReadLine(line)) return ReplyStatus::EndOfInput;
  EndLine();
  return ReplyStatus::Line;
}

ReplyStatus DeviceConsole::ReadEditedLine(std::string_view prompt, std::string& line) {
  const bool output_is_terminal = device_.OutputIsTerminal();
  auto result = LineEditor::Result::More;
  std::size_t column = 0;
  {
    // Raw before the prompt shows, so that no key typed at it is echoed by
    // the terminal itself. A raw terminal adds no CR to a line end.
    auto keyboard = device_.OpenKeyboard();
    std::string_view line_end = line_end_;
    line_end_ = "\r\n";
    Write(prompt);
    line_end_ = line_end;
    LineEditor editor(output_is_terminal ? column_ : 0, keyboard->Width());
    std::string screen;
    while (result == LineEditor::Result::More) {
      // One byte at a time: where the Enter stands among the keys typed
      // ahead is known only once it is read, and what follows it must stay
      // in the terminal for whatever reads it next, the next reply or the
      // shell after the run.
      unsigned char key;
      KeyInput input = keyboard->ReadKeys(std::span(&key, 1));
      screen.clear();
      if (input.resumed) {
        // Back from a stop, where the screen may have changed: the question
        // and the reply so far are drawn again.
        screen += '\r';
        if (output_is_terminal) screen += prompt;
        editor.DrawAgain(screen);
      } else if (input.count == 0) {
        break;
      } else if (std::exchange(lf_belongs_to_cr_, false) && key == '\n') {
        // The LF of a CR LF that ended the reply before, as a terminal or a
        // paste may send: no key of this reply.
      } else if (!keyboard->TakeSystemKey(key)) {
        result = editor.Feed(key, screen);
        if (result == LineEditor::Result::Done) lf_belongs_to_cr_ = key == '\r';
      }
      if (!screen.empty() && !keyboard->Draw(screen)) break;
    }
    line = editor.line();
    column = editor.Column();
  }
  return AfterEditedLine(result, column);
}

ReplyStatus DeviceConsole::AfterEditedLine(LineEditor::Result result, std::size_t editor_column) {
  const bool output_is_terminal = device_.OutputIsTerminal();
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

Console& SystemConsole() {
  static DeviceConsole console(SystemConsoleDevice());
  return console;
}

}  // namespace ravo
