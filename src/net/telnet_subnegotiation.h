// The client's subnegotiation messages: answers to the server's requests for
// terminal type, terminal speed and environment, and the window size.
// Each result is the complete message, IAC SB ... IAC SE, with every 255 in
// the data doubled.
#pragma once

#include <string>
#include <string_view>

#include "links/connection_sink.h"
#include "settings/session_config.h"

namespace zelbar {

// The answer to the server's subnegotiation for option with the data between
// IAC SB option and IAC SE; empty when it needs no answer.
std::string subnegotiation_reply(unsigned char option, std::string_view data,
                                 const SessionConfig& config);

// The variables of an MSSP subnegotiation (MSSP_VAR name MSSP_VAL value ...);
// a value before any name is dropped.
ConnectionSink::MsspTable read_mssp_table(std::string_view data);

// The window-size report: columns and rows, two bytes each, high byte first.
std::string window_size_message(int columns, int rows);

}  // namespace zelbar
