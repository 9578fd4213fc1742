// Microbenchmarks of the hot rules, on a list made in memory.
#include <benchmark/benchmark.h>

#include "input/item_reader.h"
#include "input/preset_table.h"
#include "input/station_record.h"
#include "output/row_builder.h"
#include "support/memory_io.h"

namespace ravo {
namespace {

// A list of `records` lines in the provider's layout, 297 columns each.
std::string MakeList(int records) {
  std::string list;
  for (int i = 0; i < records; ++i) {
    char frequency[8];
    std::snprintf(frequency, sizeof frequency, "%5d.0", 5900 + (i * 37) % 20000);
    std::string line = frequency;
    line += "Radio Station Name    0600-07001234567English           ";
    line += "!...........!.....##.#..!...........!...........";
    line.resize(296, 'x');
    line += "A\r\n";
    list += line;
  }
  return list;
}

const std::string List = MakeList(4000);

// A load file that only counts its bytes, so that the rows are timed and
// not the memory that would hold them.
class CountingSink final : public ByteSink {
 public:
  explicit CountingSink(std::size_t& count) : count_(count) {}
  void Write(std::span<const char> bytes) override { count_ += bytes.size(); }
  void Empty() override {}
  void Close() override {}

 private:
  std::size_t& count_;
};

void ReadItems(benchmark::State& state) {
  for (auto _ : state) {
    ItemReader reader(std::make_unique<testing::StringSource>(List), 1);
    while (!reader.AtEnd()) benchmark::DoNotOptimize(reader.ReadItem());
  }
  state.SetBytesProcessed(state.iterations() * List.size());
}
BENCHMARK(ReadItems);

void AssembleRecords(benchmark::State& state) {
  StationRecord record;
  for (auto _ : state) {
    ItemReader reader(std::make_unique<testing::StringSource>(List), 1);
    while (!reader.AtEnd()) AssembleStationRecord(reader, record);
    benchmark::DoNotOptimize(record);
  }
  state.SetBytesProcessed(state.iterations() * List.size());
}
BENCHMARK(AssembleRecords);

void ConvertRecords(benchmark::State& state) {
  PresetTable presets;
  for (int i = 0; i < 200; ++i) presets.Add(std::to_string(5900 + i * 37) + ".0 A 1");
  // Each record kept in a copy of its own, as the reader's window moves on.
  std::vector<StationRecord> records;
  ItemReader reader(std::make_unique<testing::StringSource>(List), 1);
  while (!reader.AtEnd()) {
    StationRecord& record = records.emplace_back();
    AssembleStationRecord(reader, record);
    record.joined.assign(record.text);
    record.text = record.joined;
  }
  for (auto _ : state) {
    std::size_t count = 0;
    LoadFileWriter writer(std::make_unique<CountingSink>(count));
    for (const auto& record : records) ConvertRecord(record, presets, writer);
    writer.Close();
    benchmark::DoNotOptimize(count);
  }
  state.SetItemsProcessed(state.iterations() * records.size());
}
BENCHMARK(ConvertRecords);

}  // namespace
}  // namespace ravo

BENCHMARK_MAIN();
