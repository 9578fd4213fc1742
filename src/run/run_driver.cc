#include "run/run_driver.h"

#include <new>
#include <optional>

#include "console/reply.h"
#include "input/item_reader.h"
#include "input/preset_table.h"
#include "input/station_record.h"
#include "output/load_file_writer.h"
#include "output/row_fast.h"
#include "run/failure_stop.h"

// The version and the provider's address are settings of the build.
#if !defined(RAVO_PROVIDER_ADDRESS) || !defined(RAVO_VERSION)
#error "the build defines RAVO_PROVIDER_ADDRESS and RAVO_VERSION"
#endif

namespace ravo {

const std::string_view ProviderLine = "Obtain ILGRadio Data from " RAVO_PROVIDER_ADDRESS;

namespace {

const std::string_view Banner[] = {
    "RAVO - Prepare ILGRadio Language Files for VOVIZOR into .QTB Database",
    "V" RAVO_VERSION " Revision Date 06Feb2004",
    " ",
    ProviderLine,
    "",
    "",
    "",
    "",
    " ",
};

// The open files of a run. A failure stop closes whatever is open, the
// load file first so that its buffer reaches the disk.
struct OpenFiles {
  std::optional<ItemReader> station_list;
  std::optional<LoadFileWriter> load_file;
  std::optional<ItemReader> preset_file;

  void CloseAll() {
    if (load_file) {
      try {
        load_file->Close();
      } catch (const Failure&) {
        // The run is stopping for an earlier failure; that one is reported.
      }
    }
    if (station_list) station_list->Close();
    if (preset_file) preset_file->Close();
  }
};

void Convert(Console& console, Files& files, OpenFiles& open) {
  console.ClearScreen();
  for (auto line : Banner) {
    console.Write(line);
    console.EndLine();
  }
  std::string name = ReadReply(console, Prompt);
  if (name.empty()) name = DefaultStationList;

  open.station_list.emplace(OpenForReading(files, name, StationListFile));
  // What the reply took of standard input and could not leave there goes
  // to the station list when the list is standard input; else it would be
  // lost to whatever reads standard input next, and nothing is touched.
  if (console.InputLost()) Fail(Message::PathFileAccessError, site::Reply);
  open.load_file.emplace(OpenLoadFile(files, open.station_list->Id(), name));
  // The preset file is opened, and found to be no other name of the load
  // file, before the load file is emptied, so that no name changed
  // meanwhile has a file emptied that the run then refuses or reads.
  std::optional<Failure> presets_not_opened;
  open.preset_file = OpenPresetFile(files, open.load_file->Id(), presets_not_opened);
  open.load_file->Empty();
  if (presets_not_opened) throw *presets_not_opened;

  PresetTable presets;
  LoadPresetTable(*open.preset_file, presets);
  WriteHeaderRow(*open.load_file);

  StationRecord record;
  while (!open.station_list->AtEnd()) {
    AssembleStationRecord(*open.station_list, record);
    ConvertRecord(record, presets, *open.load_file);
  }
  open.station_list->Close();
  open.load_file->Close();
  open.preset_file->Close();
}

}  // namespace

int RunConversion(Console& console, Files& files) {
  OpenFiles open;
  try {
    try {
      Convert(console, files, open);
      return 0;
    } catch (const std::bad_alloc&) {
      throw Failure{Message::OutOfStringSpace, site::OutOfMemory, {}};
    }
  } catch (const Failure& failure) {
    return StopRun(console, failure, [&] { open.CloseAll(); });
  } catch (const ConsoleLost&) {
    open.CloseAll();
    return 1;
  }
}

}  // namespace ravo
