/*
 * Builds the client's subnegotiation messages and reads the server's MSSP table.
 * subnegotiation_reply() picks a builder by option once the data proves to be a request, and each
 * builder fills a SubnegotiationWriter, which adds the framing and escapes the content. An empty
 * string means there is nothing to send. The functions keep no state between calls: all they need
 * comes from the arguments.
 */
#include "net/telnet_subnegotiation.h"

#include "net/telnet_codes.h"

namespace zelbar {

namespace {

using namespace telnet;

// Holds one message: construct it, add content, then call finish() once, which moves the text out.
// The framing is pushed raw, while content goes through byte() so that a 255 in it is doubled and
// cannot look like the closing IAC.
class SubnegotiationWriter {
 public:
  explicit SubnegotiationWriter(unsigned char option) {
    out_.push_back(static_cast<char>(kIac));
    out_.push_back(static_cast<char>(kSb));
    out_.push_back(static_cast<char>(option));
  }
  void byte(unsigned char b) {
    out_.push_back(static_cast<char>(b));
    if (b == kIac) out_.push_back(static_cast<char>(kIac));
  }
  void text(std::string_view s) {
    for (char c : s) byte(static_cast<unsigned char>(c));
  }
  std::string finish() {
    out_.push_back(static_cast<char>(kIac));
    out_.push_back(static_cast<char>(kSe));
    return std::move(out_);
  }

 private:
  std::string out_;
};

bool is_send_request(std::string_view data) {
  // Exactly one byte: SEND with anything after it gets no answer.
  return data.size() == 1 && static_cast<unsigned char>(data[0]) == kSend;
}

std::string terminal_type_reply(const SessionConfig& config) {
  SubnegotiationWriter out(kOptTtype);
  out.byte(kIs);
  // Only ASCII a to z are raised, whatever the locale: "xterm-256color" goes out as
  // "XTERM-256COLOR".
  for (char c : config.TerminalType) out.byte(static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
  return out.finish();
}

std::string terminal_speed_reply(const SessionConfig& config) {
  SubnegotiationWriter out(kOptTspeed);
  out.byte(kIs);
  out.text(config.TerminalSpeed);
  return out.finish();
}

struct EnvironmentCodes {
  unsigned char var;
  unsigned char value;
};

// The new option's codes are fixed. The old option's were used both ways
// round in the field, so start from the setting and then follow the codes
// the server itself used in its request (the last one wins).
EnvironmentCodes environment_codes(unsigned char option, std::string_view data,
                                   const SessionConfig& config) {
  if (option == kOptNewEnviron) return {0, 1};
  EnvironmentCodes codes = config.RFCEnviron ? EnvironmentCodes{0, 1} : EnvironmentCodes{1, 0};
  // Starts at 1 to skip the SEND byte, whose value 1 would otherwise be taken for a code. For
  // example SEND, 0 gives var 0 and value 1, whatever the setting says.
  for (std::size_t i = 1; i < data.size(); ++i) {
    if (data[i] == 0) codes = {0, 1};
    if (data[i] == 1) codes = {1, 0};
  }
  return codes;
}

std::string environment_reply(unsigned char option, std::string_view data,
                              const SessionConfig& config) {
  EnvironmentCodes codes = environment_codes(option, data, config);
  SubnegotiationWriter out(option);
  out.byte(kIs);
  // The whole list is sent, whichever variables the request names. An entry is name, tab, value;
  // without a tab the whole entry is the name and its value is empty.
  for (const std::string& entry : config.Environment) {
    std::string_view pair(entry);
    std::size_t tab = pair.find('\t');
    out.byte(codes.var);
    out.text(pair.substr(0, tab));
    out.byte(codes.value);
    if (tab != std::string_view::npos) out.text(pair.substr(tab + 1));
  }
  if (!config.UserName.empty()) {
    out.byte(codes.var);
    out.text("USER");
    out.byte(codes.value);
    out.text(config.UserName);
  }
  return out.finish();
}

}  // namespace

std::string subnegotiation_reply(unsigned char option, std::string_view data,
                                 const SessionConfig& config) {
  switch (option) {
    case kOptTtype:
      return is_send_request(data) ? terminal_type_reply(config) : std::string();
    case kOptTspeed:
      return is_send_request(data) ? terminal_speed_reply(config) : std::string();
    case kOptOldEnviron:
    case kOptNewEnviron:
      // Unlike the two above, this request may carry variable names after SEND, so only the first
      // byte is tested.
      if (data.empty() || static_cast<unsigned char>(data[0]) != kSend) return std::string();
      return environment_reply(option, data, config);
    default:
      return std::string();
  }
}

ConnectionSink::MsspTable read_mssp_table(std::string_view data) {
  constexpr char kVar = 1, kVal = 2;
  ConnectionSink::MsspTable table;
  std::string name;
  bool in_value = false;
  for (char c : data) {
    if (c == kVar) {
      name.clear();
      in_value = false;
    } else if (c == kVal) {
      in_value = true;
      // Each value opens a row of its own, so a variable with two values gives two rows with the
      // same name. A name with no value gives no row.
      if (!name.empty()) table.emplace_back(name, std::string());
    } else if (!in_value) {
      name.push_back(c);
    } else if (!name.empty()) {
      table.back().second.push_back(c);
    }
  }
  return table;
}

std::string window_size_message(int columns, int rows) {
  // Each size travels as two bytes, high byte first, so it must fit 0 to 65535. 80 by 24 gives 0,
  // 80, 0, 24; a width of 255 gives 0, 255, 255, as the writer doubles the 255.
  auto clamp = [](int v) { return v < 0 ? 0 : (v > 0xFFFF ? 0xFFFF : v); };
  columns = clamp(columns);
  rows = clamp(rows);
  SubnegotiationWriter out(kOptNaws);
  out.byte(static_cast<unsigned char>(columns >> 8));
  out.byte(static_cast<unsigned char>(columns & 0xFF));
  out.byte(static_cast<unsigned char>(rows >> 8));
  out.byte(static_cast<unsigned char>(rows & 0xFF));
  return out.finish();
}

}  // namespace zelbar
