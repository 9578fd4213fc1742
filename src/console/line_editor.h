// Editing the reply line at a terminal that speaks ANSI control sequences:
// keys in, screen bytes out. The line may wrap past the end of a screen
// line; the cursor is kept right by moving relative to where it stands.
#pragma once

#include <cstddef>
#include <string>

namespace ravo {

class LineEditor {
 public:
  enum class Result { More, Done, Break };

  // `start_column` is where the cursor stands after the prompt (0-based);
  // `width` the terminal's number of columns.
  LineEditor(std::size_t start_column, std::size_t width);

  // Takes one byte typed at the keyboard and appends to `screen` what the
  // terminal must show for it. Done after Enter, with the cursor moved to
  // the start of the next line; Break after Ctrl-C, with the cursor behind
  // the reply.
  Result Feed(unsigned char key, std::string& screen);

  // Draws the whole line again, from where the prompt ends, with the
  // cursor where it was: for a screen that may have lost it.
  void DrawAgain(std::string& screen);

  const std::string& line() const { return line_; }
  // The cursor's column (0-based) on its screen line.
  std::size_t Column() const { return Offset(cursor_) % width_; }

 private:
  enum class State { Normal, Escape, Csi, Ss3 };

  void Insert(std::string_view text, std::string& screen);
  void Erase(std::size_t from, std::size_t to, std::string& screen);
  void MoveTo(std::size_t index, std::string& screen);
  // The key of an escape sequence: its final byte and its number.
  void Sequence(char final_byte, int parameter, std::string& screen);
  // Writes the line from `index` to its end; the cursor is then behind it.
  void Redraw(std::size_t index, std::string& screen);
  std::size_t Offset(std::size_t index) const;
  std::size_t Previous(std::size_t index) const;
  std::size_t Next(std::size_t index) const;

  std::size_t start_column_;
  std::size_t width_;
  std::string line_;
  std::size_t cursor_ = 0;
  // Where the terminal's cursor stands, as an offset from the start of the
  // prompt's screen line.
  std::size_t screen_offset_;
  State state_ = State::Normal;
  int parameter_ = 0;
};

}  // namespace ravo
