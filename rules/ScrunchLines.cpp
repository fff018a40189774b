#include "rules/ScrunchLines.h"

namespace {

// The comment state that carries from line to line. The depth counts openings minus closings,
// so a stray closing delimiter takes it below zero and every line after it counts as comment
// until an opening one brings it back.
struct tCommentScan {
  int Depth = 0;
  String Expected;  // the closing delimiter of the comment last opened; empty when none is open

  // Follows the delimiters of one line; answers whether the line opens a comment. Each search
  // looks at the whole rest of the line in a fixed order of priority (not for the nearest
  // delimiter) and the next one starts one character after the delimiter just found.
  bool Scan(const String& line) {
    bool opens = false;
    size_t from = 0;
    for (;;) {
      if (!Expected.empty()) {
        const size_t k = line.find(Expected, from);
        if (k == String::npos) return opens;
        Expected.clear();
        --Depth;
        from = k + 1;
      } else if (const size_t k = line.find(u'{', from); k != String::npos) {
        Open(u"}", opens);
        from = k + 1;
      } else if (const size_t k = line.find(u'}', from); k != String::npos) {
        --Depth;
        from = k + 1;
      } else if (const size_t k = line.find(u"(*", from); k != String::npos) {
        Open(u"*)", opens);
        from = k + 1;
      } else if (const size_t k = line.find(u"*)", from); k != String::npos) {
        --Depth;
        from = k + 1;
      } else {
        return opens;
      }
    }
  }

 private:
  void Open(const char16_t* closing, bool& opens) {
    ++Depth;
    Expected = closing;
    opens = true;
  }
};

// The joined line being built and the lines already finished.
struct tJoiner {
  StringList Output;
  String Joined;
  int Count = 0;

  void Flush() {
    if (!Joined.empty()) Output.push_back(Joined);
    Joined.clear();
    Count = 0;
  }
  void Add(const String& line) {
    Joined += Trim(line);
    Joined += u' ';
    if (++Count > 4) Flush();
    // Whatever follows a line comment would become part of it.
    if (Joined.find(u"//") != String::npos) Flush();
  }
  void KeepAlone(const String& line) {
    Flush();
    Output.push_back(line);
  }
};

}  // namespace

void ScrunchLines(StringList& lines) {
  tCommentScan comments;
  tJoiner joiner;
  for (const String& line : lines) {
    if (line.starts_with(u"//")) {
      joiner.KeepAlone(line);
      continue;
    }
    const bool wasInComment = comments.Depth != 0;
    const bool opensComment = comments.Scan(line);
    if (wasInComment || opensComment)
      joiner.KeepAlone(line);
    else
      joiner.Add(line);
  }
  joiner.Flush();
  lines = std::move(joiner.Output);
}
