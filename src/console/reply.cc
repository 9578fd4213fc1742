/*
 * Prompts until a line parses: ReadReply hands each console line to ParseReply, whose nullopt
 * sends the loop round again.
 */
#include "console/reply.h"

#include "failure/failure.h"

namespace ravo {

std::optional<std::string> ParseReply(std::string_view line) {
  auto start = line.find_first_not_of(" \t");
  // A blank line is an accepted, empty reply, so it is not asked for again.
  if (start == std::string_view::npos) return std::string();
  line.remove_prefix(start);
  if (line.front() == '"') {
    line.remove_prefix(1);
    auto close = line.find('"');
    if (close == std::string_view::npos) return std::string(line);
    if (line.find_first_not_of(" \t", close + 1) != std::string_view::npos) return std::nullopt;
    return std::string(line.substr(0, close));
  }
  if (line.find(',') != std::string_view::npos) return std::nullopt;
  // The first character is not a space, so the search always finds one; a trailing tab stays:
  // "ab\t " gives "ab\t".
  return std::string(line.substr(0, line.find_last_not_of(' ') + 1));
}

std::string ReadReply(Console& console, std::string_view prompt) {
  std::string line;
  for (;;) {
    switch (console.ReadLine(prompt, line)) {
      case ReplyStatus::EndOfInput:
        // An input that threw bytes away has not ended: it cannot be read.
        Fail(console.InputLost() ? Message::PathFileAccessError : Message::InputPastEndOfFile,
             site::Reply);
      // Fail does not return, so neither failing case falls through.
      case ReplyStatus::Break: Fail(Message::Break, site::Reply);
      case ReplyStatus::Line: break;
    }
    if (auto value = ParseReply(line)) return *value;
    console.Write("Redo from start");
    console.EndLine();
  }
}

}  // namespace ravo
