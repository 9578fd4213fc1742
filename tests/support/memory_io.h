// Files and a console in memory, for testing the rules without a disk or a
// terminal.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "console/console.h"
#include "failure/failure.h"
#include "input/item_reader.h"
#include "platform/byte_io.h"
#include "platform/files.h"

namespace ravo::testing {

// Gives the bytes of a string, at most `chunk` per read.
class StringSource final : public ByteSource {
 public:
  explicit StringSource(std::string bytes, std::size_t chunk = BlockSize,
                        std::optional<FileId> id = std::nullopt)
      : bytes_(std::move(bytes)), chunk_(chunk), id_(id) {}
  std::size_t Read(std::span<char> buffer) override {
    ++reads;
    std::size_t n = std::min({buffer.size(), chunk_, bytes_.size() - position_});
    std::copy_n(bytes_.data() + position_, n, buffer.data());
    position_ += n;
    return n;
  }
  void Close() override { closed = true; }
  std::optional<FileId> Id() const override { return id_; }

  int reads = 0;
  bool closed = false;

 private:
  std::string bytes_;
  std::size_t chunk_;
  std::size_t position_ = 0;
  std::optional<FileId> id_;
};

// The items of a file read as its callers read it, with AtEnd before every
// ReadItem, the bytes arriving `chunk` at a time; and the message that
// stopped the reading, if one did.
struct Reading {
  std::vector<std::string> items;
  std::optional<Message> failure = std::nullopt;
  friend bool operator==(const Reading&, const Reading&) = default;
};

inline void PrintTo(const Reading& reading, std::ostream* os) {
  for (const auto& item : reading.items) *os << "[" << item << "]";
  if (reading.failure) *os << " fails: " << MessageText(*reading.failure);
}

inline Reading ReadAll(const std::string& bytes, std::size_t chunk);

// What reached a sink, block by block. With `fail_at` = N, the Nth write
// fails with "Disk full" and nothing of it arrives.
struct SinkRecord {
  std::string bytes;
  std::vector<std::size_t> writes;
  bool emptied = false;
  bool closed = false;
  int closes = 0;
};

// `file`, if given, is the content that emptying the sink cuts.
class StringSink final : public ByteSink {
 public:
  explicit StringSink(SinkRecord& record, int fail_at = 0, std::optional<FileId> id = std::nullopt,
                      std::string* file = nullptr)
      : record_(record), fail_at_(fail_at), id_(id), file_(file) {}
  void Empty() override {
    record_.emptied = true;
    if (file_) file_->clear();
  }
  void Write(std::span<const char> bytes) override {
    if (static_cast<int>(record_.writes.size()) + 1 == fail_at_)
      Fail(Message::DiskFull, site::WriteLoadFile);
    record_.writes.push_back(bytes.size());
    record_.bytes.append(bytes.data(), bytes.size());
  }
  void Close() override {
    record_.closed = true;
    ++record_.closes;
  }
  std::optional<FileId> Id() const override { return id_; }

 private:
  SinkRecord& record_;
  int fail_at_;
  std::optional<FileId> id_;
  std::string* file_;
};

// Named files in memory. Each name is a file of its own unless linked.
class MemoryFiles final : public Files {
 public:
  void Put(const std::string& name, std::string bytes) { files_[name] = std::move(bytes); }
  // `alias` names the same file as `name`, from now on; while `name` names
  // no file, creating `alias` creates it.
  void Link(const std::string& alias, const std::string& name) { links_[alias] = name; }
  // `name` names no file from now on; an open source of it reads on.
  void Remove(const std::string& name) { files_.erase(Resolve(name)); }
  bool Has(const std::string& name) const { return files_.count(Resolve(name)) > 0; }
  // The bytes of the file that `name` denotes; only a sink's writes are
  // not in it.
  std::string Get(const std::string& name) const {
    auto it = files_.find(Resolve(name));
    return it == files_.end() ? std::string() : it->second;
  }

  std::unique_ptr<ByteSource> OpenForReading(const std::string& name, int file_number) override {
    opened.push_back(name);
    auto it = files_.find(Resolve(name));
    if (it == files_.end()) Fail(Message::FileNotFound, ForFile(site::OpenInput, file_number));
    return std::make_unique<ClosingSource>(
        std::make_unique<StringSource>(it->second, BlockSize, IdOfFile(Resolve(name))), name,
        closed);
  }
  std::optional<FileId> IdOf(const std::string& name) override {
    if (!files_.count(Resolve(name))) return std::nullopt;
    return IdOfFile(Resolve(name));
  }
  bool LinksToMissingFileOf(const std::string& name, const std::string& other) override {
    return links_.count(name) && !Has(name) && Resolve(name) == Resolve(other);
  }
  // A file created is a file of its name from then on. What the sink
  // writes goes to `sink`, not into the file; emptying the sink empties
  // the file. `before_open` runs first: there a test gives the name to
  // another file, as a rename after a check of the name would.
  std::unique_ptr<ByteSink> OpenForWriting(const std::string& name) override {
    if (before_open) before_open();
    opened.push_back(name);
    std::string& file = files_[Resolve(name)];
    return std::make_unique<StringSink>(sink, fail_at, IdOfFile(Resolve(name)), &file);
  }

  SinkRecord sink;
  int fail_at = 0;
  std::function<void()> before_open;
  std::vector<std::string> opened;
  // The names of the files read that were closed, in the order of their
  // closing.
  std::vector<std::string> closed;

 private:
  // A file read that notes its name when it is closed.
  class ClosingSource final : public ByteSource {
   public:
    ClosingSource(std::unique_ptr<StringSource> source, std::string name,
                  std::vector<std::string>& closed)
        : source_(std::move(source)), name_(std::move(name)), closed_(closed) {}
    std::size_t Read(std::span<char> buffer) override { return source_->Read(buffer); }
    void Close() override {
      source_->Close();
      closed_.push_back(name_);
    }
    std::optional<FileId> Id() const override { return source_->Id(); }

   private:
    std::unique_ptr<StringSource> source_;
    std::string name_;
    std::vector<std::string>& closed_;
  };

  std::string Resolve(const std::string& name) const {
    auto it = links_.find(name);
    return it == links_.end() ? name : it->second;
  }
  FileId IdOfFile(const std::string& name) {
    auto [it, added] = ids_.try_emplace(name, ids_.size());
    return {1, it->second};
  }
  std::map<std::string, std::uint64_t> ids_;
  std::map<std::string, std::string> files_;
  std::map<std::string, std::string> links_;
};

// A console whose screen is a string: line ends shown as "\n", the
// replies taken from a list.
class FakeConsole final : public Console {
 public:
  explicit FakeConsole(std::vector<std::string> replies = {}, bool interactive = false)
      : replies_(std::move(replies)), interactive_(interactive) {}
  void ClearScreen() override { ++clears; }
  void Write(std::string_view text) override { screen += text; }
  void EndLine() override { screen += '\n'; }
  void WriteNativeLine(std::string_view text) override {
    screen += text;
    screen += '\n';
  }
  ReplyStatus ReadLine(std::string_view prompt, std::string& line) override {
    screen += prompt;
    if (next_ == replies_.size()) return ReplyStatus::EndOfInput;
    line = replies_[next_++];
    if (line == "^C") return ReplyStatus::Break;
    screen += line;
    screen += '\n';
    return ReplyStatus::Line;
  }
  bool IsInteractive() override { return interactive_; }
  void WaitForKey() override { screen += "<key>"; }

  std::string screen;
  int clears = 0;

 private:
  std::vector<std::string> replies_;
  std::size_t next_ = 0;
  bool interactive_;
};

inline Reading ReadAll(const std::string& bytes, std::size_t chunk) {
  ItemReader reader(std::make_unique<StringSource>(bytes, chunk), 1);
  Reading reading;
  try {
    while (!reader.AtEnd()) {
      std::span<char> item = reader.ReadItem();
      reading.items.emplace_back(item.begin(), item.end());
    }
  } catch (const Failure& failure) {
    reading.failure = failure.message;
  }
  return reading;
}

}  // namespace ravo::testing
