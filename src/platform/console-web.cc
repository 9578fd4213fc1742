// The console of the page: no terminal. What the run shows goes to the page,
// which shows it as the console's text; the reply is an empty line, the
// Enter that takes ilgsteng.txt, the name the page gives the station list
// that the listener chose.
#include <emscripten.h>

#include <algorithm>
#include <cstring>

#include "platform/console_device.h"

// clang-format off
EM_JS(void, ravo_console_put, (const char* bytes, int size), {
  Module.ravoConsolePut(HEAPU8.slice(bytes, bytes + size));
});
// clang-format on

namespace ravo {
namespace {

class PageConsoleDevice final : public ConsoleDevice {
 public:
  bool InputIsTerminal() const override { return false; }
  bool OutputIsTerminal() const override { return false; }
  std::string_view LineEnd() const override { return "\r\n"; }
  void ClearScreen() override {}
  void Put(std::string_view bytes) override {
    ravo_console_put(bytes.data(), static_cast<int>(bytes.size()));
  }

  std::size_t ReadInput(std::span<char> buffer) override {
    std::size_t count = std::min(buffer.size(), Reply.size() - taken_);
    std::memcpy(buffer.data(), Reply.data() + taken_, count);
    taken_ += count;
    return count;
  }
  bool GiveBackInput(std::size_t count) override {
    if (count > taken_) return false;
    taken_ -= count;
    return true;
  }
  int PeekInput() override {
    return taken_ < Reply.size() ? static_cast<unsigned char>(Reply[taken_]) : NoByteWaiting;
  }

  std::unique_ptr<Keyboard> OpenKeyboard() override { return nullptr; }
  void WaitForKey() override {}

 private:
  static constexpr std::string_view Reply = "\r\n";
  std::size_t taken_ = 0;
};

}  // namespace

ConsoleDevice& SystemConsoleDevice() {
  static PageConsoleDevice device;
  return device;
}

}  // namespace ravo
