/*
 * Reports the failure, closes the files through the callback, then holds a terminal's screen until
 * a key.
 */
#include "run/failure_stop.h"

namespace ravo {

int StopRun(Console& console, const Failure& failure, const std::function<void()>& close_files) {
  try {
    if (!failure.notice.empty()) {
      console.Write(failure.notice);
      console.EndLine();
    }
    if (failure.message != Message::Break) console.EndLine();
    if (failure.message == Message::Stop) console.EndLine();
    console.Write(Report(failure).text());
    console.EndLine();
  } catch (const ConsoleLost&) {
    // Nobody reads the console any more; the files still get closed.
  }
  // Outside both try blocks, so a console lost during the report, or later at the key wait,
  // doesn't keep the files from being closed.
  close_files();
  try {
    if (console.IsInteractive()) {
      console.EndLine();
      console.Write("Hit any key to return to system");
      console.WaitForKey();
      console.EndLine();
    }
  } catch (const ConsoleLost&) {
  }
  return 1;
}

}  // namespace ravo
