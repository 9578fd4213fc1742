// One station record becomes one load-file row: 60 quoted values in 8
// physical lines whose breaks fall at fixed places, partly inside values.
// This is the fast form, the one the program writes with: unrolled from
// the row's table when the program is built, in stored words. The
// reference converter (tests/reference/row.cc) writes the same row by the
// rules alone, and the tests hold this one to it.
#pragma once

#include "input/preset_table.h"
#include "input/station_record.h"
#include "output/load_file_writer.h"

namespace ravo {

// Cuts the 31 values of the record's fixed columns, adds PRESET and PAGE
// from `presets`, the 25 hour flags, the meter band and QSL "0", and writes
// the row's 8 lines through `writer`, the row built whole before it is
// written.
void ConvertRecord(const StationRecord& record, const PresetTable& presets, LoadFileWriter& writer);

}  // namespace ravo
