/*
 * Defines GMCP triggers, then splits the input at line feeds and runs each record against one
 * client, so state left by a record is there for the next.
 */
#include "gmcp_fuzz_driver.h"

#include <cctype>
#include <string>
#include <string_view>

#include "fuzz_client.h"

namespace zelbar {
namespace {

// A path goes inside a quoted text of an expression: only the characters
// of message names and keys, so no record can become a command.
std::string path_of(std::string_view text) {
  // Dropping quotes, brackets, spaces and "#" keeps the text from ending its own quotes: a.b") #x
  // becomes a.bx.
  std::string path;
  for (unsigned char c : text)
    if (std::isalnum(c) || c == '.' || c == '_') path.push_back(static_cast<char>(c));
  return path;
}

void run_record(FuzzClient& fuzz, std::string_view record) {
  if (record.empty()) return;
  switch (record.front()) {
    case '?':
      fuzz.client.type_line("#print (gmcp \"" + path_of(record.substr(1)) + "\")");
      return;
    case '!':
      fuzz.client.type_line("#gmcp");
      return;
    case '~':
      fuzz.finish_oldest_program();
      return;
    default:
      break;
  }
  // Only the first space splits, so the JSON keeps its own; without a space the whole record is
  // the name and the body is empty.
  const std::size_t space = record.find(' ');
  const std::string_view name = record.substr(0, space);
  const std::string_view body = space == std::string_view::npos ? std::string_view() : record.substr(space + 1);
  fuzz.client.gmcp().receive(name, body);
}

}  // namespace

std::string drive_gmcp(const std::uint8_t* data, std::size_t size) {
  FuzzClient fuzz;
  for (const char* line : {"#gmcpaction >v Char.Vitals=#showme {hp $1 $0}", "#gmcpaction >r Room=say $1",
                           "#gmcpaction >e event.moved=#var moved=$0"})
    fuzz.client.type_line(line);
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  int step = 0;
  // With <=, empty input still runs one empty record, and a final line feed adds one; run_record
  // ignores them, but the step is still settled and checked.
  for (std::size_t at = 0; at <= input.size();) {
    ++step;
    std::size_t end = input.find('\n', at);
    if (end == std::string_view::npos) end = input.size();
    run_record(fuzz, input.substr(at, end - at));
    fuzz.end_step();
    if (!fuzz.terminal().invariants_hold()) return "invariants broken at record " + std::to_string(step);
    at = end + 1;
  }
  fuzz.finish_everything();
  return {};
}

}  // namespace zelbar
