// One station record becomes one load-file row: 60 quoted values in 8
// physical lines whose breaks fall at fixed places, partly inside values.
#pragma once

#include "input/preset_table.h"
#include "input/station_record.h"
#include "output/load_file_writer.h"
#include "output/row_writer.h"

namespace ravo {

// Cuts the 31 values of the record's fixed columns, adds PRESET and PAGE
// from `presets`, the 25 hour flags, the meter band and QSL "0", and writes
// the row's 8 lines through `writer`, the row built whole before it is
// written, in the fast form of the writer or its plain twin.
void ConvertRecord(const StationRecord& record, const PresetTable& presets, LoadFileWriter& writer,
                   RowForm form = RowForm::Fast);

}  // namespace ravo
