#include "console/line_editor.h"

#include <algorithm>

#include "console/console.h"
#include "text/utf8.h"

namespace ravo {
namespace {

constexpr char Bell = '\a';
constexpr std::size_t TabStop = 8;

// The keys that edit, by the byte a terminal sends for them.
enum Key : unsigned char {
  CtrlA = 1,  // to the start
  CtrlB = 2,  // left
  CtrlC = 3,  // break
  CtrlD = 4,  // delete
  CtrlE = 5,  // to the end
  CtrlF = 6,  // right
  CtrlH = 8,  // backspace
  Tab = 9,
  LineFeed = 10,
  Enter = 13,
  Escape = 27,
  Backspace = 127,
};

// What the keys that send an escape sequence do: ESC [ or ESC O, then a
// final byte, after ESC [ optionally a number and '~'.
enum class Move { None, Left, Right, Home, End, Delete };

// The bytes that end an ESC [ sequence; a number in it stops growing at
// LargestParameter, past every number a key sends.
constexpr unsigned char FirstFinalByte = 0x40, LastFinalByte = 0x7E;
constexpr int LargestParameter = 1000;

Move MoveOfSequence(char final_byte, int parameter) {
  switch (final_byte) {
    case 'D': return Move::Left;
    case 'C': return Move::Right;
    case 'H': return Move::Home;
    case 'F': return Move::End;
    case '~':
      // Home and End have two numbers each, as terminals differ.
      switch (parameter) {
        case 1:
        case 7: return Move::Home;
        case 4:
        case 8: return Move::End;
        case 3: return Move::Delete;
        default: return Move::None;
      }
    default: return Move::None;
  }
}

void AppendMove(std::string& screen, std::size_t count, char direction) {
  if (count == 0) return;
  screen += "\x1b[";
  screen += std::to_string(count);
  screen += direction;
}

}  // namespace

LineEditor::LineEditor(std::size_t start_column, std::size_t width)
    : start_column_(start_column),
      width_(std::max<std::size_t>(width, 1)),
      screen_offset_(start_column) {}

std::size_t LineEditor::Offset(std::size_t index) const {
  auto columns = std::count_if(line_.begin(), line_.begin() + static_cast<std::ptrdiff_t>(index),
                               [](char c) { return !IsUtf8Continuation(c); });
  return start_column_ + static_cast<std::size_t>(columns);
}

std::size_t LineEditor::Previous(std::size_t index) const {
  while (index > 0 && IsUtf8Continuation(line_[--index])) {
  }
  return index;
}

std::size_t LineEditor::Next(std::size_t index) const {
  if (index < line_.size()) ++index;
  while (index < line_.size() && IsUtf8Continuation(line_[index])) ++index;
  return index;
}

void LineEditor::MoveTo(std::size_t index, std::string& screen) {
  std::size_t target = Offset(index);
  std::size_t from_row = screen_offset_ / width_, to_row = target / width_;
  std::size_t from_column = screen_offset_ % width_, to_column = target % width_;
  if (to_row < from_row) AppendMove(screen, from_row - to_row, 'A');
  if (to_row > from_row) AppendMove(screen, to_row - from_row, 'B');
  if (to_column < from_column) AppendMove(screen, from_column - to_column, 'D');
  if (to_column > from_column) AppendMove(screen, to_column - from_column, 'C');
  screen_offset_ = target;
  cursor_ = index;
}

void LineEditor::Redraw(std::size_t index, std::string& screen) {
  if (index == line_.size()) return;
  screen.append(line_, index);
  screen_offset_ = Offset(line_.size());
  // A terminal leaves the cursor on the last column after filling a line;
  // move it to the start of the next line, where it belongs.
  if (screen_offset_ % width_ == 0) screen += "\r\n";
}

void LineEditor::DrawAgain(std::string& screen) {
  screen_offset_ = start_column_;
  Redraw(0, screen);
  screen += "\x1b[K";
  MoveTo(cursor_, screen);
}

void LineEditor::Insert(std::string_view text, std::string& screen) {
  std::size_t room = MaxReplyLength - line_.size();
  if (room == 0) {
    screen += Bell;
    return;
  }
  text = text.substr(0, room);
  line_.insert(cursor_, text);
  Redraw(cursor_, screen);
  MoveTo(cursor_ + text.size(), screen);
}

void LineEditor::Erase(std::size_t from, std::size_t to, std::string& screen) {
  if (from == to) return;
  MoveTo(from, screen);
  line_.erase(from, to - from);
  Redraw(from, screen);
  screen += "\x1b[K";
  MoveTo(from, screen);
}

void LineEditor::Sequence(char final_byte, int parameter, std::string& screen) {
  switch (MoveOfSequence(final_byte, parameter)) {
    case Move::Left: MoveTo(Previous(cursor_), screen); break;
    case Move::Right: MoveTo(Next(cursor_), screen); break;
    case Move::Home: MoveTo(0, screen); break;
    case Move::End: MoveTo(line_.size(), screen); break;
    case Move::Delete: Erase(cursor_, Next(cursor_), screen); break;
    case Move::None: break;
  }
}

LineEditor::Result LineEditor::Feed(unsigned char key, std::string& screen) {
  switch (state_) {
    case State::Escape:
      parameter_ = 0;
      if (key == '[' || key == 'O') {
        state_ = key == '[' ? State::Csi : State::Ss3;
        return Result::More;
      }
      // The Esc key on its own: the key after it counts as typed.
      state_ = State::Normal;
      break;
    case State::Ss3:
      state_ = State::Normal;
      Sequence(static_cast<char>(key), 0, screen);
      return Result::More;
    case State::Csi:
      if (key >= '0' && key <= '9') {
        parameter_ = std::min(parameter_ * 10 + (key - '0'), LargestParameter);
      } else if (key >= FirstFinalByte && key <= LastFinalByte) {
        state_ = State::Normal;
        Sequence(static_cast<char>(key), parameter_, screen);
      }
      return Result::More;
    case State::Normal: break;
  }
  switch (key) {
    case Enter:
    case LineFeed: {
      MoveTo(line_.size(), screen);
      bool wrapped = !line_.empty() && screen_offset_ % width_ == 0;
      if (!wrapped) screen += "\r\n";
      return Result::Done;
    }
    case CtrlC: MoveTo(line_.size(), screen); return Result::Break;
    case Escape: state_ = State::Escape; break;
    case Tab: Insert(std::string(TabStop - cursor_ % TabStop, ' '), screen); break;
    case CtrlH:
    case Backspace: Erase(Previous(cursor_), cursor_, screen); break;
    case CtrlD: Erase(cursor_, Next(cursor_), screen); break;
    case CtrlA: MoveTo(0, screen); break;
    case CtrlE: MoveTo(line_.size(), screen); break;
    case CtrlB: MoveTo(Previous(cursor_), screen); break;
    case CtrlF: MoveTo(Next(cursor_), screen); break;
    default:
      // Control bytes that edit nothing are ignored; a byte that continues
      // a UTF-8 character takes no column of its own.
      if (key >= ' ') {
        char c = static_cast<char>(key);
        Insert(std::string_view(&c, 1), screen);
      }
      break;
  }
  return Result::More;
}

}  // namespace ravo
