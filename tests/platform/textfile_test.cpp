#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <cstdint>
#include <fstream>
#include <vector>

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
    EXPECT_EQ(textfile::DecodeSource(c.bytes), textfile::DecodeBytes(c.bytes)) << c.name << " (checked)";
  }
}

// The message DecodeSource throws; empty when the bytes decode.
std::string SourceError(std::string_view bytes) {
  try {
    textfile::DecodeSource(bytes);
  } catch (const TalvexError& e) {
    return e.what();
  }
  return "";
}

TEST(TextFile, ASourceThatDoesNotDecodeIsRefusedAtItsFirstBadByte) {
  const std::string mark = "\xEF\xBB\xBF";
  const std::string longLine(1000, 'x');
  std::string manyLines;  // past the blocks the characters are made in
  for (int line = 0; line < 3000; ++line) manyLines += "\xC3\xA9\n";
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;
  };
  const Case cases[] = {
      {"a stray continuation byte", mark + "ab\x80", "invalid UTF-8 at byte 5 (line 1)"},
      {"a sequence cut short by ASCII", mark + "x\xC3(", "invalid UTF-8 at byte 4 (line 1)"},
      {"a sequence cut short by the end", mark + "x\xE2\x82", "invalid UTF-8 at byte 4 (line 1)"},
      {"an overlong slash in two bytes", mark + "\xC0\xAF", "invalid UTF-8 at byte 3 (line 1)"},
      {"an overlong slash in three bytes", mark + "\xE0\x80\xAF", "invalid UTF-8 at byte 3 (line 1)"},
      {"an overlong slash in four bytes", mark + "\xF0\x80\x80\xAF", "invalid UTF-8 at byte 3 (line 1)"},
      {"an encoded surrogate", mark + "\xED\xA0\x80", "invalid UTF-8 at byte 3 (line 1)"},
      {"past U+10FFFF", mark + "\xF4\x90\x80\x80", "invalid UTF-8 at byte 3 (line 1)"},
      {"a byte that never leads", mark + "\xF5\x80\x80\x80", "invalid UTF-8 at byte 3 (line 1)"},
      {"lines counted by every kind of end", mark + "a\r\nb\nc\r\xFF", "invalid UTF-8 at byte 10 (line 4)"},
      {"after a long ASCII line", mark + longLine + "\n\xC3\xA9\xC3", "invalid UTF-8 at byte 1006 (line 2)"},
      {"after thousands of lines", mark + manyLines + "\xC3", "invalid UTF-8 at byte 9003 (line 3001)"},
      {"a lone high surrogate at the end", std::string("\xFF\xFE" "a\0\x00\xD8", 6), "invalid UTF-16 at byte 4 (line 1)"},
      {"a lone low surrogate", std::string("\xFF\xFE" "a\0\n\0\x00\xDC" "b\0", 10), "invalid UTF-16 at byte 6 (line 2)"},
      {"a high surrogate without its low one", std::string("\xFF\xFE\x00\xD8" "a\0", 6), "invalid UTF-16 at byte 2 (line 1)"},
      {"an odd last byte", std::string("\xFF\xFE" "a\0b", 5), "invalid UTF-16 at byte 4 (line 1)"},
      {"big endian, a lone surrogate", std::string("\xFE\xFF\xD8\x00\x00" "a", 6), "invalid UTF-16 at byte 2 (line 1)"},
      {"a NUL byte", std::string("program p;\0", 11), "not a text file (a NUL byte at byte 10)"},
      {"a NUL byte behind a UTF-8 mark", mark + std::string("ab\0", 3), "not a text file (a NUL byte at byte 5)"},
      {"a NUL byte among ASCII", mark + std::string("abc\0defghijklmnop", 18), "not a text file (a NUL byte at byte 6)"},
      {"a NUL character in UTF-16", std::string("\xFF\xFE" "a\0\0\0", 6), "not a text file (a NUL character at byte 4)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SourceError(c.bytes), c.message) << c.name;
    // The lenient decoder still takes it, for rule files and word lists.
    EXPECT_NO_THROW(textfile::DecodeBytes(c.bytes)) << c.name;
  }
}

TEST(TextFile, CheckedUtf8AgreesWithTheLenientDecoderOnEverySequence) {
  // Every character there is, each in its own encoded length.
  std::string all = "\xEF\xBB\xBF";
  for (char32_t c = 1; c <= 0x10FFFF; ++c) {
    if (c == 0xD800) c = 0xE000;
    const char16_t units[2] = {char16_t(c < 0x10000 ? c : 0xD800 + ((c - 0x10000) >> 10)),
                               char16_t(0xDC00 + ((c - 0x10000) & 0x3FF))};
    all += ToUtf8(StringView(units, c < 0x10000 ? 1 : 2));
  }
  EXPECT_TRUE(textfile::DecodeSource(all) == FromUtf8(all.substr(3)));
  // Every pair of bytes after a lead, with the endings that make longer sequences whole or cut:
  // where the lenient decoder puts its first U+FFFD the checked one refuses, and elsewhere they
  // agree. The good text before that point re-encodes to the bytes it came from.
  for (int lead = 0x80; lead <= 0xFF; ++lead) {
    for (int next = 0; next <= 0xFF; ++next) {
      for (const std::string_view tail : {"", "\x80", "\x80\x80", "\xBF\xBF\xBF"}) {
        const std::string body = "a" + std::string{char(lead), char(next)} + std::string(tail) + "z";
        const String lenient = FromUtf8(body);
        const size_t bad = lenient.find(u'\uFFFD');
        const std::string error = SourceError("\xEF\xBB\xBF" + body);
        if (bad != String::npos)
          EXPECT_EQ(error, "invalid UTF-8 at byte " + std::to_string(3 + ToUtf8(lenient.substr(0, bad)).size()) +
                               " (line 1)")
              << std::hex << lead << " " << next << " " << tail.size();
        else
          EXPECT_EQ(error, "") << std::hex << lead << " " << next << " " << tail.size();
      }
    }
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

TEST(TextFile, AWindows1252SourceIsItsBytesAgainCharacterForByte) {
  // Every byte but NUL, line ends included, ten times: past the 8-character blocks and across
  // the blocks of a thousand and more that the text is converted in.
  std::string all;
  for (int round = 0; round < 10; ++round)
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  ASSERT_TRUE(textfile::IsCp1252Source(all));
  EXPECT_EQ(textfile::EncodeCp1252(textfile::DecodeSource(all)), all);
  EXPECT_EQ(textfile::EncodeCp1252(u""), "");
  // Appended in pieces after what the bytes already hold, it is the same again.
  const String text = textfile::DecodeSource(all);
  std::string pieces = "head";
  for (size_t at = 0; at < text.size(); at += 1000) textfile::AppendCp1252(StringView(text).substr(at, 1000), pieces);
  EXPECT_EQ(pieces, "head" + all);
  for (const char* marked : {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"})
    EXPECT_FALSE(textfile::IsCp1252Source(marked)) << marked;
  EXPECT_THROW(textfile::EncodeCp1252(u"abcdefghij\u0100"), TalvexError);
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

// Decoding and encoding take long runs of ASCII in blocks: a character beyond ASCII is found
// wherever it stands, at a block's start, inside, at its end and in the rest after the blocks.
TEST(TextFile, ACharacterBeyondAsciiCountsWhereverItStandsInALongLine) {
  for (const size_t kLength : {size_t(40), size_t(45)}) {  // whole blocks; blocks and a few after
    for (size_t at = 0; at < kLength; ++at) {
      for (const char byte : {'\x80', '\x9F', '\xA0', '\xE9', '\xFF'}) {
        std::string bytes(kLength, 'a');
        bytes[at] = byte;
        const String decoded = textfile::DecodeSource(bytes);
        EXPECT_EQ(decoded, textfile::DecodeBytes(bytes)) << "byte " << int(byte & 0xFF) << " at " << at;
        EXPECT_EQ(EncodedOneByOne({decoded}, false), bytes + "\r\n") << "byte " << int(byte & 0xFF) << " at " << at;
      }
      String outside(kLength, u'a');
      outside[at] = u'\u043A';
      EXPECT_EQ(EncodedOneByOne({outside}, false), textfile::EncodeLines({outside})) << "U+043A at " << at;
    }
  }
}

// A line built piece by piece gives the bytes of the whole line added at once: spaces, cuts
// (also back across a character that turned the text to UTF-8), a character outside
// Windows-1252 in the middle of a line, and a line that outgrows the piece it was started in.
TEST(TextFile, ALineBuiltPieceByPieceGivesTheBytesOfTheWholeLine) {
  struct Step {
    const char16_t* text;  // appended; nullptr: `count` spaces, or a cut to `cut` characters
    size_t count = 0;
    size_t cut = SIZE_MAX;
  };
  struct Case {
    const char* name;
    std::vector<std::vector<Step>> lines;
  };
  const String kLong(700000, u'x');  // two of them do not fit in one piece
  const Case cases[] = {
      {"plain pieces, spaces and a cut",
       {{{u"begin"}, {nullptr, 3}, {u"x := 1;"}, {nullptr, 4}, {nullptr, 0, 12}}, {}, {{u"\u00E9\u20AC"}, {u"end."}}}},
      {"a cut to nothing", {{{u"abc"}, {nullptr, 0, 0}, {u"d"}}, {{nullptr, 2}, {nullptr, 0, 0}}}},
      {"a character outside Windows-1252 in the middle of the second line",
       {{{u"a\u00E9"}}, {{u"b\u20AC "}, {u"c\u043Ad"}, {nullptr, 2}, {u"e"}}, {{u"\u00E9"}}}},
      {"a cut back across the character that switched",
       {{{u"x\u00E9"}, {u"\u043A  "}, {nullptr, 0, 2}, {u"y"}}}},
      {"lines beyond a piece, built in many appends",
       {{{kLong.c_str()}}, {{u"a"}, {kLong.c_str()}, {kLong.c_str()}, {kLong.c_str()}, {nullptr, 5}, {nullptr, 0, 2100001}},
        {{u"b"}}}},
      {"a switch after a long line", {{{kLong.c_str()}}, {{kLong.c_str()}, {u"\u043A"}}}},
  };
  for (const Case& c : cases) {
    for (const bool keepUtf8 : {false, true}) {
      textfile::LineEncoder built(keepUtf8);
      StringList whole;
      for (const std::vector<Step>& steps : c.lines) {
        String line;
        for (const Step& step : steps) {
          if (step.text != nullptr) {
            built.Append(step.text);
            line += step.text;
          } else if (step.cut != SIZE_MAX) {
            built.CutLine(step.cut);
            line.resize(step.cut);
          } else {
            built.AppendSpaces(step.count);
            line.append(step.count, u' ');
          }
          ASSERT_EQ(built.LineSize(), line.size()) << c.name;
        }
        built.EndLine();
        whole.push_back(line);
      }
      std::string bytes;
      for (const std::string& piece : built.Finish()) {
        EXPECT_TRUE(piece.ends_with("\r\n")) << c.name << ": a piece ends inside a line";
        bytes += piece;
      }
      EXPECT_EQ(bytes, textfile::EncodeLines(whole, keepUtf8)) << c.name << ", keepUtf8 " << keepUtf8;
    }
  }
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

// The bytes come back as they are, whatever the file's size against the reading steps, and also
// from a file whose size the system does not know beforehand; the same from the reader that does
// not zero its buffer first.
TEST(TextFile, ReadBytesGivesEveryByteOfAFile) {
  TempFolder dir;
  const auto raw = [](const String& path) {
    const textfile::tRawBytes bytes = textfile::ReadRawBytes(path);
    return std::string(bytes.begin(), bytes.end());
  };
  for (const size_t size : {size_t(0), size_t(1), size_t(65535), size_t(65536), size_t(65537), size_t(200001)}) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
    dir.Write("data.bin", bytes);
    const String path = FromUtf8(dir.File("data.bin").string());
    EXPECT_EQ(textfile::ReadBytes(path), bytes) << size << " bytes";
    EXPECT_EQ(raw(path), bytes) << size << " bytes, not zeroed first";
  }
  // Sized 0 by stat, yet not empty.
  for (const std::string& status : {textfile::ReadBytes(u"/proc/self/status"), raw(u"/proc/self/status")})
    EXPECT_NE(status.find("Name:"), std::string::npos);
}

// A FIFO or a device would keep a reader waiting or reading for ever; a file beyond the limit
// would fill the memory. Each is refused before a byte is read.
TEST(TextFile, ReadLinesReadsOnlyRegularFilesOfSaneSize) {
  TempFolder dir;
  const std::string fifo = dir.File("rules.tvx").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string large = dir.File("large.tvx").string();
  std::ofstream(large).flush();
  std::filesystem::resize_file(large, textfile::kMaxLinesFileBytes + 1);  // sparse: no bytes written
  const struct {
    std::string path;
    std::string message;
  } cases[] = {
      {fifo, "Cannot open file \"" + fifo + "\". It is not a regular file"},
      {"/dev/zero", "Cannot open file \"/dev/zero\". It is not a regular file"},
      {large, "Cannot read file \"" + large + "\". It is larger than 64 MB"},
  };
  for (const auto& c : cases) {
    try {
      textfile::ReadLines(FromUtf8(c.path));
      ADD_FAILURE() << c.path << ": no error";
    } catch (const TalvexError& e) {
      EXPECT_EQ(ToUtf8(e.Message()), c.message);
    }
  }
}

}  // namespace
