// FormatOff: regions that a user fences off from formatting. The text between a comment
// "{ talvex: off }" and the next "{ talvex: on }" (any comment form: { }, (* *) or //; any case;
// spaces optional) is written exactly as it was read; an "off" without an "on" runs to the end of
// the text. The rules still see the region's tokens, so sections and indents go on correctly
// after it: the region is put back into the formatted text afterwards, between the same two
// comments there.
#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The result with every fenced-off region of the source put back; none when the source has no
/// region. Also none when the result does not hold the same marker comments (its program then
/// differs, which the result check reports). Works on bytes of an 8-bit or UTF-8 text and on
/// UTF-16 characters alike: the markers are ASCII.
template <typename Char>
std::optional<std::basic_string<Char>> KeepFormatOffRegions(std::basic_string_view<Char> source,
                                                            std::basic_string_view<Char> result);

extern template std::optional<std::string> KeepFormatOffRegions(std::string_view, std::string_view);
extern template std::optional<std::u16string> KeepFormatOffRegions(std::u16string_view, std::u16string_view);
