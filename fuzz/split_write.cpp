// Splitting and writing back with no rules: any bytes, decoded as the command line decodes a
// source, run through a rule set of one empty global section. With no rule acting, the writer
// may change only three things, and this target asserts that nothing else changes:
//   - white space at the start of a line goes, except on the continuation lines of a comment;
//   - every line ends with a line end (the lines of the result are the lines of the source);
//   - a name takes the capitalisation of its first occurrence (A to Z compared without case),
//     unless it starts with a digit.
// The expected text is worked out here by a scan of its own, not by the splitter.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string_view>

#include "platform/Error.h"
#include "platform/Strings.h"
#include "platform/TextFile.h"
#include "platform/Unicode.h"
#include "rules/RuleTable.h"
#include "rules/UnitApplyRules.h"
#include "rules/UnitFile.h"

namespace {

bool IsNameStart(char16_t c) {
  return c < 128 ? (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
                 : unicode::IsNameChar(c);
}
bool IsNamePart(char16_t c) { return c == u'_' || IsNameStart(c); }
bool IsBlank(char16_t c) { return c < 128 ? c == u' ' || (c >= 9 && c <= 13) : unicode::IsWhiteSpaceChar(c); }

String Folded(StringView word) {
  String key(word);
  for (char16_t& c : key) c = AsciiUpper(c);
  return key;
}

// The lines a run with no rules must give: the source lines with their leading white space
// dropped outside comments and every name in the capitalisation it first had.
class tExpected {
 public:
  String Line(StringView line) {
    String out;
    size_t p = 0;
    if (closer_.empty()) {
      while (p < line.size() && IsBlank(line[p])) ++p;
    } else {
      p = SkipComment(line, p);
      out.append(line.substr(0, p));
    }
    while (p < line.size()) {
      const size_t start = p;
      const char16_t c = line[p];
      if (c == u'\'') {
        // A string ends at its line's end if not before; a doubled quote stays inside it. Only
        // its end matters here: a "{" or "//" inside it opens nothing.
        for (++p; p < line.size();) {
          if (line[p++] != u'\'') continue;
          if (p == line.size() || line[p] != u'\'') break;
          ++p;
        }
      } else if (c == u'{' || (c == u'(' && p + 1 < line.size() && line[p + 1] == u'*')) {
        closer_ = c == u'{' ? u"}" : u"*)";
        p = SkipComment(line, p + (c == u'{' ? 1 : 2));
      } else if ((c == u'/' && line.substr(p).starts_with(u"//")) || line.substr(p).starts_with(u"|||")) {
        p = line.size();
      } else if (IsNameStart(c)) {
        for (++p; p < line.size() && IsNamePart(line[p]);) ++p;
        const StringView name = line.substr(start, p - start);
        if (name[0] >= u'0' && name[0] <= u'9') {
          out.append(name);
        } else {
          out.append(first_.try_emplace(Folded(name), name).first->second);
        }
        continue;
      } else {
        ++p;
      }
      out.append(line.substr(start, p - start));
    }
    return out;
  }

 private:
  // Past the closer of the open comment, or the line's end while it stays open.
  size_t SkipComment(StringView line, size_t from) {
    const size_t k = line.find(closer_, from);
    if (k == StringView::npos) return line.size();
    const size_t end = k + closer_.size();
    closer_ = {};
    return end;
  }

  StringView closer_;  // the open comment's closer; empty outside a comment
  std::map<String, String> first_;
};

const tRuleTable& EmptyRules() {
  static const auto ruleSet = [] {
    auto set = tZolBaseProperty::MakeRoot<tBeautifierFile>();
    set->RuleBlocks->Clear();
    return set;
  }();
  static const tRuleTable table(*ruleSet);
  return table;
}

// A list file named by a pragma could bring capitalisations of its own.
bool MayLoadAList(StringView text) {
  const String folded = Folded(text);
  return folded.find(u"PUBLIC") != String::npos || folded.find(u"PRIVATE") != String::npos;
}

[[noreturn]] void Fail(const char* what, size_t line, StringView expected, StringView got) {
  std::fprintf(stderr, "split_write: %s at line %zu\n  expected: %s\n  written:  %s\n", what, line + 1,
               ToUtf8(expected).c_str(), ToUtf8(got).c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  String text;
  try {
    text = textfile::DecodeSource(bytes);
  } catch (const TalvexError&) {
    return 0;  // the command line refuses such a source before any run
  }
  StringList written;
  tRunContext context;
  context.Warn = [](const String&) {};
  BeautifyText(EmptyRules(), text, [&](StringView line) { written.emplace_back(line); }, context);

  StringList source;
  textfile::ForEachLine(StringView(text), [&](StringView line) { source.emplace_back(line); });
  if (written.size() != source.size())
    Fail("another number of lines", std::min(written.size(), source.size()), IntToStr(int64_t(source.size())),
         IntToStr(int64_t(written.size())));
  const bool exactCase = !MayLoadAList(text);
  tExpected expected;
  for (size_t i = 0; i < source.size(); ++i) {
    const String line = expected.Line(source[i]);
    if (exactCase ? line != written[i] : Folded(line) != Folded(written[i]))
      Fail("a line changed", i, line, written[i]);
  }
  return 0;
}
