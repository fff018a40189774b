// ProgramCheck: whether a formatted text still holds the program of its source. Both texts are
// read as a compiler reads them, token by token: white space and line ends between tokens do not
// count, names and numbers are compared ignoring the case of A to Z, strings (with their "#13"
// parts) and comments must be equal but for the line ends inside a comment. A token that a
// compiler reads as one ("1.5", ":=", "'a'#13'b'", "<>") must stay one, and tokens must not
// join. This check is independent of the splitter on purpose: it guards the result of the whole
// run before it is written.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Strings.h"

/// The first place where a result's program differs from its source's.
struct tProgramChange {
  int Line = 0;        ///< in the source, from 1
  int Column = 0;      ///< in the source, from 1, counted in characters
  std::string Before;  ///< the source's token there (UTF-8, shortened when long); empty at the end
  std::string After;   ///< the result's token there
};

/// A text in pieces, read as one: the bytes of an encoded result, or one whole view.
template <typename Char>
using tTextPieces = std::vector<std::basic_string_view<Char>>;

/// Compares a source with a result, both Windows-1252 or both UTF-8 bytes (with or without a
/// byte-order mark in front, which counts for nothing).
std::optional<tProgramChange> FindProgramChange(const tTextPieces<char>& source, const tTextPieces<char>& result,
                                                bool utf8);
/// The same for texts as characters.
std::optional<tProgramChange> FindProgramChange(const tTextPieces<char16_t>& source,
                                                const tTextPieces<char16_t>& result);
