#include "app/IgnoreRules.h"

#include <cctype>
#include <optional>
#include <utility>

namespace {

// A failed match that also tells the caller whether trying further along the text can help:
// once the text runs out before the glob does, a star before this point cannot make it fit by
// taking more, which keeps globs with several stars from trying every split of a long name.
enum class tGlob { Match, NoMatch, NoMatchAtAll };

bool NamedClassHas(std::string_view name, unsigned char c) {
  if (name == "alnum") return std::isalnum(c);
  if (name == "alpha") return std::isalpha(c);
  if (name == "blank") return c == ' ' || c == '\t';
  if (name == "cntrl") return std::iscntrl(c);
  if (name == "digit") return std::isdigit(c);
  if (name == "graph") return std::isgraph(c);
  if (name == "lower") return std::islower(c);
  if (name == "print") return std::isprint(c);
  if (name == "punct") return std::ispunct(c);
  if (name == "space") return std::isspace(c);
  if (name == "upper") return std::isupper(c);
  return name == "xdigit" && std::isxdigit(c);
}

bool IsClassName(std::string_view name) {
  for (const char* known : {"alnum", "alpha", "blank", "cntrl", "digit", "graph", "lower", "print", "punct",
                            "space", "upper", "xdigit"})
    if (name == known) return true;
  return false;
}

// Reads the bracket expression that starts at glob[p] == '['. Answers whether c is in it and
// moves p past its "]"; nothing when the expression is not closed or names an unknown class,
// in which case the glob matches nothing, as in git.
std::optional<bool> MatchClass(std::string_view glob, std::size_t& p, unsigned char c) {
  std::size_t i = p + 1;
  const bool negated = i < glob.size() && (glob[i] == '!' || glob[i] == '^');
  if (negated) ++i;
  bool found = false;
  bool first = true;
  while (i < glob.size() && (glob[i] != ']' || first)) {
    first = false;
    if (glob.compare(i, 2, "[:") == 0) {
      const std::size_t end = glob.find(":]", i + 2);
      if (end == std::string_view::npos) return std::nullopt;
      const std::string_view name = glob.substr(i + 2, end - i - 2);
      if (!IsClassName(name)) return std::nullopt;
      found = found || NamedClassHas(name, c);
      i = end + 2;
      continue;
    }
    if (glob[i] == '\\' && ++i == glob.size()) return std::nullopt;
    unsigned char low = static_cast<unsigned char>(glob[i++]);
    unsigned char high = low;
    if (i + 1 < glob.size() && glob[i] == '-' && glob[i + 1] != ']') {
      i += 1;
      if (glob[i] == '\\' && ++i == glob.size()) return std::nullopt;
      high = static_cast<unsigned char>(glob[i++]);
    }
    found = found || (low <= c && c <= high);
  }
  if (i >= glob.size()) return std::nullopt;
  p = i + 1;
  return found != negated;
}

tGlob MatchFrom(std::string_view glob, std::size_t p, std::string_view text, std::size_t t);

// glob[p] is a star. A run of stars alone between slashes (or the ends) crosses folders; any
// other run is one star and stays within a name.
tGlob MatchStar(std::string_view glob, std::size_t p, std::string_view text, std::size_t t) {
  std::size_t q = p;
  while (q < glob.size() && glob[q] == '*') ++q;
  const bool acrossFolders =
      q - p >= 2 && (p == 0 || glob[p - 1] == '/') && (q == glob.size() || glob[q] == '/');
  if (acrossFolders) {
    if (q == glob.size()) return tGlob::Match;
    // "**/" stands for no folder at all or for any run of whole folders.
    for (std::size_t at = t;; ++at) {
      const tGlob rest = MatchFrom(glob, q + 1, text, at);
      if (rest != tGlob::NoMatch) return rest;
      at = text.find('/', at);
      if (at == std::string_view::npos) return tGlob::NoMatchAtAll;
    }
  }
  if (q == glob.size()) return text.find('/', t) == std::string_view::npos ? tGlob::Match : tGlob::NoMatch;
  for (std::size_t at = t;; ++at) {
    const tGlob rest = MatchFrom(glob, q, text, at);
    if (rest != tGlob::NoMatch) return rest;
    if (at == text.size()) return tGlob::NoMatchAtAll;
    if (text[at] == '/') return tGlob::NoMatch;
  }
}

tGlob MatchFrom(std::string_view glob, std::size_t p, std::string_view text, std::size_t t) {
  while (p < glob.size()) {
    if (glob[p] == '*') return MatchStar(glob, p, text, t);
    if (t == text.size()) return tGlob::NoMatchAtAll;
    const char c = text[t];
    if (glob[p] == '?') {
      if (c == '/') return tGlob::NoMatch;
      ++p;
    } else if (glob[p] == '[') {
      if (c == '/') return tGlob::NoMatch;
      const std::optional<bool> in = MatchClass(glob, p, static_cast<unsigned char>(c));
      if (!in) return tGlob::NoMatchAtAll;
      if (!*in) return tGlob::NoMatch;
    } else {
      if (glob[p] == '\\' && ++p == glob.size()) return tGlob::NoMatchAtAll;
      if (glob[p] != c) return tGlob::NoMatch;
      ++p;
    }
    ++t;
  }
  return t == text.size() ? tGlob::Match : tGlob::NoMatch;
}

// Trailing spaces go unless a backslash keeps them.
std::string_view TrimTrailingSpaces(std::string_view line) {
  std::size_t end = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\' && i + 1 < line.size()) {
      ++i;
      end = i + 1;
    } else if (line[i] != ' ') {
      end = i + 1;
    }
  }
  return line.substr(0, end);
}

// The path below `folder`; nothing when the path is not inside it. An empty folder holds every
// path, so that rules can be tried on relative paths.
std::optional<std::string_view> Below(std::string_view folder, std::string_view path) {
  if (folder.empty()) return path;
  if (folder == "/") {
    if (path.size() > 1 && path[0] == '/') return path.substr(1);
    return std::nullopt;
  }
  if (path.size() > folder.size() + 1 && path.starts_with(folder) && path[folder.size()] == '/')
    return path.substr(folder.size() + 1);
  return std::nullopt;
}

// The last pattern of the list that matches decides; nothing when none does.
std::optional<bool> Decide(const tIgnoreList& list, std::string_view path, bool isFolder) {
  const std::optional<std::string_view> relative = Below(list.Folder, path);
  if (!relative) return std::nullopt;
  const std::string_view name = relative->substr(relative->rfind('/') + 1);
  for (auto it = list.Patterns.rbegin(); it != list.Patterns.rend(); ++it) {
    if (it->FolderOnly && !isFolder) continue;
    if (GlobMatches(it->Glob, it->Anchored ? *relative : name)) return !it->Negated;
  }
  return std::nullopt;
}

tIgnoreList ReadList(std::string folder, std::string_view text) {
  tIgnoreList list{std::move(folder), {}};
  // Editors on Windows like to start a UTF-8 file with a byte order mark; git skips it too.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    tIgnorePattern pattern;
    if (ParseIgnoreLine(text.substr(0, end), pattern)) list.Patterns.push_back(std::move(pattern));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return list;
}

}  // namespace

bool GlobMatches(std::string_view glob, std::string_view text) {
  return MatchFrom(glob, 0, text, 0) == tGlob::Match;
}

bool ParseIgnoreLine(std::string_view line, tIgnorePattern& pattern) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  if (line.starts_with('#')) return false;
  line = TrimTrailingSpaces(line);
  pattern = tIgnorePattern{};
  if (line.starts_with('!')) {
    pattern.Negated = true;
    line.remove_prefix(1);
  }
  if (line.ends_with('/')) {
    pattern.FolderOnly = true;
    line.remove_suffix(1);
  }
  pattern.Anchored = line.find('/') != std::string_view::npos;
  if (line.starts_with('/')) line.remove_prefix(1);
  pattern.Glob = line;
  return !line.empty();
}

void tIgnoreRules::PushFile(std::string folder, std::string_view text) {
  files_.push_back(ReadList(std::move(folder), text));
}

void tIgnoreRules::PopFile() { files_.pop_back(); }

void tIgnoreRules::SetExcludes(std::string folder, const std::vector<std::string>& globs) {
  excludes_ = tIgnoreList{std::move(folder), {}};
  for (const std::string& glob : globs) {
    tIgnorePattern pattern;
    if (ParseIgnoreLine(glob, pattern)) excludes_.Patterns.push_back(std::move(pattern));
  }
}

bool tIgnoreRules::IsIgnoredEntry(std::string_view path, bool isFolder) const {
  if (const std::optional<bool> decided = Decide(excludes_, path, isFolder)) return *decided;
  for (auto it = files_.rbegin(); it != files_.rend(); ++it)
    if (const std::optional<bool> decided = Decide(*it, path, isFolder)) return *decided;
  return false;
}

bool tIgnoreRules::IsIgnored(std::string_view path, bool isFolder) const {
  for (std::size_t slash = path.find('/', 1); slash != std::string_view::npos;
       slash = path.find('/', slash + 1))
    if (IsIgnoredEntry(path.substr(0, slash), true)) return true;
  return IsIgnoredEntry(path, isFolder);
}
