#include "app/UnitMain.h"

#include "platform/TextFile.h"
#include "tokenizer/UnitSplitString.h"

void RunCommandLine(const String& path) {
  StringList lines = textfile::ReadLines(path);
  textfile::WriteLines(path + u".bak", lines);
  BeautifyFileLines(lines, path);
  textfile::WriteLines(path, lines);
}

void BeautifyFileLines(StringList& lines, const String& path) {
  static_cast<void>(path);
  // >>> The beautifier run goes here. Once the rule engine is in, this becomes: load the
  // >>> configuration and its rule file, set the rule set's SourceFolder and SourceFileName
  // >>> from `path` (paths::ExtractFilePath / ExtractFileName), then BeautifyLines(lines, lines).
  // Until then the lines only pass through the token list, so every line loses its leading
  // white space and nothing else changes.
  tSplitList tokens;
  tokens.LoadLines(lines);
  tokens.WriteLines(lines);
}
