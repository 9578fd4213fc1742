#include "run/command_line.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/memory_io.h"

namespace ravo {
namespace {

TEST(ReadCommandLine, OnlyHelpAndVersionCount) {
  struct Case {
    std::vector<std::string_view> arguments;
    bool slash_options;
    Request request;
  } cases[] = {
      {{}, false, Request::Convert},
      {{"--help"}, false, Request::ShowHelp},
      {{"-h"}, false, Request::ShowHelp},
      {{"--version"}, false, Request::ShowVersion},
      {{"list.txt", "--version"}, false, Request::ShowVersion},
      {{"--version", "--help"}, false, Request::ShowVersion},
      {{"-h", "--version"}, false, Request::ShowHelp},
      {{"/?"}, true, Request::ShowHelp},
      // A slash begins a path where options take dashes.
      {{"/?"}, false, Request::Convert},
      {{"--", "--help"}, false, Request::Convert},
      {{"list.txt"}, false, Request::Convert},
      {{"-x", "--helpme", "--Version", "-help", "-H", "-v", "-V"}, false, Request::Convert},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (auto argument : c.arguments) shown += std::string(argument) + " ";
    EXPECT_EQ(ReadCommandLine(c.arguments, c.slash_options), c.request) << shown;
  }
}

TEST(ShowVersion, NameVersionAndAddress) {
  testing::FakeConsole console;
  EXPECT_EQ(ShowVersion(console), 0);
  EXPECT_EQ(console.screen,
            "ravo " RAVO_VERSION "\nObtain ILGRadio Data from " RAVO_PROVIDER_ADDRESS "\n");
  EXPECT_EQ(console.clears, 0);
}

// The usage text: every line shorter than 70 characters, as all that the
// program shows; it begins with the usage line and names both options.
TEST(ShowHelp, TheUsageText) {
  testing::FakeConsole console;
  EXPECT_EQ(ShowHelp(console), 0);
  EXPECT_EQ(console.clears, 0);
  const std::string& text = console.screen;
  ASSERT_TRUE(text.ends_with('\n'));
  EXPECT_TRUE(text.starts_with("Usage: ravo [--help | --version]\n")) << text;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    EXPECT_LT(end - start, 70u) << text.substr(start, end - start);
    start = end + 1;
  }
  for (const char* option : {"-h, --help", "--version", "/?"})
    EXPECT_NE(text.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace ravo
