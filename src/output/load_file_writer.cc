#include "output/load_file_writer.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "failure/failure.h"
#include "input/preset_table.h"

namespace ravo {

// Reads sink_, not the moved-from parameter; this relies on sink_ being declared before id_.
LoadFileWriter::LoadFileWriter(std::unique_ptr<ByteSink> sink)
    : sink_(std::move(sink)), id_(sink_ ? sink_->Id() : std::nullopt) {}

// The two ranges may overlap, hence memmove.
void LoadFileWriter::MoveToFront() {
  std::memmove(buffer_.data(), buffer_.data() + start_, filled_ - start_);
  filled_ -= start_;
  start_ = 0;
}

void LoadFileWriter::WriteBlocks() {
  while (filled_ - start_ >= BlockSize) Write(BlockSize);
}

void LoadFileWriter::Append(std::string_view bytes) {
  while (!bytes.empty()) {
    // LineRoom grants at most MaxLineRoom at once: 5000 bytes go as 2048, 2048 and 904.
    std::size_t count = std::min(bytes.size(), MaxLineRoom);
    std::memcpy(LineRoom(count), bytes.data(), count);
    CommitLines(count);
    bytes.remove_prefix(count);
  }
}

void LoadFileWriter::Write(std::size_t count) {
  const char* bytes = buffer_.data() + start_;
  start_ += count;
  // Resetting the indexes leaves the bytes themselves in place, so `bytes` still points at them.
  if (start_ == filled_) start_ = filled_ = 0;
  if (count == 0 || !sink_) return;
  try {
    sink_->Write({bytes, count});
  } catch (const Failure&) {
    start_ = filled_ = 0;
    auto sink = std::move(sink_);
    try {
      sink->Close();
    } catch (const Failure&) {
      // The write's own failure is the one to report.
    }
    // Rethrows the write's failure, as the inner handler has already ended.
    throw;
  }
}

void LoadFileWriter::WriteLine(std::string_view text) {
  Append(text);
  Append("\r\n");
}

void LoadFileWriter::Empty() {
  if (sink_) sink_->Empty();
}

void LoadFileWriter::Close() {
  if (!sink_) return;
  Write(filled_ - start_);
  // Emptied before closing, so that a Close that throws is not tried again.
  auto sink = std::move(sink_);
  sink->Close();
}

namespace {

// Closes a file opened for writing that is not to be written.
void CloseUntouched(std::unique_ptr<ByteSink> sink) {
  try {
    sink->Close();
  } catch (const Failure&) {
    // Nothing was written; the refusal is the failure to report.
  }
}

}  // namespace

LoadFileWriter OpenLoadFile(Files& files, std::optional<FileId> station_list,
                            const std::string& list_name) {
  const std::string name(LoadFileName);
  const std::string preset_name(PresetFileName);
  auto is_list = [&](std::optional<FileId> id) { return id && id == station_list; };
  auto is_presets = [&](std::optional<FileId> id) { return id && id == files.IdOf(preset_name); };
  // By name first: a system may refuse to open the open station list, or
  // an input that may not be written, for writing, with another message.
  if (auto id = files.IdOf(name); is_list(id) || is_presets(id))
    Fail(Message::FileAlreadyOpen, site::SameLoadFile);
  // A link to an input that is missing creates nothing: it would create
  // the input's file. A missing PRESETS.TXT is reported as missing, the
  // preset file being opened for its failure.
  if (files.LinksToMissingFileOf(name, list_name))
    Fail(Message::FileAlreadyOpen, site::SameLoadFile);
  if (files.LinksToMissingFileOf(name, preset_name)) {
    ItemReader preset_file = OpenForReading(files, preset_name, PresetFile);
    // There by now: the load file would be the preset file.
    preset_file.Close();
    Fail(Message::FileAlreadyOpen, site::SameLoadFile);
  }
  // And the file opened, which is the one that counts: the name may have
  // been given to an input since. It is emptied only when it is neither.
  auto sink = files.OpenForWriting(name);
  if (is_list(sink->Id())) {
    CloseUntouched(std::move(sink));
    Fail(Message::FileAlreadyOpen, site::SameLoadFile);
  }
  // PRESETS.TXT as it names a file now: the preset file would be the load
  // file, which is the preset file's own refusal, as when PRESETS.TXT
  // links to a load file that did not exist before this open.
  if (is_presets(sink->Id())) {
    CloseUntouched(std::move(sink));
    Fail(Message::FileAlreadyOpen, ForFile(site::InputIsLoadFile, PresetFile));
  }
  return LoadFileWriter(std::move(sink));
}

void WriteHeaderRow(LoadFileWriter& writer) {
  static constexpr std::string_view Lines[] = {
      R"("FREQ","STATION","UTC","DAYS","LANGUAGE","GRAPHIC","TARGET","LOCATION",\)",
      R"("POWER","AZI","REMARKS","STATUS","MOD","NA","CA","SA","EU","AF","ME","A\)",
      R"(S","AU","PA","CIRAF","ADM","COUNTRY","LONGI","LATI","REGION","STN"\)",
      R"(,"P","PROGRAMME","PRESET","PAGE","HR 00","HR 01","HR 02","HR 03","HR 04\)",
      R"(","HR 05","HR 06","HR 07","HR 08","HR 09","HR 10","HR 11","HR 12","HR 1\)",
      R"(3","HR 14","HR 15","HR 16","HR 17","HR 18","HR 19","HR 20","HR 21","HR \)",
      R"(22","HR 23","HR 24","METER BAND","QSL")",
  };
  for (auto line : Lines) writer.WriteLine(line);
}

}  // namespace ravo
