// What a terminal shows: the bytes a program writes to it, drawn on a grid
// of rows and columns as a terminal that speaks ANSI control sequences
// draws them. Enough of them for the program and for wine's console.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace ravo::testing {

// Keeps a grid of characters up to date from a stream of terminal output, so that the visible text
// can be read back or searched. Bytes pass one at a time through a state machine that either draws
// them at the cursor, acts on a control character or gathers an escape sequence and then carries
// it out. The state, the parameters and the cursor outlast a call to Feed, so a sequence may be
// split between two calls. Cells hold single bytes, so a UTF-8 character of two bytes takes two
// columns.
class Screen {
 public:
  Screen(int rows, int columns) : rows_(rows), columns_(columns), cells_(rows, Blank()) {}

  void Feed(std::string_view bytes) {
    for (char c : bytes) Take(static_cast<unsigned char>(c));
  }

  // Row `row` (from 0), its trailing spaces left out.
  std::string Row(int row) const {
    std::string text = cells_[row];
    // In a blank row the search gives npos, and npos + 1 wraps to 0, so the whole text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  // The first row that holds `text`, or -1.
  int Find(std::string_view text) const {
    for (int row = 0; row < rows_; ++row)
      if (cells_[row].find(text) != std::string::npos) return row;
    return -1;
  }

 private:
  enum class State { Text, Escape, Csi, Osc };

  std::string Blank() const { return std::string(columns_, ' '); }

  void Take(unsigned char c) {
    switch (state_) {
      case State::Escape:
        state_ = c == '[' ? State::Csi : c == ']' ? State::Osc : State::Text;
        parameters_.clear();
        return;
      case State::Osc:
        // BEL ends the string, and so does the backslash of ESC \, whose ESC is dropped here like
        // the rest.
        if (c == '\a' || c == '\\') state_ = State::Text;
        return;
      case State::Csi:
        if (c >= 0x40 && c <= 0x7E) {
          state_ = State::Text;
          Command(static_cast<char>(c));
        } else {
          parameters_ += static_cast<char>(c);
        }
        return;
      case State::Text: break;
    }
    switch (c) {
      case 0x1B: state_ = State::Escape; return;
      case '\r':
        column_ = 0;
        pending_wrap_ = false;
        return;
      case '\n': LineFeed(); return;
      case '\b':
        column_ = std::max(column_ - 1, 0);
        pending_wrap_ = false;
        return;
      case '\a': return;
      case '\t': column_ = std::min((column_ / 8 + 1) * 8, columns_ - 1); return;
      default: break;
    }
    if (c < 0x20) return;
    // The wrap waits for the next printed character. On 80 columns the 80th stays at column 79 and
    // the 81st moves down, so a CR LF after a full row leaves no empty row.
    if (pending_wrap_) {
      column_ = 0;
      LineFeed();
      pending_wrap_ = false;
    }
    cells_[row_][column_] = static_cast<char>(c);
    if (column_ == columns_ - 1) {
      pending_wrap_ = true;
    } else {
      ++column_;
    }
  }

  // Keeps the column. On the last row the grid scrolls instead, and the top row is lost.
  void LineFeed() {
    if (row_ == rows_ - 1) {
      cells_.erase(cells_.begin());
      cells_.push_back(Blank());
    } else {
      ++row_;
    }
  }

  // The numbers of a sequence, with `otherwise` for one left out.
  int Number(std::size_t index, int otherwise) const {
    std::vector<int> numbers;
    std::string text = parameters_;
    if (!text.empty() && text[0] == '?') return otherwise;
    std::size_t start = 0;
    for (;;) {
      std::size_t end = text.find(';', start);
      std::string piece = text.substr(start, end - start);
      // -1 marks an empty piece: ";5" gives -1 and 5, so index 0 falls back to `otherwise`.
      numbers.push_back(piece.empty() ? -1 : std::stoi(piece));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return index < numbers.size() && numbers[index] >= 0 ? numbers[index] : otherwise;
  }

  void Command(char command) {
    if (!parameters_.empty() && parameters_[0] == '?') return;  // modes: the cursor shown
    // A count of 0 moves by one, as a missing count does.
    int count = std::max(Number(0, 1), 1);
    pending_wrap_ = false;
    switch (command) {
      case 'A': row_ = std::max(row_ - count, 0); break;
      case 'B': row_ = std::min(row_ + count, rows_ - 1); break;
      case 'C': column_ = std::min(column_ + count, columns_ - 1); break;
      case 'D': column_ = std::max(column_ - count, 0); break;
      case 'G': column_ = std::clamp(Number(0, 1) - 1, 0, columns_ - 1); break;
      case 'H':
      case 'f':
        // Positions in the sequence start at 1: "5;10H" goes to row 4, column 9, and a bare "H" to
        // 0, 0.
        row_ = std::clamp(Number(0, 1) - 1, 0, rows_ - 1);
        column_ = std::clamp(Number(1, 1) - 1, 0, columns_ - 1);
        break;
      case 'K': {
        int mode = Number(0, 0);
        // Mode 1 includes the cursor's own cell, hence the + 1.
        int from = mode == 0 ? column_ : 0, to = mode == 1 ? column_ + 1 : columns_;
        std::fill(cells_[row_].begin() + from, cells_[row_].begin() + to, ' ');
        break;
      }
      case 'J': {
        int mode = Number(0, 0);
        if (mode == 2) {
          for (auto& row : cells_) row = Blank();
          break;
        }
        // Whole rows below (mode 0) or above the cursor go first, then its own row in part.
        int first = mode == 0 ? row_ + 1 : 0, last = mode == 0 ? rows_ : row_;
        for (int row = first; row < last; ++row) cells_[row] = Blank();
        int from = mode == 0 ? column_ : 0, to = mode == 0 ? columns_ : column_ + 1;
        std::fill(cells_[row_].begin() + from, cells_[row_].begin() + to, ' ');
        break;
      }
      default: break;  // colours and the like
    }
  }

  // Must stay declared before cells_, whose initializer calls Blank(), which reads columns_.
  int rows_, columns_;
  std::vector<std::string> cells_;
  int row_ = 0, column_ = 0;
  bool pending_wrap_ = false;
  State state_ = State::Text;
  std::string parameters_;
};

}  // namespace ravo::testing
