// Files of 2 GiB and more, which a 32-bit program opens, sizes and writes
// only with file offsets of 64 bits: an old load file of 2 GiB is emptied
// and written anew, and a station list of more than 2 GiB is opened and
// read up to its end of data. The files are sparse: on disk they take
// about as much room as the sample.
#include <gtest/gtest.h>

#include <cstdint>

#include "support/process.h"

namespace ravo::testing {
namespace {

const std::string Fixtures = RAVO_FIXTURES;
constexpr std::uintmax_t TwoGiB = std::uintmax_t{1} << 31;

TEST(LargeFiles, OldLoadFileOf2GiBIsWrittenAnew) {
  SampleFolder folder;
  folder.Put("VUVORUZ.OUT", "an old load file");
  fs::resize_file(folder / "VUVORUZ.OUT", TwoGiB);
  auto outcome = RunProgram(folder.path(), "\r\n");
  EXPECT_EQ(outcome.status, 0) << outcome.output;
  ASSERT_LT(fs::file_size(folder / "VUVORUZ.OUT"), TwoGiB);
  EXPECT_EQ(folder.Get("VUVORUZ.OUT"), ReadFile(Fixtures + "/sample.out"));
}

// The sample's records, then Ctrl-Z, which ends the list's data, and then
// nothing up to 2 GiB and a megabyte.
TEST(LargeFiles, StationListPast2GiB) {
  SampleFolder folder;
  folder.Put("large.txt", folder.Get("ilgsteng.txt") + "\x1a");
  fs::resize_file(folder / "large.txt", TwoGiB + (1 << 20));
  auto outcome = RunProgram(folder.path(), "large.txt\r\n");
  EXPECT_EQ(outcome.status, 0) << outcome.output;
  EXPECT_EQ(folder.Get("VUVORUZ.OUT"), ReadFile(Fixtures + "/sample.out"));
}

}  // namespace
}  // namespace ravo::testing
