/*
 * Turns a failure into the line that reports it. Fail throws message and location with an empty
 * notice; Report later looks up the fixed text and joins module and address to it. Each part goes
 * in behind the last, so the order of the appends is the order of the line.
 */
#include "failure/failure.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace ravo {

std::string_view MessageText(Message message) {
  switch (message) {
    case Message::FileNotFound: return "File not found";
    case Message::PathNotFound: return "Path not found";
    case Message::PathFileAccessError: return "Path/File access error";
    case Message::PermissionDenied: return "Permission denied";
    case Message::TooManyFiles: return "Too many files";
    case Message::FileAlreadyOpen: return "File already open";
    case Message::BadFileName: return "Bad file name";
    case Message::InputPastEndOfFile: return "Input past end of file";
    case Message::DiskFull: return "Disk full";
    case Message::IllegalFunctionCall: return "Illegal function call";
    case Message::OutOfStringSpace: return "Out of string space";
    case Message::Stop: return "STOP";
    case Message::Break: return "*Break*";
  }
  // Reached only by a value that is none of the enumerators.
  return "Internal error";
}

void Fail(Message message, Location where) { throw Failure{message, where, {}}; }

Report::Report(const Failure& failure) {
  auto append = [this](std::string_view part) {
    // Cuts a part to the room left, so size_ never passes 64; the longest report, 22 + 31 + 9 = 62
    // characters, fits whole.
    std::size_t count = std::min(part.size(), sizeof text_ - size_);
    std::memcpy(text_ + size_, part.data(), count);
    size_ += count;
  };
  append(MessageText(failure.message));
  if (failure.message == Message::Break) return;
  // The module name is padded to 8 characters.
  append(" in module RAVO     at address ");
  char address[16];
  int length = std::snprintf(address, sizeof address, "%04X:%04X", failure.where.segment,
                             failure.where.offset);
  append({address, static_cast<std::size_t>(length)});
}

}  // namespace ravo
