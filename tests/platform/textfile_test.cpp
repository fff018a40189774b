#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Error.h"
#include "platform/TextFile.h"
#include "tests/TempFolder.h"

namespace {

struct DecodeCase {
  const char* name;
  std::string bytes;
  StringList lines;
};

TEST(TextFile, DecodesAndSplits) {
  const DecodeCase cases[] = {
      {"empty file", "", {}},
      {"one line without break", "abc", {u"abc"}},
      {"final CR LF adds no line", "abc\r\n", {u"abc"}},
      {"CR LF, lone CR, lone LF", "a\r\nb\rc\nd", {u"a", u"b", u"c", u"d"}},
      {"LF CR is two breaks", "a\n\rb", {u"a", u"", u"b"}},
      {"only a break", "\r\n", {u""}},
      {"blank lines kept", "a\n\n\nb\n", {u"a", u"", u"", u"b"}},
      {"UTF-8 BOM", "\xEF\xBB\xBF\xC3\xA9t\xC3\xA9\r\n", {u"\u00E9t\u00E9"}},
      {"UTF-16 LE BOM", std::string("\xFF\xFE" "a\0\r\0\n\0\x3A\x04", 10), {u"a", u"\u043A"}},
      {"UTF-16 BE BOM", std::string("\xFE\xFF\0a\0\n\x04\x3A", 8), {u"a", u"\u043A"}},
      {"Windows-1252 high bytes", "\x80\x9F\xE9", {u"\u20AC\u0178\u00E9"}},
      {"undefined bytes map to C1", "\x81\x8D\x8F\x90\x9D", {u"\u0081\u008D\u008F\u0090\u009D"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(textfile::SplitLines(textfile::DecodeBytes(c.bytes)), c.lines) << c.name;
    EXPECT_EQ(textfile::DecodeLines(c.bytes), c.lines) << c.name << " (decoded straight into lines)";
  }
}

TEST(TextFile, EveryByteRoundTripsThroughWindows1252) {
  std::string all;
  for (int b = 0; b < 256; ++b)
    if (b != '\r' && b != '\n') all += static_cast<char>(b);
  const StringList lines = textfile::SplitLines(textfile::DecodeBytes(all));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(textfile::EncodeLines(lines), all + "\r\n");
}

TEST(TextFile, EncodesWithCrLfAndFallsBackToUtf8) {
  EXPECT_EQ(textfile::EncodeLines({}), "");
  EXPECT_EQ(textfile::EncodeLines({u"a", u"", u"\u00E9\u20AC"}), "a\r\n\r\n\xE9\x80\r\n");
  // A character outside Windows-1252 would be lost: the whole text goes out as UTF-8 with a BOM.
  EXPECT_EQ(textfile::EncodeLines({u"a", u"\u043A"}), "\xEF\xBB\xBF" "a\r\n\xD0\xBA\r\n");
  // U+0080 is not a Windows-1252 character either (byte 0x80 is the euro sign).
  EXPECT_EQ(textfile::EncodeLines({u"\u0080"}), "\xEF\xBB\xBF\xC2\x80\r\n");
  // A character outside the code page late in the text still turns every line to UTF-8.
  EXPECT_EQ(textfile::EncodeLines({u"\u00E9", u"a\u043A"}), "\xEF\xBB\xBF\xC3\xA9\r\na\xD0\xBA\r\n");
}

// The bytes a LineEncoder gives for lines, pieces joined.
std::string EncodedOneByOne(const StringList& lines, bool keepUtf8) {
  textfile::LineEncoder encoder(keepUtf8);
  for (const String& line : lines) encoder.Add(line);
  std::string bytes;
  for (const std::string& piece : encoder.Finish()) bytes += piece;
  return bytes;
}

TEST(TextFile, EncodingLineByLineGivesTheBytesOfTheWholeList) {
  // A long list crosses the encoder's pieces; a character outside Windows-1252 late in it
  // turns everything already encoded into UTF-8.
  StringList longList;
  for (int i = 0; i < 60000; ++i) longList.push_back(u"line \u00E9\u20AC " + IntToStr(i));
  StringList lateUtf8 = longList;
  lateUtf8.push_back(u"\u043A");
  lateUtf8.push_back(u"after");
  const StringList cases[] = {
      {}, {u""}, {u"a", u"", u"\u00E9\u20AC"}, {u"a", u"\u043A"}, {u"\u0080"},
      {u"\u0081\u008D\u008F\u0090\u009D"}, longList, lateUtf8};
  for (const StringList& lines : cases)
    for (const bool keepUtf8 : {false, true})
      EXPECT_EQ(EncodedOneByOne(lines, keepUtf8), textfile::EncodeLines(lines, keepUtf8))
          << lines.size() << " lines, keepUtf8 " << keepUtf8;
}

TEST(TextFile, TheFirstLineEndDecidesTheConventionAndTheEncoderWritesIt) {
  struct Case {
    const char* text;
    const char* lineEnd;
  };
  const Case cases[] = {
      {"", "\n"},          {"no end", "\n"},          {"a\r\nb\nc\r", "\r\n"},
      {"a\nb\r\n", "\n"},  {"a\rb\r\n", "\r"},         {"a\r", "\r"},
      {"\r\n", "\r\n"},     {"x\r\r\n", "\r"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(textfile::LineEndOf(std::string_view(c.text)), c.lineEnd) << c.text;
    EXPECT_EQ(textfile::LineEndOf(StringView(FromUtf8(c.text))), c.lineEnd) << c.text;
  }
  for (const std::string_view lineEnd : {"\n", "\r", "\r\n"}) {
    for (const bool keepUtf8 : {false, true}) {
      textfile::LineEncoder encoder(keepUtf8, lineEnd);
      for (const String& line : StringList{u"a", u"", u"\u00E9"}) encoder.Add(line);
      std::string bytes;
      for (const std::string& piece : encoder.Finish()) bytes += piece;
      const std::string e(lineEnd);
      EXPECT_EQ(bytes, (keepUtf8 ? "\xEF\xBB\xBF" "a" + e + e + "\xC3\xA9" + e : "a" + e + e + "\xE9" + e));
    }
  }
}

TEST(TextFile, WritesAtomicallyKeepingPermissions) {
  TempFolder dir;
  const auto path = dir.File("unit.pas");
  {
    std::ofstream(path) << "old";
  }
  std::filesystem::permissions(path, std::filesystem::perms(0640));
  textfile::WriteLines(FromUtf8(path.string()), {u"new"});
  EXPECT_EQ(dir.Read("unit.pas"), "new\r\n");
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms(0640));
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(TextFile, WritesThroughASymbolicLink) {
  TempFolder dir;
  const auto target = dir.File("real.pas");
  const auto link = dir.File("link.pas");
  {
    std::ofstream(target) << "old";
  }
  std::filesystem::create_symlink(target, link);
  textfile::WriteLines(FromUtf8(link.string()), {u"new"});
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(dir.Read("real.pas"), "new\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
}

TEST(TextFile, ErrorsNameTheFile) {
  TempFolder dir;
  const String missing = FromUtf8(dir.File("missing.pas").string());
  try {
    textfile::ReadLines(missing);
    FAIL() << "no error";
  } catch (const TalvexError& e) {
    EXPECT_NE(e.Message().find(missing), String::npos);
  }
  const String inMissingFolder = FromUtf8(dir.File("no/such/folder.pas").string());
  EXPECT_THROW(textfile::WriteLines(inMissingFolder, {u"x"}), TalvexError);
  EXPECT_THROW(textfile::ReadLines(FromUtf8(dir.Path().string())), TalvexError);
}

}  // namespace
