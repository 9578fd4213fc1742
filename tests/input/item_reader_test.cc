#include "input/item_reader.h"

#include <gtest/gtest.h>

#include <random>

#include "reference/reference.h"
#include "support/item_readings.h"
#include "support/memory_io.h"
#include "support/reference_check.h"

namespace ravo {
namespace {

using testing::AllCalls;
using testing::Calls;
using testing::MemoryFiles;
using testing::NotedReading;
using testing::ReadAll;
using testing::Reading;
using testing::ReadNoted;
using testing::StringSource;

struct Case {
  const char* name;
  // A std::string, so that an input can hold a NUL: std::string("a\0b", 3) keeps all three bytes,
  // while a plain literal would be cut at the first NUL.
  std::string bytes;
  // The items in file order, then the failure that ended the reading. A case that gives no failure
  // expects the reading to end without one.
  Reading expected;
};

// DQ and Mark must stay above Cases: objects like these are initialized in the order they are
// defined, and the table joins strings from both.
const std::string DQ = "\"";
const std::string Mark = "\xEF\xBB\xBF";  // the UTF-8 byte-order mark
// Expected when nothing but blanks follows the last line end: bytes remain, so the end is not yet
// reached, but they hold no item. An empty file ends without this failure.
const Message PastEnd = Message::InputPastEndOfFile;

// A quote at the very start of an item opens a quoted item, which keeps commas and line ends; text
// after its closing quote becomes a new item. After a tab it is different: \t"a,b" gives a and
// then b", and \t"ab  "cd,e gives ab with its two spaces and then e, the cd being dropped.
// Literals are split after \x1a where the next letter is a hex digit, which the escape would
// otherwise take in.
const Case Cases[] = {
    {"comma and line end", "a,b\r\n", {{"a", "b"}}},
    {"blanks around items", "  x  ,   y   \r\n", {{"x", "y"}}},
    {"empty line", "\r\n", {{""}}},
    {"line of spaces", "     \r\n", {{""}}},
    {"last line without line end", "a\r\nb", {{"a", "b"}}},
    {"lone CR ends a line", "a\rb\r", {{"a", "b"}}},
    {"CR LF is one line end", "a\r\n\r\nb\r\n", {{"a", "", "b"}}},
    {"spaces after the last line end", "a\r\n   ", {{"a"}, PastEnd}},
    {"empty file", "", {{}}},
    {"only spaces", "   ", {{}, PastEnd}},
    {"end-of-file mark hides the rest",
     "a\r\n\x1a"
     "b\r\n",
     {{"a"}}},
    {"item runs into the mark",
     "ab\x1a"
     "cd",
     {{"ab"}}},
    {"mark after spaces", "a\r\n  \x1a", {{"a"}, PastEnd}},
    {"mark inside a value after blanks",
     "\t" + DQ +
         "ab\x1a"
         "cd",
     {{"ab"}}},
    {"mark after the text after a closing quote",
     "\t" + DQ + "ab" + DQ +
         "x\x1a"
         ",c",
     {{"ab"}}},
    {"marked bytes behind the mark",
     "ab\x1a"
     ",\"\xe9\r\nc",
     {{"ab"}}},
    {"quoted item keeps comma and spaces", DQ + "a, b" + DQ + " , c\r\n", {{"a, b", "c"}}},
    {"text after a closing quote", DQ + "abc" + DQ + "def,g", {{"abc", "def", "g"}}},
    {"quoted item across a line end", DQ + "a\r\nb" + DQ + "\r\nc", {{"a\r\nb", "c"}}},
    {"unclosed quote runs to the end", DQ + "ab\r\ncd", {{"ab\r\ncd"}}},
    {"quoted item ends at the mark",
     DQ +
         "ab\x1a"
         "cd" +
         DQ,
     {{"ab"}}},
    {"quoted item keeps NUL out", DQ + std::string("a\0b", 3) + DQ, {{"ab"}}},
    {"quoted item then CR LF", DQ + "a" + DQ + "   \r\nb\r\n", {{"a", "b"}}},
    {"quoted item then LF", DQ + "a" + DQ + "  \nb\n", {{"a", "b"}}},
    {"quoted item then LF CR", DQ + "a" + DQ + "\n\rb\n\r", {{"a", "b"}}},
    {"quoted item then lone CR", DQ + "a" + DQ + "\r\rb", {{"a", "", "b"}}},
    {"LF inside quotes kept", DQ + "a\nb\n\r" + DQ + "\nc", {{"a\nb\n\r", "c"}}},
    {"empty quoted item", DQ + DQ + ",x", {{"", "x"}}},
    {"LF ends a line", "ab\ncd\n", {{"ab", "cd"}}},
    {"LF CR is one line end", "ab\n\rcd\n\r", {{"ab", "cd"}}},
    {"empty line in an LF file", "a\n\nb\n", {{"a", "", "b"}}},
    {"empty line in an LF CR file", "a\n\r\n\rb\n\r", {{"a", "", "b"}}},
    {"LF CR then a lone CR", "ab\n\r\rcd\r", {{"ab", "", "cd"}}},
    {"CR LF then a lone LF", "ab\r\n\ncd", {{"ab", "", "cd"}}},
    {"lone CR and LF after spaces", "ab\n \rcd", {{"ab", "", "cd"}}},
    {"mixed line ends", "a\r\nb\nc\rd\n\re", {{"a", "b", "c", "d", "e"}}},
    {"NUL inside a line", std::string("a\0b\0\r\n", 6), {{"ab"}}},
    {"leading tab removed, trailing tab kept", "\t a\t\r\n", {{"a\t"}}},
    {"tab before comma kept, after removed", "a\t,\tb\r\n", {{"a\t", "b"}}},
    {"inner spaces kept", "a  b   \r\n", {{"a  b"}}},
    {"quote inside an item", "a" + DQ + "b\r\n", {{"a" + DQ + "b"}}},
    {"quote after a tab", "\t" + DQ + "ab  " + DQ + "cd,e\r\n", {{"ab  ", "e"}}},
    {"quote after a tab, unclosed", "\t" + DQ + "ab  \r\nc", {{"ab", "c"}}},
    {"quote after a tab ends at comma", "\t" + DQ + "a,b" + DQ + "\r\n", {{"a", "b" + DQ}}},
    {"quote after a tab ends at LF", "\t" + DQ + "a  \nb", {{"a", "b"}}},
    {"quote after a tab, rest dropped to LF CR", "\t" + DQ + "a" + DQ + "b\n\rc", {{"a", "c"}}},
    {"quote after an empty LF line", "\n" + DQ + "x" + DQ + "\r\n", {{"", "x"}}},
    {"bytes above 127 kept", "\xe9\xff\x80\r\n", {{"\xe9\xff\x80"}}},
    {"comma at line start", ",a\r\n", {{"", "a"}}},
    {"trailing LF makes an empty item", "a\r\n\n", {{"a", ""}}},
    {"byte-order mark skipped", Mark + "a\r\n", {{"a"}}},
    {"byte-order mark before a quote", Mark + DQ + "a" + DQ, {{"a"}}},
    {"byte-order mark alone", Mark, {{}}},
    {"byte-order mark then the end-of-file mark", Mark + "\x1a" + "a", {{}}},
    {"byte-order mark later is ordinary", "a" + Mark + "\r\n" + Mark, {{"a" + Mark, Mark}}},
    {"byte-order mark cut short", "\xEF\xBB", {{"\xEF\xBB"}}},
    {"byte-order mark twice", Mark + Mark + "a", {{Mark + "a"}}},
};

class ItemReaderTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ItemReaderTest, ReadsItemsByTheByteRules) {
  for (const auto& c : Cases) {
    // EXPECT and not ASSERT, so that one failing case does not keep the later ones from running.
    EXPECT_EQ(ReadAll(c.bytes, GetParam()), c.expected) << c.name;
  }
}

// The reference's reader, read as its callers read it.
Reading ReferenceReadAll(const std::string& bytes) {
  reference::ItemReader reader(bytes, 1);
  Reading reading;
  try {
    while (!reader.AtEnd()) reading.items.push_back(reader.ReadItem());
  } catch (const reference::Failure& failure) {
    reading.failure = failure.site == reference::Site::ItemPastEnd ? Message::InputPastEndOfFile
                                                                   : Message::IllegalFunctionCall;
  }
  return reading;
}

TEST(ReferenceItemReader, ReadsByTheByteRules) {
  for (const auto& c : Cases) {
    EXPECT_EQ(ReferenceReadAll(c.bytes), c.expected) << c.name;
  }
}

// Every case again with the bytes arriving one, three and 512 at a time,
// so that no rule depends on where a block ends.
INSTANTIATE_TEST_SUITE_P(Chunks, ItemReaderTest, ::testing::Values(1, 3, 512));

TEST(ItemReader, AtEndConsumesNothingAndStaysEnded) {
  ItemReader reader(std::make_unique<StringSource>("x", 1), 1);
  EXPECT_FALSE(reader.AtEnd());
  EXPECT_FALSE(reader.AtEnd());
  std::span<char> item = reader.ReadItem();
  EXPECT_EQ(std::string(item.begin(), item.end()), "x");
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_TRUE(reader.AtEnd());
}

TEST(ItemReader, ReadAtEndFailsWithLocationOfItsFile) {
  ItemReader reader(std::make_unique<StringSource>(""), 3);
  try {
    reader.ReadItem();
    FAIL();
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.message, Message::InputPastEndOfFile);
    // The address depends on the operation as well as on the file: the refused name below, also
    // for file 3, reports 2010:0013.
    EXPECT_EQ(Report(failure).text(),
              "Input past end of file in module RAVO     at address 2010:0233");
  }
}

// The text limit: an item of 32767 characters is read, one more fails.
TEST(ItemReader, LongItemsUpToTheTextLimit) {
  std::string line(32767, 'x');
  EXPECT_EQ(ReadAll(line + "\r\n", 512).items, std::vector<std::string>{line});
  std::string thousand(1000, 'y');
  EXPECT_EQ(ReadAll(thousand + "   \r\n", 512).items, std::vector<std::string>{thousand});
  // Trailing spaces are not part of the item, however many there are.
  EXPECT_EQ(ReadAll(line + std::string(5000, ' ') + "\r\n", 512).items,
            std::vector<std::string>{line});
  // And the item after such an item has the text limit to itself, one that
  // drops a NUL (and is copied so) too.
  EXPECT_EQ(
      ReadAll(line + std::string(5000, ' ') + ",a" + std::string(1, '\0') + "b\r\n", 512).items,
      (std::vector<std::string>{line, "ab"}));
  EXPECT_EQ(ReadAll(DQ + line + DQ, 512).items, std::vector<std::string>{line});
}

TEST(ItemReader, ItemPastTheTextLimitIsIllegal) {
  const Message Illegal = Message::IllegalFunctionCall;
  // One character over the limit, tried as a plain item, a quoted one and one whose quote follows
  // a tab, since the limit must hold in all three.
  std::string line(32768, 'x');
  EXPECT_EQ(ReadAll(line + "\r\n", 512).failure, Illegal);
  EXPECT_EQ(ReadAll(DQ + line + DQ, 512).failure, Illegal);
  EXPECT_EQ(ReadAll("\t" + DQ + line, 512).failure, Illegal);
  // Spaces dropped at the limit still count when more text follows them.
  std::string spaced(32757, 'x');
  // 32757 characters and ten spaces reach 32767; the other ten spaces and the y make 32778.
  // Without the y the spaces would be trailing and the item would fit.
  EXPECT_EQ(ReadAll(spaced + std::string(20, ' ') + "y\r\n", 512).failure, Illegal);
}

TEST(ItemReader, ReadsTheFileInBlocks) {
  // The source may hand over far more than 512 bytes at once, so the size of the reads is the
  // reader's own choice.
  auto source = std::make_unique<StringSource>(std::string(5 * 512, 'a'), 1 << 20);
  // The reader takes ownership of the source below; this pointer serves to look at the counter and
  // is valid while the reader lives.
  auto* raw = source.get();
  ItemReader reader(std::move(source), 1);
  EXPECT_EQ(reader.ReadItem().size(), 5u * 512);
  EXPECT_TRUE(reader.AtEnd());
  // Counted after AtEnd, so a further read made there would show as well.
  EXPECT_EQ(raw->reads, 6);  // five blocks of 512 bytes and the empty read at the end
}

// Items of every length from none to past what the reader leaves where it
// lies (it moves what it keeps to the front of its buffer as the file goes
// on, and copies out a longer item), after every kind of separator, some
// with trailing spaces or a NUL: each read whole, and the places of its
// quotes, backslashes and bytes above 127 told right.
TEST(ItemReader, ItemsOfEveryLengthAsTheFileGoesOn) {
  const std::string separators[] = {",", "\r\n", "\n\r", "\r", "\n"};
  std::string bytes;
  std::vector<std::string> items;
  using Places = std::vector<std::uint16_t>;
  std::vector<Places> delimiters, high_bytes;
  // Lengths grow by one up to 7, then by about a seventh each time (7, 9, 11, 13, 15, 18), so that
  // few items reach from empty to over 3000 characters.
  for (std::size_t length = 0, k = 0; length < 3300; length += 1 + length / 7, ++k) {
    std::string item;
    Places delimiter_places, high_places;
    for (std::size_t i = 0; i < length; ++i) {
      // Now and then a byte that the record looks at, never a blank at
      // either end.
      std::size_t pick = (i * 31 + k) % 97;
      char c = static_cast<char>('a' + (i + k) % 26);
      // In the item with k = 16, which has 34 characters, i = 12 gives 31 * 12 + 16 = 388, a
      // multiple of 97, so pick is 0 and a quote goes there.
      if (i > 0 && i + 1 < length && pick < 3) c = "\"\\\xe9"[pick];
      // Places count from the start of the item as it is read, and fit 16 bits because the items
      // stay below 3300 characters.
      auto place = static_cast<std::uint16_t>(item.size());
      if (c == '"' || c == '\\') delimiter_places.push_back(place);
      if (static_cast<unsigned char>(c) > 127) high_places.push_back(place);
      item += c;
    }
    // What the file holds may differ from what is read: the spaces and the NUL go into this copy
    // alone, so the expected places after a dropped NUL are one less than its offsets in the file.
    std::string written = item;
    if (k % 3 == 1) written += std::string(k % 11, ' ');
    if (k % 7 == 2 && length > 1) written.insert(1, 1, '\0');
    // An item that is not empty begins with a letter, so a lone CR or LF here cannot pair with the
    // byte after it into one line end.
    bytes += written + separators[k % std::size(separators)];
    items.push_back(item);
    delimiters.push_back(delimiter_places);
    high_bytes.push_back(high_places);
  }
  for (std::size_t chunk : {1, 3, 512}) {
    ItemReader reader(std::make_unique<StringSource>(bytes, chunk), 1);
    for (std::size_t i = 0; i < items.size(); ++i) {
      // ASSERT, because once an item is missing or wrong the comparisons after it would mean
      // little, and reading at the end throws.
      ASSERT_FALSE(reader.AtEnd()) << i;
      std::span<char> item = reader.ReadItem();
      ASSERT_EQ(std::string(item.begin(), item.end()), items[i])
          << "item " << i << ", chunk " << chunk;
      // Both lists of places describe the item just read, so they are asked for before the next
      // ReadItem.
      std::span<const std::uint16_t> places = reader.Delimiters();
      ASSERT_EQ(Places(places.begin(), places.end()), delimiters[i])
          << "item " << i << ", chunk " << chunk;
      places = reader.HighBytes();
      ASSERT_EQ(Places(places.begin(), places.end()), high_bytes[i])
          << "item " << i << ", chunk " << chunk;
    }
    EXPECT_TRUE(reader.AtEnd());
  }
}

// The windowed reader reads `bytes` as the reference does: the same items,
// the places in them that the reader must note, the same failure, however the bytes arrive
// and however the reader is called: in each way of `calls`, the bytes
// arriving `chunks` at a time, and `other_chunks` at a time in the others.
void ExpectReadAlike(const std::string& bytes, std::initializer_list<std::size_t> chunks,
                     const std::string& name, Calls calls_first = Calls::AtEndFirst,
                     std::initializer_list<std::size_t> other_chunks = {}) {
  for (Calls calls : AllCalls) {
    NotedReading expected = testing::ReferenceReading(bytes, calls);
    for (std::size_t chunk :
         calls == calls_first || other_chunks.size() == 0 ? chunks : other_chunks) {
      ASSERT_EQ(ReadNoted<ItemReader>(bytes, chunk, calls), expected)
          << name << ", chunk " << chunk << ", calls " << static_cast<int>(calls);
    }
  }
}

// The reader notes what the record needs: the places of the quotes and
// backslashes of an item, and apart of its bytes above 127; and fails with
// the location of its file.
TEST(ItemReader, NotesPlacesAndFailsWithItsLocation) {
  ItemReader reader(std::make_unique<StringSource>("\t\x80\"x\\\x7f,\"\\\xff\", \t"), 3);
  auto item = [&] {
    std::span<char> read = reader.ReadItem();
    return std::string(read.begin(), read.end());
  };
  auto places = [](std::span<const std::uint16_t> at) {
    return std::vector<std::uint16_t>(at.begin(), at.end());
  };
  EXPECT_EQ(item(), "\x80\"x\\\x7f");
  EXPECT_EQ(places(reader.Delimiters()), (std::vector<std::uint16_t>{1, 3}));
  EXPECT_EQ(places(reader.HighBytes()), (std::vector<std::uint16_t>{0}));
  EXPECT_EQ(item(), "\\\xff");
  EXPECT_EQ(places(reader.Delimiters()), (std::vector<std::uint16_t>{0}));
  EXPECT_EQ(places(reader.HighBytes()), (std::vector<std::uint16_t>{1}));
  EXPECT_FALSE(reader.AtEnd());
  EXPECT_EQ(item(), "");  // the tab is removed
  EXPECT_TRUE(reader.Delimiters().empty());
  EXPECT_TRUE(reader.AtEnd());
  try {
    reader.ReadItem();
    FAIL();
  } catch (const Failure& failure) {
    EXPECT_EQ(Report(failure).text(),
              "Input past end of file in module RAVO     at address 2010:0233");
  }
  EXPECT_EQ(testing::ReferenceReading(std::string(32768, 'x'), Calls::AtEndFirst).failure,
            "Illegal function call in module RAVO     at address 2010:0341");
}

// The text limit in the reader and the reference, at it and one past it, for each kind of
// item. Trailing spaces beyond it do not count in an unquoted item; after a
// tab and a double quote every byte up to the item's end counts, its
// trailing spaces too.
TEST(ItemReader, TextLimitAsTheReference) {
  const std::string full(MaxTextLength, 'x');
  const std::string illegal = "Illegal function call in module RAVO     at address 2010:0341";
  const struct {
    std::string bytes;
    std::optional<std::string> failure;
  } cases[] = {
      {full + std::string(5000, ' ') + ",a", std::nullopt},
      {full + std::string(5000, ' ') + ",a" + std::string(1, '\0') + "b", std::nullopt},
      {full + "y\r\n", illegal},
      {"y" + std::string(1, '\0') + full, illegal},
      {full.substr(10) + std::string(20, ' ') + "y\r\n", illegal},
      {DQ + full + DQ + ",a", std::nullopt},
      {DQ + full + "y" + DQ, illegal},
      {"\t" + DQ + full + DQ + "rest,a", std::nullopt},
      {"\t" + DQ + full + "y" + DQ, illegal},
      {"\t" + DQ + full + "\r\na", std::nullopt},
      {"\t" + DQ + full + "  \r\na", illegal},
  };
  for (const auto& c : cases) {
    ExpectReadAlike(c.bytes, {1, 512}, "case of " + std::to_string(c.bytes.size()) + " bytes");
    EXPECT_EQ(testing::ReferenceReading(c.bytes, Calls::AtEndFirst).failure, c.failure)
        << c.bytes.size() << " bytes";
  }
}

// Every file of up to four bytes from the bytes that have a rule (and one
// that has none), and of up to five from the separators: the reader reads
// each as the reference does, with and without a byte-order mark in front.
TEST(ItemReader, ReadsEveryShortFileAsTheReference) {
  auto every = [](std::string_view alphabet, std::size_t longest, const std::string& prefix) {
    std::vector<std::size_t> digits;
    for (std::size_t length = 0; length <= longest; ++length) {
      digits.assign(length, 0);
      for (;;) {
        std::string bytes = prefix;
        for (std::size_t d : digits) bytes += alphabet[d];
        ExpectReadAlike(bytes, {1, 512}, "file " + ::testing::PrintToString(bytes),
                        Calls::AtEndFirst, {1});
        if (::testing::Test::HasFatalFailure()) return;
        std::size_t i = 0;
        while (i < length && ++digits[i] == alphabet.size()) digits[i++] = 0;
        if (i == length) break;
      }
    }
  };
  const std::string rules(
      " \t,\r\n\"\0\x1a\\\xe9"
      "a",
      11);
  every(rules, 4, "");
  every(rules, 3, Mark);
  every(rules, 2, "\xEF\xBB");
  every(" ,\r\n\"a", 5, "");
}

// An end-of-file mark at every place of the reader's first windows, with
// bytes after it that would end or quote an item: the data end at the mark,
// wherever it stands.
TEST(ItemReader, EndOfFileMarkAtEveryPlace) {
  const std::string tail("\x1a,\"\xe9\\\r\n\0\x1a,a", 12);
  // Every place in the first blocks, then every seventh: each place in a
  // word of marks, and past where the window moves.
  for (std::size_t at = 0; at < 2 * 4096 + 200; at += at < 600 ? 1 : 7) {
    std::string bytes(at, 'a');
    for (std::size_t i = 1000; i < at; i += 1000) bytes[i] = ',';
    ExpectReadAlike(bytes + tail, {512}, "mark at " + std::to_string(at));
    if (HasFatalFailure()) return;
    Reading expected;
    // No item follows a comma that the data end after.
    for (std::size_t from = 0; from < at && !(from > 0 && from + 1 == at); from += 1000)
      expected.items.push_back(bytes.substr(from + (from > 0), 1000 - (from > 0)));
    ASSERT_EQ(ReadAll(bytes + tail, 512), expected) << at;
  }
}

// Random files of items short and long, quoted and not, with every kind of
// line end, blanks, NULs, backslashes and bytes above 127, some past what
// the reader leaves in its window and some at the text limit: the windowed
// reader reads each as the reference does.
TEST(ItemReader, ReadsRandomFilesAsTheReference) {
  std::mt19937 random(37);
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  const std::string pieces[] = {"a",    "bc",   " ",    "   ",      "\t",
                                ",",    "\r\n", "\r",   "\n",       "\n\r",
                                "\"",   "\\",   "\xe9", "\xc3\xa9", std::string(1, '\0'),
                                "\x80", "\x7f", "\xff"};
  for (int file = 0; file < 200; ++file) {
    std::string bytes = file % 10 == 0 ? Mark : "";
    std::size_t size = file < 10 ? 40000 : 200 + pick(12000);
    while (bytes.size() < size) {
      const std::size_t pieces_count = std::size(pieces);
      std::size_t kind = pick(pieces_count + 5);
      if (kind < pieces_count) {
        bytes += pieces[kind];
      } else if (kind < pieces_count + 3) {
        // A run of ordinary bytes: short, near the longest item left in
        // the window, or near the text limit (in the first files).
        std::size_t run = kind - pieces_count;
        std::size_t length = run == 0 ? pick(100) : run == 1 ? 2500 + pick(120) : pick(3000);
        if (run == 2 && file < 10) length = 32700 + pick(100);
        bytes += std::string(length, static_cast<char>('a' + pick(26)));
      } else if (kind == pieces_count + 3 && pick(30) == 0) {
        bytes += '\x1a';
      }
    }
    // A byte at a time only as the record loop calls the reader.
    ExpectReadAlike(bytes, {1, 3, 512}, "file " + std::to_string(file), Calls::AtEndFirst,
                    {3, 512});
    if (HasFatalFailure()) return;
  }
}

// A read of the file that fails, at every read of a file that has a
// byte-order mark, items of every kind and blocks of every size: the
// windowed reader gives items that the reference gives, in its order, and
// then the read's failure.
TEST(ItemReader, FailedReadAtEveryRead) {
  const std::string bytes = Mark + "ab, c\r\n\t" + DQ + "d" + DQ + "e\n\r" + DQ + "f,\n" + DQ +
                            " ,g\r" + std::string(1500, 'h') + '\0' + std::string(1500, 'h') +
                            "\r\n" + std::string(1000, ' ');
  const std::string failed = "Path/File access error in module RAVO     at address 2010:0121";
  for (Calls calls : AllCalls) {
    const NotedReading whole = testing::ReferenceReading(bytes, calls);
    for (std::size_t chunk : {1, 2, 3, 512}) {
      const int reads = static_cast<int>(bytes.size() / chunk) + 2;
      for (int fail_at = 1; fail_at <= reads; fail_at += fail_at < 40 ? 1 : 37) {
        NotedReading read = ReadNoted<ItemReader>(bytes, chunk, calls, fail_at);
        ASSERT_LE(read.items.size(), whole.items.size())
            << "chunk " << chunk << ", read " << fail_at;
        EXPECT_TRUE(std::equal(read.items.begin(), read.items.end(), whole.items.begin()))
            << "chunk " << chunk << ", read " << fail_at << " fails";
        if (read.failure != whole.failure) {
          EXPECT_EQ(read.failure, failed) << "chunk " << chunk << ", read " << fail_at;
        }
        if (fail_at == 1) {
          EXPECT_EQ(read.failure, failed);
        }
      }
    }
  }
}

TEST(OpenForReading, RefusesABadFileName) {
  MemoryFiles files;
  // The file exists under this name, so the failure can come from the name alone and not from a
  // missing file.
  files.Put("a;b", "");
  try {
    OpenForReading(files, "a;b", 3);
    // Unlike FAIL, this does not leave the test, so the check on opened files still runs.
    ADD_FAILURE() << "opened";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.message, Message::BadFileName);
    EXPECT_EQ(Report(failure).text(), "Bad file name in module RAVO     at address 2010:0013");
  }
  EXPECT_TRUE(files.opened.empty());
}

}  // namespace
}  // namespace ravo
