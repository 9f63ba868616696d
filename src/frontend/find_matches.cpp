/*
 * Lists the matches in the scrollback and live screen, then moves through that list. find_matches
 * scans the rows from oldest to last, with either a substring search or a compiled POSIX
 * expression, so the list comes out sorted by row and column. step_match relies on that order for
 * its binary searches.
 */
#include "frontend/find_matches.h"

#include <algorithm>
#include <cctype>
#include <regex.h>

#include "frontend/terminal_text.h"

namespace zelbar {

namespace {

bool before(const TextMatch& a, const TextMatch& b) {
  return a.row != b.row ? a.row < b.row : a.column < b.column;
}

std::string folded(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

void plain_matches(const std::string& line, const std::string& needle, int row, std::vector<TextMatch>& out) {
  // Resuming after the whole needle keeps matches from overlapping: "aa" in "aaaa" gives columns 0
  // and 2. The needle must not be empty, or the search would stay in place.
  for (std::size_t at = line.find(needle); at != std::string::npos; at = line.find(needle, at + needle.size())) {
    out.push_back({row, static_cast<int>(at), static_cast<int>(needle.size())});
  }
}

void regex_matches(const regex_t& pattern, const std::string& line, int row, std::vector<TextMatch>& out) {
  std::size_t offset = 0;
  regmatch_t match;
  while (offset < line.size()) {
    // After the first pass the rest no longer begins at the line's start, so "^" must not match
    // there.
    int flags = offset > 0 ? REG_NOTBOL : 0;
    if (regexec(&pattern, line.c_str() + offset, 1, &match, flags) != 0) return;
    std::size_t start = offset + static_cast<std::size_t>(match.rm_so);
    std::size_t length = static_cast<std::size_t>(match.rm_eo - match.rm_so);
    if (length > 0) out.push_back({row, static_cast<int>(start), static_cast<int>(length)});
    // An empty match still moves one byte on, or the loop would not end: "a*" on "baa" steps over
    // "b", then finds two characters at column 1.
    offset = start + std::max<std::size_t>(length, 1);
  }
}

}  // namespace

FindResult find_matches(const Terminal& terminal, const FindQuery& query) {
  FindResult result;
  if (query.text.empty() || terminal.rows() <= 0) return result;
  const int last = terminal.screen_top() + terminal.rows() - 1;
  if (query.regular_expression) {
    regex_t pattern;
    int flags = REG_EXTENDED | (query.match_case ? 0 : REG_ICASE);
    if (int code = regcomp(&pattern, query.text.c_str(), flags); code != 0) {
      char message[256];
      regerror(code, &pattern, message, sizeof message);
      result.error = message;
      return result;
    }
    for (int row = terminal.oldest_line(); row <= last; ++row) {
      regex_matches(pattern, row_text(terminal, row), row, result.matches);
    }
    regfree(&pattern);
    return result;
  }
  // Folding goes byte by byte, so columns in the folded line hold for the original.
  const std::string needle = query.match_case ? query.text : folded(query.text);
  for (int row = terminal.oldest_line(); row <= last; ++row) {
    std::string line = row_text(terminal, row);
    plain_matches(query.match_case ? line : folded(line), needle, row, result.matches);
  }
  return result;
}

std::optional<TextMatch> step_match(const std::vector<TextMatch>& matches,
                                    const std::optional<TextMatch>& from, bool older) {
  if (matches.empty()) return std::nullopt;
  if (!from) return older ? matches.back() : matches.front();
  if (older) {
    // This finds the first match not before `from`, so the one preceding it in the list is older;
    // `from` itself need not be in the list.
    auto it = std::lower_bound(matches.begin(), matches.end(), *from, before);
    return it == matches.begin() ? matches.back() : *std::prev(it);
  }
  auto it = std::upper_bound(matches.begin(), matches.end(), *from, before);
  return it == matches.end() ? matches.front() : *it;
}

}  // namespace zelbar
