#include "failure/failure.h"

#include <cstdio>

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
  return "Internal error";
}

void Fail(Message message, Location where) { throw Failure{message, where, {}}; }

std::string FormatReport(const Failure& failure) {
  std::string report(MessageText(failure.message));
  if (failure.message == Message::Break) return report;
  char address[16];
  std::snprintf(address, sizeof address, "%04X:%04X", failure.where.segment, failure.where.offset);
  // The module name is padded to 8 characters.
  report += " in module RAVO     at address ";
  report += address;
  return report;
}

}  // namespace ravo
