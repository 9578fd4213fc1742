// The load file as a real loader reads it: rows rejoined and imported as
// CSV by the sqlite3 shell into a table of the header's 60 columns.
#include <gtest/gtest.h>

#include <cstdio>

#include "support/load_file_rows.h"
#include "support/process.h"

namespace ravo::testing {
namespace {

// The logical rows of a load file, one per line.
std::string RejoinedRows(const std::string& file) {
  std::string rows;
  for (const auto& row : Rejoin(file)) rows += row + "\n";
  return rows;
}

std::string Capture(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  pclose(pipe);
  return output;
}

TEST(Loader, ImportsTheSampleLoadFile) {
  if (system("command -v sqlite3 >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "no sqlite3 shell (Debian: apt-get install sqlite3)";
  SampleFolder folder;
  ASSERT_EQ(RunProgram(folder.path(), "\r\n").status, 0);
  folder.Put("rows.csv", RejoinedRows(folder.Get("VUVORUZ.OUT")));
  folder.Put("load.sql",
             ".mode csv\n"
             ".import rows.csv stations\n"
             ".mode list\n"
             "SELECT count(*) FROM pragma_table_info('stations');\n"
             "SELECT count(*) FROM stations;\n"
             "SELECT \"FREQ\" || '|' || \"PRESET\" || '|' || \"PAGE\" || '|' || \"METER BAND\""
             " || '|' || \"HR 24\" || '|' || \"QSL\" FROM stations LIMIT 2;\n"
             "SELECT count(*) FROM stations WHERE \"HR 24\" <> \"HR 00\";\n");
  std::string result = Capture("cd '" + folder.path().string() + "' && sqlite3 < load.sql 2>&1");
  EXPECT_EQ(result,
            "60\n"
            "40\n"
            " 6075.0|A|1|49|0|0\n"
            "17595.0|B|1|16|0|0\n"
            "0\n");
}

}  // namespace
}  // namespace ravo::testing
