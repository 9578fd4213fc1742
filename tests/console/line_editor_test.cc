#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <map>

namespace ravo {
namespace {

// Keys by name, as a terminal sends them.
const std::map<std::string, std::string> Keys = {
    {"<Enter>", "\r"},       {"<Backspace>", "\x7f"}, {"<Ctrl-H>", "\b"},    {"<Tab>", "\t"},
    {"<Left>", "\x1b[D"},    {"<Right>", "\x1b[C"},   {"<Home>", "\x1b[H"},  {"<End>", "\x1b[F"},
    {"<Delete>", "\x1b[3~"}, {"<Home1>", "\x1b[1~"},  {"<End4>", "\x1b[4~"}, {"<Ctrl-C>", "\x03"},
    {"<Up>", "\x1b[A"},      {"<F1>", "\x1bOP"},      {"<Ctrl-A>", "\x01"},  {"<Esc>", "\x1b"},
    {"<Home7>", "\x1b[7~"},  {"<End8>", "\x1b[8~"},   {"<HomeO>", "\x1bOH"}, {"<EndO>", "\x1bOF"},
    {"<Ctrl-E>", "\x05"},    {"<Ctrl-B>", "\x02"},    {"<Ctrl-F>", "\x06"},  {"<Ctrl-D>", "\x04"},
};

// The keys of a scenario: names in angle brackets, other characters typed
// as they are.
std::string Typed(std::string_view script) {
  std::string bytes;
  while (!script.empty()) {
    if (script.front() == '<') {
      auto end = script.find('>');
      bytes += Keys.at(std::string(script.substr(0, end + 1)));
      script.remove_prefix(end + 1);
    } else {
      bytes += script.front();
      script.remove_prefix(1);
    }
  }
  return bytes;
}

// Screen bytes with the control sequences and the bell written as symbols.
std::string Shown(std::string_view screen) {
  std::string shown;
  for (std::size_t i = 0; i < screen.size(); ++i) {
    char c = screen[i];
    if (c == '\a') {
      shown += "<bell>";
    } else if (c == '\r') {
      shown += "<CR>";
    } else if (c == '\n') {
      shown += "<LF>";
    } else if (c == '\x1b') {
      auto end = screen.find_first_of("ABCDK", i);
      shown += "<" + std::string(screen.substr(i + 2, end - i - 1)) + ">";
      i = end;
    } else {
      shown += c;
    }
  }
  return shown;
}

struct Edit {
  std::string line;
  std::string screen;
  LineEditor::Result result;
};

Edit Edited(std::string_view script, std::size_t column = 56, std::size_t width = 80) {
  LineEditor editor(column, width);
  std::string screen;
  auto result = LineEditor::Result::More;
  for (unsigned char key : Typed(script)) {
    EXPECT_EQ(result, LineEditor::Result::More) << "keys after the end of the line";
    result = editor.Feed(key, screen);
  }
  return {editor.line(), Shown(screen), result};
}

TEST(LineEditor, Keys) {
  struct Case {
    const char* keys;
    const char* line;
    const char* screen;
  } cases[] = {
      {"abc<Enter>", "abc", "abc<CR><LF>"},
      {"ab<Backspace>c<Enter>", "ac", "ab<1D><K>c<CR><LF>"},
      {"ab<Ctrl-H><Enter>", "a", "ab<1D><K><CR><LF>"},
      {"<Backspace><Enter>", "", "<CR><LF>"},
      {"a<Tab>b<Enter>", "a       b", "a       b<CR><LF>"},
      {"abcdefgh<Tab>x<Enter>", "abcdefgh        x", "abcdefgh        x<CR><LF>"},
      {"abc<Left><Left>X<Enter>", "aXbc", "abc<1D><1D>Xbc<2D><2C><CR><LF>"},
      {"abc<Home>X<End>Y<Enter>", "XabcY", "abc<3D>Xabc<3D><3C>Y<CR><LF>"},
      {"abc<Home><Delete><Enter>", "bc", "abc<3D>bc<K><2D><2C><CR><LF>"},
      // Home and End in each of the forms terminals send.
      {"ab<Home1>c<End4>d<Enter>", "cabd", "ab<2D>cab<2D><2C>d<CR><LF>"},
      {"ab<Home7>c<End8>d<Enter>", "cabd", "ab<2D>cab<2D><2C>d<CR><LF>"},
      {"ab<HomeO>c<EndO>d<Enter>", "cabd", "ab<2D>cab<2D><2C>d<CR><LF>"},
      {"ab<Ctrl-A>c<Ctrl-E>d<Enter>", "cabd", "ab<2D>cab<2D><2C>d<CR><LF>"},
      {"abc<Ctrl-B><Ctrl-B><Ctrl-D><Ctrl-F>X<Enter>", "acX", "abc<1D><1D>c<K><1D><1C>X<CR><LF>"},
      {"a<Up><F1>b<Enter>", "ab", "ab<CR><LF>"},
      {"a<Esc>b<Enter>", "ab", "ab<CR><LF>"},
      {"ab<Right><Left><Ctrl-A>c<Enter>", "cab", "ab<1D><1D>cab<2D><2C><CR><LF>"},
      {"ab<Ctrl-C>", "ab", "ab"},
      {"ab<Left><Ctrl-C>", "ab", "ab<1D><1C>"},
  };
  for (const auto& c : cases) {
    auto edit = Edited(c.keys);
    EXPECT_EQ(edit.line, c.line) << c.keys;
    EXPECT_EQ(edit.screen, c.screen) << c.keys;
  }
  EXPECT_EQ(Edited("ab<Ctrl-C>").result, LineEditor::Result::Break);
  EXPECT_EQ(Edited("ab<Enter>").result, LineEditor::Result::Done);
}

TEST(LineEditor, BellAtThe256thCharacter) {
  std::string keys(255, 'x');
  auto full = Edited(keys + "yz<Tab><Enter>", 0);
  EXPECT_EQ(full.line, std::string(255, 'x'));
  EXPECT_TRUE(full.screen.ends_with("<bell><bell><bell><CR><LF>")) << full.screen;
  // A tab takes only the room that is left.
  auto tabbed = Edited(std::string(250, 'x') + "<Tab><Enter>", 0);
  EXPECT_EQ(tabbed.line, std::string(250, 'x') + "     ");
}

TEST(LineEditor, WrapsPastTheEndOfTheScreenLine) {
  // From column 76, the fifth character fills the line: the cursor goes to
  // the start of the next one.
  auto edit = Edited("abcde<Left><Left><Left><Left><Left><Backspace>f<Enter>", 75);
  EXPECT_EQ(edit.line, "fabcde");
  EXPECT_EQ(edit.screen,
            "abcde<CR><LF>"              // fills columns 75 to 79, then the next line
            "<1A><79C><1D><1D><1D><1D>"  // back over the line end to column 75
            "fabcde"                     // Backspace at the start did nothing
            "<1A><75C>"                  // to column 76, behind the f
            "<1B><75D><CR><LF>");        // Enter: to the end, then the next line
}

TEST(LineEditor, EnterAfterAFullScreenLine) {
  auto edit = Edited("abcd<Enter>", 76);
  EXPECT_EQ(edit.screen, "abcd<CR><LF>");
  EXPECT_EQ(Edited("<Enter>", 0).screen, "<CR><LF>");
}

}  // namespace
}  // namespace ravo
