// A whole run with the shipped style on any source, mutated from real units: no crash, and the
// result must hold the program of the source, as the command line's result check reads both. A
// run may still refuse a source with an error (as the command line then writes nothing).
//
// Sources holding white space above U+007F (U+00A0, U+2003, U+3000, ...) are left out: the
// splitter takes it for white space, so the writer drops it at a line start and the space
// actions replace it, while a compiler, and so the result check, reads it as a character of a
// word. The command line then refuses the file with the place named and writes nothing.
//
// So are sources with a comment opener after "|||" on its line: the splitter reads "|||" as a
// line comment, so the opener opens nothing and the lines after it are code to lay out, while a
// compiler reads "|" as a character of its own and opens the comment there. No compiler accepts
// such a text; the command line refuses it the same way.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/Error.h"
#include "platform/Strings.h"
#include "platform/TextFile.h"
#include "platform/Unicode.h"
#include "rules/RuleFileCheck.h"
#include "rules/RuleTable.h"
#include "rules/UnitApplyRules.h"
#include "rules/UnitFile.h"
#include "tokenizer/ProgramCheck.h"

namespace {

const tRuleTable& DefaultStyle() {
  static const tRuleFileLoad load = [] {
    tRuleFileLoad l = LoadRuleFile(FromUtf8(TALVEX_SOURCE_DIR "/rules/default/TalvexBeautifier.tvx"));
    if (!l.Loaded()) {
      std::fprintf(stderr, "default_style: the shipped style does not load\n");
      std::abort();
    }
    return l;
  }();
  static const tRuleTable table(*load.RuleSet);
  return table;
}

// Whether a line holds "|||" and after it "{" or "(*".
bool BarsBeforeACommentOpener(StringView text) {
  for (size_t bars = text.find(u"|||"); bars != StringView::npos; bars = text.find(u"|||", bars + 3)) {
    size_t end = text.find_first_of(u"\r\n", bars);
    if (end == StringView::npos) end = text.size();
    const StringView rest = text.substr(bars + 3, end - bars - 3);
    if (rest.find(u'{') != StringView::npos || rest.find(u"(*") != StringView::npos) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const tRuleTable& rules = DefaultStyle();
  String text;
  try {
    text = textfile::DecodeSource(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const TalvexError&) {
    return 0;
  }
  for (const char16_t c : text)
    if (c > 0x7F && unicode::IsWhiteSpaceChar(c)) return 0;
  if (BarsBeforeACommentOpener(text)) return 0;
  String result;
  tRunContext context;
  context.Warn = [](const String&) {};
  try {
    BeautifyText(rules, text, [&](StringView line) {
      result += line;
      result += u'\n';
    }, context);
  } catch (const TalvexError&) {
    return 0;
  }
  if (const std::optional<tProgramChange> change = FindProgramChange({StringView(text)}, {StringView(result)})) {
    std::fprintf(stderr, "default_style: the result changes the program at %d:%d (\"%s\" became \"%s\")\n",
                 change->Line, change->Column, change->Before.c_str(), change->After.c_str());
    std::abort();
  }
  return 0;
}
