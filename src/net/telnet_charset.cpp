/*
 * Answers a server's Telnet CHARSET subnegotiation. A request is split into the offered names,
 * which are compared in folded form, and the reply accepts one of them or rejects them all. The
 * answer pairs the bytes to send with the name of the chosen set, which is empty when none was
 * chosen.
 */
#include "net/telnet_charset.h"

#include <cctype>
#include <vector>

#include "net/telnet_codes.h"

namespace zelbar {

namespace {

using namespace telnet;

constexpr unsigned char kRequest = 1, kAccepted = 2, kRejected = 3, kTtableIs = 4, kTtableRejected = 5;
constexpr std::string_view kTtableVersion = "[TTABLE]";

// Upper case without '-' and '_', so "utf8", "UTF-8" and "iso_8859-1" compare.
std::string folded(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (c != '-' && c != '_') out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  }
  return out;
}

// The list's first byte is its separator, so the server can choose any character: ";UTF-8;;LATIN1"
// gives "UTF-8" and "LATIN1", with the empty entry skipped. The results are views into the list
// and are valid only as long as its bytes are.
std::vector<std::string_view> offered_sets(std::string_view list) {
  std::vector<std::string_view> sets;
  if (list.empty()) return sets;
  const char separator = list[0];
  list.remove_prefix(1);
  while (!list.empty()) {
    const std::size_t end = list.find(separator);
    if (end != 0) sets.push_back(list.substr(0, end));
    if (end == std::string_view::npos) break;
    list.remove_prefix(end + 1);
  }
  return sets;
}

std::string message(unsigned char command, std::string_view text) {
  std::string out = {static_cast<char>(kIac), static_cast<char>(kSb), static_cast<char>(kOptCharset),
                     static_cast<char>(command)};
  for (char c : text) {
    out.push_back(c);
    // An IAC byte within the text is doubled, or the peer would take it for the start of a
    // command.
    if (static_cast<unsigned char>(c) == kIac) out.push_back(c);
  }
  return out + std::string{static_cast<char>(kIac), static_cast<char>(kSe)};
}

// The offered name of the wanted set, as the server spelled it; empty when absent.
std::string_view find_set(const std::vector<std::string_view>& sets, std::initializer_list<std::string_view> names) {
  for (std::string_view set : sets) {
    for (std::string_view name : names) {
      // Only the offered name is folded, so the wanted names must be given in folded form: "UTF8",
      // not "UTF-8".
      if (folded(set) == name) return set;
    }
  }
  return {};
}

}  // namespace

CharsetAnswer charset_answer(std::string_view data, const SessionConfig& config) {
  if (data.empty()) return {};
  const auto command = static_cast<unsigned char>(data[0]);
  if (command == kTtableIs) return {message(kTtableRejected, {}), {}};
  // Other commands get an empty answer, with nothing to send.
  if (command != kRequest) return {};
  data.remove_prefix(1);
  // A translation-table version may come first; Zelbar takes no tables.
  if (data.substr(0, kTtableVersion.size()) == kTtableVersion) data.remove_prefix(std::min(data.size(), kTtableVersion.size() + 1));
  const std::vector<std::string_view> sets = offered_sets(data);
  // UTF-8 is considered only when the session prefers it; otherwise a server that offers nothing
  // else is rejected.
  if (config.PreferUTF8 != 0) {
    if (std::string_view utf8 = find_set(sets, {"UTF8"}); !utf8.empty()) return {message(kAccepted, utf8), "UTF-8"};
  }
  std::string_view latin1 = find_set(sets, {"ISO88591", "LATIN1", "ISOLATIN1", "ISO885911987"});
  // The reply repeats the server's own spelling, such as "iso_8859-1", while the session gets the
  // fixed name.
  if (!latin1.empty()) return {message(kAccepted, latin1), "Latin-1"};
  return {message(kRejected, {}), {}};
}

}  // namespace zelbar
