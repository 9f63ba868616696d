/*
 * Splits received GMCP data into a name and a body, and builds outgoing subnegotiations and the
 * bodies of the introduction. Reading checks the body but keeps it as text, so whoever uses it
 * parses it again. The body builders return bare JSON, which gmcp_subnegotiation() can then frame
 * and escape.
 */
#include "net/gmcp_message.h"

#include <nlohmann/json.hpp>

#include "net/telnet_codes.h"

namespace zelbar {

namespace {

std::string_view trimmed(std::string_view text) {
  std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  std::size_t end = text.find_last_not_of(" \t");
  return text.substr(start, end - start + 1);
}

}  // namespace

bool read_gmcp_message(std::string_view data, GmcpMessage& message, std::string& error) {
  std::size_t space = data.find_first_of(" \t\r\n");
  // Without a separator, space is npos and substr takes all of data as the name.
  message.name.assign(data.substr(0, space));
  message.body.clear();
  if (message.name.empty()) {
    error = "GMCP message without a name ignored";
    return false;
  }
  if (space == std::string_view::npos) return true;
  std::string_view body = data.substr(space + 1);
  // Blanks after the name count as no body; the JSON check would reject them.
  if (body.find_first_not_of(" \t\r\n") == std::string_view::npos) return true;
  if (!nlohmann::json::accept(body)) {
    error = "GMCP " + message.name + ": the body is not valid JSON, ignored";
    return false;
  }
  message.body.assign(body);
  return true;
}

std::string gmcp_subnegotiation(std::string_view name, std::string_view body) {
  std::string out{static_cast<char>(telnet::kIac), static_cast<char>(telnet::kSb),
                  static_cast<char>(telnet::kOptGmcp)};
  auto add = [&out](std::string_view text) {
    for (char c : text) {
      out.push_back(c);
      // Where char is signed, byte 255 reads as -1, so without the cast it would not match and
      // would go out undoubled.
      if (static_cast<unsigned char>(c) == telnet::kIac) out.push_back(c);
    }
  };
  add(name);
  if (!body.empty()) {
    out.push_back(' ');
    add(body);
  }
  out.push_back(static_cast<char>(telnet::kIac));
  out.push_back(static_cast<char>(telnet::kSe));
  return out;
}

std::string gmcp_hello_body(std::string_view version) {
  nlohmann::ordered_json hello = {{"client", "Zelbar"}, {"version", std::string(version)}};
  return hello.dump();
}

std::string gmcp_supports_body(std::string_view modules) {
  nlohmann::json list = nlohmann::json::array();
  while (!modules.empty()) {
    std::size_t comma = modules.find(',');
    std::string_view entry = trimmed(modules.substr(0, comma));
    if (!entry.empty()) list.push_back(std::string(entry));
    // Each round drops one entry and its comma: "Char 1, ,Room 1" gives ["Char 1","Room 1"], the
    // blank middle entry being skipped.
    modules = comma == std::string_view::npos ? std::string_view() : modules.substr(comma + 1);
  }
  // The setting is the player's: bytes that are not UTF-8 become U+FFFD
  // rather than stopping the introduction.
  return list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace zelbar
