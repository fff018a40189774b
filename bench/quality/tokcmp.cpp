// tokcmp: tells whether a formatted Pascal file holds the same tokens as its source.
//
//   tokcmp SOURCE FORMATTED     exit 0: same tokens; 1: they differ (the first difference is
//                               printed); 2: a file cannot be read
//
// White space and line ends between tokens are ignored (inside comments, CR LF and CR count as
// LF), and names (identifiers, reserved words)
// compare without regard to ASCII letter case; everything else must be identical: comments and
// strings character for character, numbers (1e-5, $FF, %101, &17, 1.5) and the symbols :=, <>,
// <=, >=, .., **, (. and .) as whole tokens. So a formatter that splits "1e-5" or "..", joins two
// names or changes a comment is caught. This tokenizer is written apart from talvex's on purpose.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Token {
  std::string text;
  bool name = false;  // compared ignoring ASCII case
  int line = 0;
};

bool IsNameChar(unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0x80; }

class Scanner {
 public:
  explicit Scanner(const std::string& s) : s_(s) {}

  std::vector<Token> All() {
    std::vector<Token> tokens;
    if (s_.compare(0, 3, "\xEF\xBB\xBF") == 0) tokens.push_back({"<BOM>", false, 1}), p_ = 3;
    for (;;) {
      SkipBlanks();
      if (p_ >= s_.size()) break;
      tokens.push_back(Next());
    }
    return tokens;
  }

 private:
  char At(size_t i) const { return i < s_.size() ? s_[i] : '\0'; }

  void SkipBlanks() {
    while (p_ < s_.size() && static_cast<unsigned char>(s_[p_]) <= 32) {
      if (s_[p_] == '\n') ++line_;
      ++p_;
    }
  }

  // Takes from p_ up to and including the closer (or to the end of the text).
  Token Until(const std::string& closer) {
    size_t end = s_.find(closer, p_);
    end = end == std::string::npos ? s_.size() : end + closer.size();
    return Take(end - p_);
  }

  Token Take(size_t n, bool name = false) {
    Token t{s_.substr(p_, n), name, line_};
    for (size_t i = p_; i < p_ + n; ++i)
      if (s_[i] == '\n') ++line_;
    p_ += n;
    return t;
  }

  size_t Digits(size_t i, bool hex = false) const {
    while (i < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[i])) ||
                             (hex && std::isxdigit(static_cast<unsigned char>(s_[i])))))
      ++i;
    return i;
  }

  Token Number() {
    size_t i = Digits(p_);
    if (At(i) == '.' && std::isdigit(static_cast<unsigned char>(At(i + 1)))) i = Digits(i + 1);
    if ((At(i) == 'e' || At(i) == 'E')) {
      size_t j = i + 1;
      if (At(j) == '+' || At(j) == '-') ++j;
      if (std::isdigit(static_cast<unsigned char>(At(j)))) i = Digits(j);
    }
    // a digit run glued to letters (a label such as 10abc is not Pascal): keep it one token
    while (i < s_.size() && IsNameChar(static_cast<unsigned char>(s_[i]))) ++i;
    return Take(i - p_, true);
  }

  Token Next() {
    const char c = s_[p_];
    const char d = At(p_ + 1);
    if (c == '{') return Until("}");
    if (c == '(' && d == '*') return Until("*)");
    if (c == '/' && d == '/') {
      size_t end = s_.find_first_of("\r\n", p_);
      return Take((end == std::string::npos ? s_.size() : end) - p_);
    }
    if (c == '\'') {
      size_t i = p_ + 1;
      for (;;) {
        if (i >= s_.size() || s_[i] == '\n' || s_[i] == '\r') break;
        if (s_[i] == '\'') {
          if (At(i + 1) == '\'') {
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        ++i;
      }
      return Take(i - p_);
    }
    if (std::isdigit(static_cast<unsigned char>(c))) return Number();
    if (c == '$' && std::isxdigit(static_cast<unsigned char>(d))) return Take(Digits(p_ + 1, true) - p_, true);
    if (c == '%' && (d == '0' || d == '1')) return Take(Digits(p_ + 1) - p_);
    if (c == '&' && std::isdigit(static_cast<unsigned char>(d))) return Take(Digits(p_ + 1) - p_);
    if (IsNameChar(static_cast<unsigned char>(c))) {
      size_t i = p_;
      while (i < s_.size() && IsNameChar(static_cast<unsigned char>(s_[i]))) ++i;
      return Take(i - p_, true);
    }
    static const char* const kPairs[] = {":=", "<>", "<=", ">=", "..", "**", "(.", ".)", "><", "+=", "-=", "*=", "/="};
    for (const char* pair : kPairs)
      if (c == pair[0] && d == pair[1]) return Take(2);
    return Take(1);
  }

  const std::string& s_;
  size_t p_ = 0;
  int line_ = 1;
};

bool SameToken(const Token& a, const Token& b) {
  if (a.name != b.name || a.text.size() != b.text.size()) return false;
  for (size_t i = 0; i < a.text.size(); ++i) {
    const unsigned char x = a.text[i], y = b.text[i];
    if (a.name ? std::tolower(x) != std::tolower(y) : x != y) return false;
  }
  return true;
}

bool Read(const char* path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string raw(std::istreambuf_iterator<char>(in), (std::istreambuf_iterator<char>()));
  // Line ends are layout, also inside comments: CR LF and a lone CR count as LF.
  text.clear();
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '\r') text += raw[i];
    else if (i + 1 >= raw.size() || raw[i + 1] != '\n') text += '\n';
  }
  return true;
}

std::string Shown(const std::string& s) { return s.size() > 60 ? s.substr(0, 60) + "..." : s; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: tokcmp SOURCE FORMATTED\n", stderr);
    return 2;
  }
  std::string a, b;
  if (!Read(argv[1], a) || !Read(argv[2], b)) {
    std::fprintf(stderr, "tokcmp: cannot read %s\n", Read(argv[1], a) ? argv[2] : argv[1]);
    return 2;
  }
  const std::vector<Token> ta = Scanner(a).All(), tb = Scanner(b).All();
  for (size_t i = 0; i < ta.size() || i < tb.size(); ++i) {
    if (i < ta.size() && i < tb.size() && SameToken(ta[i], tb[i])) continue;
    std::printf("%s:%d: token %zu: '%s' became '%s' (line %d)\n", argv[1], i < ta.size() ? ta[i].line : 0, i,
                i < ta.size() ? Shown(ta[i].text).c_str() : "<end>",
                i < tb.size() ? Shown(tb[i].text).c_str() : "<end>", i < tb.size() ? tb[i].line : 0);
    return 1;
  }
  return 0;
}
