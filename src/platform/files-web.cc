#include "platform/files-web.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "failure/failure.h"
#include "input/preset_table.h"
#include "output/load_file_writer.h"
#include "platform/files.h"
#include "run/run_driver.h"

// The page's side of the inputs (see page.js): the files the listener chose,
// the station list (input 0) and the presets (input 1). Has tells whether
// the listener gave the input; Read copies up to `size` bytes from `offset`
// on and gives their number, or -1 when the browser cannot read the file
// (it changed or went away since it was chosen).
// clang-format off
EM_JS(int, ravo_has_input, (int input), {
  return Module.ravoHasInput(input);
});
EM_JS(int, ravo_read_input, (int handle, double offset, char* buffer, int size), {
  return Module.ravoReadInput(handle, offset, buffer, size);
});
// clang-format on

namespace ravo {
namespace {

// Each file of the page has its own identity: the station list, the load
// file and the preset file by their names.
FileId IdOfName(const std::string& name) {
  if (name == LoadFileName) return {0, 2};
  if (name == PresetFileName) return {0, 3};
  return {0, 1};
}

// The page's input that `name` is: the station list under the name that
// the reply's Enter takes, the presets under theirs; -1 for any other name
// and for an input the listener did not give.
int InputOf(const std::string& name) {
  int input = name == DefaultStationList ? 0 : name == PresetFileName ? 1 : -1;
  return input >= 0 && ravo_has_input(input) ? input : -1;
}

class PageSource final : public ByteSource {
 public:
  PageSource(int handle, FileId id, int file_number)
      : handle_(handle), id_(id), file_number_(file_number) {}

  std::size_t Read(std::span<char> buffer) override {
    if (handle_ < 0) return 0;
    int count = ravo_read_input(handle_, static_cast<double>(offset_), buffer.data(),
                                static_cast<int>(buffer.size()));
    if (count < 0) Fail(Message::PathFileAccessError, ForFile(site::ReadInput, file_number_));
    offset_ += static_cast<std::size_t>(count);
    return static_cast<std::size_t>(count);
  }
  void Close() override { handle_ = -1; }
  std::optional<FileId> Id() const override { return id_; }

 private:
  int handle_;
  FileId id_;
  int file_number_;
  std::size_t offset_ = 0;
};

// The load file in memory: parts of PartBytes, taken as it grows. Memory
// that the browser does not give for it ends the run as memory that runs
// out anywhere; what was written before stays.
constexpr std::size_t PartBytes = std::size_t{1} << 20;
struct Part {
  Part* next;
  std::size_t size;
  char bytes[PartBytes];
};
Part* first_part = nullptr;
Part* last_part = nullptr;
bool load_file_created = false;

void FreeParts() {
  while (first_part) {
    Part* next = first_part->next;
    std::free(first_part);
    first_part = next;
  }
  last_part = nullptr;
}

class PageSink final : public ByteSink {
 public:
  void Write(std::span<const char> bytes) override {
    while (!bytes.empty()) {
      if (!last_part || last_part->size == PartBytes) {
        // Not operator new: a part refused is a failure of this write,
        // reported like any other, and no exception of the allocator.
        auto* part = static_cast<Part*>(std::malloc(sizeof(Part)));
        if (!part) Fail(Message::OutOfStringSpace, site::OutOfMemory);
        part->next = nullptr;
        part->size = 0;
        (last_part ? last_part->next : first_part) = part;
        last_part = part;
      }
      std::size_t count = std::min(bytes.size(), PartBytes - last_part->size);
      std::memcpy(last_part->bytes + last_part->size, bytes.data(), count);
      last_part->size += count;
      bytes = bytes.subspan(count);
    }
  }
  void Empty() override { FreeParts(); }
  void Close() override {}
  std::optional<FileId> Id() const override { return IdOfName(std::string(LoadFileName)); }
};

class PageFiles final : public Files {
 public:
  std::unique_ptr<ByteSource> OpenForReading(const std::string& name, int file_number) override {
    int handle = InputOf(name);
    if (handle < 0) Fail(Message::FileNotFound, ForFile(site::OpenInput, file_number));
    return std::make_unique<PageSource>(handle, IdOfName(name), file_number);
  }

  std::optional<FileId> IdOf(const std::string& name) override {
    if (name == LoadFileName) {
      if (!load_file_created) return std::nullopt;
    } else if (InputOf(name) < 0) {
      return std::nullopt;
    }
    return IdOfName(name);
  }

  std::unique_ptr<ByteSink> OpenForWriting(const std::string& name) override {
    // The page's run writes one file, the load file.
    if (name != LoadFileName) Fail(Message::PathFileAccessError, site::OpenLoadFile);
    load_file_created = true;
    return std::make_unique<PageSink>();
  }
};

}  // namespace

Files& SystemFiles() {
  static PageFiles files;
  return files;
}

bool LoadFileCreated() { return load_file_created; }

std::size_t LoadFileParts() {
  std::size_t count = 0;
  for (Part* part = first_part; part; part = part->next) ++count;
  return count;
}

std::span<const char> LoadFilePart(std::size_t index) {
  Part* part = first_part;
  for (; part && index > 0; --index) part = part->next;
  if (!part) return {};
  return {part->bytes, part->size};
}

}  // namespace ravo
