// The Telnet protocol between the socket and the engine: it strips and
// answers negotiations, takes remote-editing messages out of the data, hands
// every data byte to the engine and escapes what the client sends. It knows
// nothing of sockets: what it sends goes to an output function.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "links/connection_sink.h"
#include "net/edit_header.h"
#include "net/telnet_options.h"
#include "settings/session_config.h"

namespace zelbar {

enum class TelnetReceiveState {
  Top,
  SeenIac,
  SeenWill,
  SeenWont,
  SeenDo,
  SeenDont,
  SeenSb,
  InSubneg,
  SubnegIac,
  AfterEdit,
  EditBody,
  EditHeader,  // holding bytes that may be a remote-editing header
};

// A subnegotiation longer than this is ignored whole (its excess is not
// kept): every one the client answers is a few bytes long.
inline constexpr std::size_t kMaxSubnegotiation = 16384;

class TelnetProtocol : private NegotiationActions {
 public:
  using Output = std::function<void(const char* bytes, std::size_t count)>;

  TelnetProtocol(const SessionConfig& config, ConnectionSink& sink, Output output);

  // The client's opening moves, once the connection is up.
  void open_negotiation();
  // One received chunk, then a forced flush of the engine.
  void receive(const char* bytes, std::size_t count);
  // The connection ended: bytes held as a possible header are text after all.
  void end_of_stream();

  // Typed data: every CR goes out as CR LF and every 255 as IAC IAC.
  void send(const char* bytes, std::size_t count);
  // Reports the window size when the server agreed to hear it.
  void send_window_size() override;
  void special(int code);

  TelnetReceiveState state() const { return state_; }
  // What the server has made the client hold: subnegotiation data and a
  // remote-editing message being collected.
  std::size_t buffered_bytes() const { return subneg_data_.size() + edit_message_.size(); }
  const TelnetNegotiation& negotiation() const { return negotiation_; }

 private:
  void send_option(unsigned char command, unsigned char option) override;
  void echo_changed(bool on) override;

  void step(unsigned char byte, bool first_of_chunk);
  void data_state_byte(unsigned char byte, bool first_of_chunk);
  void deliver(unsigned char byte);
  std::size_t deliver_plain_run(const char* bytes, std::size_t count);
  void command_byte(unsigned char byte);
  void subnegotiation_byte(unsigned char byte);
  void answer_charset();
  void finish_subnegotiation();
  void header_byte(unsigned char byte, bool first_of_chunk);
  void replay_held_bytes();
  std::size_t take_edit_body(const char* bytes, std::size_t count);
  void finish_edit_message();
  void output(const std::string& bytes) { output_(bytes.data(), bytes.size()); }

  const SessionConfig& config_;
  ConnectionSink& sink_;
  Output output_;
  TelnetNegotiation negotiation_;

  TelnetReceiveState state_ = TelnetReceiveState::Top;
  // The last data byte was a LF (or nothing has arrived yet).
  bool line_start_ = true;

  unsigned char subneg_option_ = 0;
  std::string subneg_data_;
  bool subneg_overflow_ = false;

  EditHeader header_;
  TelnetReceiveState before_header_ = TelnetReceiveState::Top;
  unsigned char edit_type_ = 0;
  std::size_t edit_remaining_ = 0;
  std::string edit_message_;
};

}  // namespace zelbar
