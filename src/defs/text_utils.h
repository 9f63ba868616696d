// Text utilities shared by the parser, the commands and the definitions file:
// searches, escaping and unescaping, word splitting, visible width.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "defs/dyn_string.h"

namespace zelbar {

// First occurrence of the needle; the haystack itself for an empty needle;
// nullptr for a missing or empty haystack or a negative needle length.
const char* bytes_find(const char* haystack, std::int32_t length, const char* needle,
                       std::int32_t needle_length);
// First byte in the set; the range start for an empty set.
const char* bytes_find_any(const char* bytes, std::int32_t length, const char* set,
                           std::int32_t set_length);
// Last byte in the set; the range end for an empty set.
const char* bytes_find_any_last(const char* bytes, std::int32_t length, const char* set,
                                std::int32_t set_length);

// Copies at most n bytes of the text and always terminates (dest holds n + 1).
void copy_truncated(char* destination, const char* source, std::size_t n);

// First position that is not a space (tabs are not skipped).
const char* skip_space_chars(const char* text);
std::string_view skip_space_chars(std::string_view text);

// The first unescaped ch, or the terminator.
const char* find_unescaped(const char* text, char ch);

// The first ch outside double quotes, parentheses and braces that no
// backslash escapes, or the terminator.
const char* find_unquoted_separator(const char* text, char ch);
// The same as an offset into the view; text.size() when there is none.
std::size_t find_unquoted_separator(std::string_view text, char ch);

// Unescapes in place, writes a terminator and returns the new length.
std::int32_t unescape_bytes(char* bytes, std::int32_t n);
std::int32_t unescape_text(char* text);
void unescape_dyn(DynString& string);

// The escaped form of a text: unescaping it gives the text back.
bool escape_into_dyn(DynString& string, const char* bytes, std::int32_t n, bool append);
bool escape_dyn_into_dyn(DynString& string, const DynString& source, bool append);
// Destination room: 4 bytes per source byte plus 1.
void escape_into_buffer(char* destination, const char* text);
std::string escape_text(std::string_view text);

// Copies the next word (spaces skipped first; it ends at the first byte of
// `delimiters`) into destination, at most size - 1 bytes. Returns the position
// after the delimiter, except that a delimiter equal to `separator` stays.
const char* next_word(char* destination, std::size_t size, const char* text,
                      std::string_view delimiters, char separator);
// The same without a copy: the word and the text after it, both views of text.
struct WordSplit {
  std::string_view word;
  std::string_view rest;
};
WordSplit split_word(std::string_view text, std::string_view delimiters, char separator);

// Screen columns the text takes on a terminal `columns` wide: escape
// sequences count nothing, a carriage return goes back to the row's start.
int visible_width(const char* text, int columns);

}  // namespace zelbar
