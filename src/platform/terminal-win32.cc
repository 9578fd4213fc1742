/*
 * Keeps one snapshot of the console's modes and code pages, from which raw mode is derived and to
 * which a restore returns. SaveConsoleModes() has to run first, since without it a RawConsole
 * changes nothing. Windows runs the control handler on a thread of its own, so the two flags it
 * shares with the rest are changed by interlocked exchanges.
 */
#include "platform/terminal-win32.h"

#include <cstdlib>

namespace ravo {
namespace {

struct SavedModes {
  HANDLE input = nullptr;
  DWORD input_mode = 0;
  HANDLE output = nullptr;
  DWORD output_mode = 0;
  UINT input_code_page = 0;
  UINT output_code_page = 0;
};
SavedModes saved;
volatile LONG raw_active = 0;
volatile LONG break_requested = 0;

BOOL WINAPI OnControl(DWORD event) {
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
    InterlockedExchange(&break_requested, 1);
    return TRUE;
  }
  RestoreConsoleModes();  // the window closes, or the user logs off
  return FALSE;
}

}  // namespace

void SaveConsoleModes(HANDLE input, HANDLE output) {
  // A second call must not save again: it could take raw modes for the ones to put back.
  if (saved.input) return;
  saved.input = input;
  GetConsoleMode(input, &saved.input_mode);
  saved.input_code_page = GetConsoleCP();
  saved.output_code_page = GetConsoleOutputCP();
  if (output) {
    saved.output = output;
    GetConsoleMode(output, &saved.output_mode);
  }
  SetConsoleCtrlHandler(OnControl, TRUE);
  std::atexit(RestoreConsoleModes);
}

void RestoreConsoleModes() {
  // Whoever swaps out the 1 restores; a later caller finds 0 and returns.
  if (InterlockedExchange(&raw_active, 0) == 0) return;
  if (saved.input) SetConsoleMode(saved.input, saved.input_mode);
  if (saved.output) SetConsoleMode(saved.output, saved.output_mode);
  SetConsoleCP(saved.input_code_page);
  SetConsoleOutputCP(saved.output_code_page);
}

RawConsole::RawConsole() {
  if (!saved.input) return;
  DWORD input = saved.input_mode &
                ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT);
  // Set before the first change, so that a restore coming halfway through is not skipped.
  InterlockedExchange(&raw_active, 1);
  SetConsoleCP(GetACP());
  SetConsoleOutputCP(GetACP());
  SetConsoleMode(saved.input, input | ENABLE_EXTENDED_FLAGS);
  if (saved.output)
    SetConsoleMode(saved.output,
                   saved.output_mode | ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT);
}

RawConsole::~RawConsole() { RestoreConsoleModes(); }

bool TakeBreakRequest() { return InterlockedExchange(&break_requested, 0) != 0; }

}  // namespace ravo
