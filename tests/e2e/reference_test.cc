// The built program over whole lists, held to the reference converter: the
// examples, their twin in UTF-8, generated lists, and lists that stop the
// run, each with the load file that the reference writes and the failure
// it stops with.
#include "reference/reference.h"

#include <gtest/gtest.h>

#include "support/generated_list.h"
#include "support/process.h"
#include "support/reference_files.h"
#include "support/utf8.h"

namespace ravo::testing {
namespace {

const std::string Examples = RAVO_EXAMPLES;

// Runs the program on `list` and `presets` and expects what the reference
// does: the load file, the exit status, and the failure's report line (its
// message and the address of its site and file).
void ExpectAsTheReference(const std::string& name, const std::string& list,
                          const std::string& presets) {
  TempFolder folder;
  folder.Put("ilgsteng.txt", list);
  folder.Put("PRESETS.TXT", presets);
  Outcome outcome = RunProgram(folder.path(), "\r\n");
  reference::Conversion expected = reference::Convert(list, presets);
  EXPECT_EQ(LoadFilesDiffer(folder.Get("VUVORUZ.OUT"), expected.load_file), "") << name;
  EXPECT_EQ(outcome.status, expected.failure ? 1 : 0) << name;
  EXPECT_EQ(ReportsDiffer(outcome.output, expected), "") << name;
}

TEST(Reference, TheProgramWritesItsLoadFiles) {
  const std::string list = ReadFile(Examples + "/ilgsteng.txt");
  const std::string presets = ReadFile(Examples + "/PRESETS.TXT");
  ExpectAsTheReference("the examples", list, presets);
  ExpectAsTheReference("their twin in UTF-8", Latin1ToUtf8(list), Latin1ToUtf8(presets));
  for (unsigned seed = 1; seed <= 3; ++seed) {
    std::string generated = GeneratedList(seed, 2000);
    ExpectAsTheReference("generated list " + std::to_string(seed), generated, presets);
    ExpectAsTheReference("generated list " + std::to_string(seed) + " in UTF-8",
                         Latin1ToUtf8(generated), presets);
  }
  // Lists and preset files that stop the run.
  std::string many_presets;
  for (int i = 0; i < 201; ++i) many_presets += std::to_string(2000 + i) + ".0 A 1\r\n";
  ExpectAsTheReference("201 presets", list, many_presets);
  ExpectAsTheReference("a list that ends inside a record", list + "  9500.0 short\r\n", presets);
  ExpectAsTheReference("a list that ends with spaces", list + "   ", presets);
  ExpectAsTheReference("a preset file that ends with spaces", list, presets + "  ");
  ExpectAsTheReference("an item past the text limit", list + std::string(32768, 'x'), presets);
  ExpectAsTheReference("an item of PRESETS.TXT past the text limit", list,
                       presets + std::string(32768, 'y'));
  ExpectAsTheReference("a record that its alignment takes past the text limit",
                       list + "." + std::string(32766, 'x') + "\r\n", presets);
}

}  // namespace
}  // namespace ravo::testing
