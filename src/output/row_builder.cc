#include "output/row_builder.h"

#include "output/hour_flags.h"
#include "output/line_buffer.h"
#include "output/meter_band.h"

namespace ravo {
namespace {

// The columns of a record, counted from 1, that make the row's values.
struct Column {
  std::size_t first;
  std::size_t width;
};
constexpr Column Freq{1, 7}, Station{8, 22}, Utc{30, 9}, Days{39, 7}, Language{46, 17},
    Graphic{64, 48}, Target{112, 8}, Location{120, 20}, Power{145, 7}, Azi{152, 3},
    Remarks{155, 15}, Status{297, 1}, Mod{170, 1}, Na{171, 2}, Ca{173, 2}, Sa{175, 2}, Eu{177, 2},
    Af{179, 2}, Me{181, 2}, As{183, 2}, Au{185, 2}, Pa{187, 2}, Ciraf{189, 30}, Adm{224, 3},
    Country{227, 18}, Longi{245, 6}, Lati{251, 5}, Region{256, 20}, Stn{219, 5}, P{276, 1},
    Programme{277, 20};

// The characters of a column that the record has: a cut past the end of the
// record is short, possibly empty.
std::string_view Cut(std::string_view record, Column column) {
  if (column.first > record.size()) return {};
  return record.substr(column.first - 1, column.width);
}

constexpr std::string_view Next = "\",\"";

}  // namespace

void ConvertRecord(const StationRecord& record, const PresetTable& presets,
                   LoadFileWriter& writer) {
  std::string_view r = record;
  std::string_view language = Cut(r, Language);
  std::string_view location = Cut(r, Location);
  HourFlags flags = DeriveHourFlags(Cut(r, Graphic));
  LineBuffer line;

  line += '"';
  for (auto value : {Cut(r, Freq), Cut(r, Station), Cut(r, Utc), Cut(r, Days)}) {
    line += value;
    line += Next;
  }
  line += language.substr(0, 12);
  line += '\\';
  writer.WriteLine(line.view());

  line.Clear();
  line += language.substr(12);
  line += Next;
  line += Cut(r, Graphic);
  line += Next;
  line += Cut(r, Target);
  line += Next;
  line += location.substr(0, 1);
  line += '\\';
  writer.WriteLine(line.view());

  line.Clear();
  line += location.substr(1);
  for (auto value : {Cut(r, Power), Cut(r, Azi), Cut(r, Remarks), Cut(r, Status), Cut(r, Mod),
                     Cut(r, Na), Cut(r, Ca)}) {
    line += Next;
    line += value;
  }
  line += '\\';
  writer.WriteLine(line.view());

  line.Clear();
  for (auto value : {Cut(r, Sa), Cut(r, Eu), Cut(r, Af), Cut(r, Me), Cut(r, As), Cut(r, Au),
                     Cut(r, Pa), Cut(r, Ciraf)}) {
    line += Next;
    line += value;
  }
  line += Next;
  line += '\\';
  writer.WriteLine(line.view());

  line.Clear();
  line += Cut(r, Adm);
  for (auto value : {Cut(r, Country), Cut(r, Longi), Cut(r, Lati), Cut(r, Region)}) {
    line += Next;
    line += value;
  }
  line += "\",\\";
  writer.WriteLine(line.view());

  std::string_view programme = Cut(r, Programme);
  line.Clear();
  line += '"';
  line += Cut(r, Stn);
  line += Next;
  line += Cut(r, P);
  line += Next;
  line += programme;
  line += std::string_view("                    ", Programme.width - programme.size());
  line += '"';
  AppendPresetValues(presets, record, line);
  line += ",\"";
  line += flags[0];
  for (std::size_t hour = 1; hour <= 6; ++hour) {
    line += Next;
    line += flags[hour];
  }
  line += '\\';
  writer.WriteLine(line.view());

  line.Clear();
  for (std::size_t hour = 7; hour <= 23; ++hour) {
    line += Next;
    line += flags[hour];
  }
  line += Next;
  line += '\\';
  writer.WriteLine(line.view());

  line.Clear();
  line += flags[24];
  line += Next;
  line += ClassifyMeterBand(Cut(r, Freq));
  line += Next;
  line += "0\"";
  writer.WriteLine(line.view());
}

}  // namespace ravo
