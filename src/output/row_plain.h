// The row of a station record written by the rules as they read: each
// column cut by counting the record's characters from its start, the
// row's table walked piece by piece. It is the reference that the fast
// form (row_fast.h) is held to in the tests and the fuzzer; the program
// writes with the fast form.
#pragma once

#include <string>
#include <string_view>

#include "input/preset_table.h"
#include "input/text_measure.h"

namespace ravo {

// The 8 physical lines of the row of `record`, each with its CR LF, whose
// positions are counted by `measure`: one byte each, or one UTF-8
// character each (the record is then well-formed UTF-8). PRESET and PAGE
// are looked up in `presets`.
std::string PlainRow(std::string_view record, Measure measure, const PresetTable& presets);

}  // namespace ravo
