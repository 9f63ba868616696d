// The Telnet protocol between the socket and the engine: it strips and
// answers negotiations, takes remote-editing messages out of the data, hands
// every data byte to the engine and escapes what the client sends. It knows
// nothing of sockets: what it sends goes to an output function.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "links/connection_sink.h"
#include "net/edit_header.h"
#include "net/inflate_stream.h"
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
// kept): every one the client answers is a few bytes long. GMCP has a bound
// of its own (gmcp_message.h).
inline constexpr std::size_t kMaxSubnegotiation = 16384;

class TelnetProtocol : private NegotiationActions {
 public:
  using Output = std::function<void(const char* bytes, std::size_t count)>;

  TelnetProtocol(const SessionConfig& config, ConnectionSink& sink, Output output);

  // The client's opening moves, once the connection is up.
  void open_negotiation();
  // One received chunk, then a forced flush of the engine. Once the server
  // has started compression the bytes are inflated first, one bounded step
  // per call; when more remains the continuation is called, and the owner
  // calls resume() from a later pass of the loop.
  void receive(const char* bytes, std::size_t count);
  void set_continuation(std::function<void()> continuation) { continuation_ = std::move(continuation); }
  void resume();
  // Inflation has work left for resume().
  bool backlogged() const { return inflating_ && inflater_->has_work(); }
  // The compressed stream was corrupt: nothing more is read; the text names
  // the error. The owner closes the connection.
  const std::string& stream_error() const { return stream_error_; }

  // Compression figures: whether the stream is compressed now, and the
  // compressed bytes received and what they inflated to, over the session.
  bool compressing() const { return inflating_; }
  std::uint64_t compressed_bytes() const;
  std::uint64_t inflated_bytes() const;
  // The connection ended: bytes held as a possible header are text after all.
  void end_of_stream();

  // Typed data: every CR goes out as CR LF and every 255 as IAC IAC.
  void send(const char* bytes, std::size_t count);
  // Reports the window size when the server agreed to hear it.
  void send_window_size() override;
  void special(int code);
  // A GMCP message to the server; false (nothing sent) unless GMCP is agreed.
  bool send_gmcp(std::string_view name, std::string_view body);

  TelnetReceiveState state() const { return state_; }
  // What the server has made the client hold: subnegotiation data and a
  // remote-editing message being collected.
  std::size_t buffered_bytes() const { return subneg_data_.size() + edit_message_.size(); }
  const TelnetNegotiation& negotiation() const { return negotiation_; }

 private:
  void send_option(unsigned char command, unsigned char option) override;
  void echo_changed(bool on) override;
  void gmcp_started() override;
  void gmcp_subnegotiation_received();
  std::size_t subnegotiation_bound() const;

  // Plain Telnet bytes; when compression starts among them, the rest is
  // queued for inflation.
  void take_plain(const char* bytes, std::size_t count);
  // Returns the bytes used: all, or those up to the end of the subnegotiation
  // that started compression.
  std::size_t parse(const char* bytes, std::size_t count);
  void inflate_step();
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

  bool compression_starting_ = false;
  bool inflating_ = false;
  std::unique_ptr<InflateStream> inflater_;
  std::uint64_t compressed_before_ = 0;  // by streams that have ended
  std::uint64_t inflated_before_ = 0;
  std::string stream_error_;
  std::function<void()> continuation_;
};

}  // namespace zelbar
