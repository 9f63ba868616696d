// The options the client negotiates and the state machine that answers the
// server's WILL, WONT, DO and DONT (the classic Q-less scheme: each record
// remembers whether the client asked, agreed, or refuses).
#pragma once

#include <array>

#include "net/telnet_codes.h"

namespace zelbar {

enum class OptionState {
  Requested = 0,       // this client has asked and waits
  Active = 1,
  Inactive = 2,        // off, but may be agreed to
  ReallyInactive = 3,  // off, and refused when asked
};

struct TelnetOption {
  unsigned char offer;         // sent to ask for the option
  unsigned char retract;       // sent to refuse or switch it off
  unsigned char accept_reply;  // the server's agreement
  unsigned char refuse_reply;  // the server's refusal
  unsigned char option;
  OptionState initial_state;
};

// Record numbers (0-based) the negotiation refers to by position.
inline constexpr int kNawsRecord = 0;
inline constexpr int kOldEnvironRecord = 3;
inline constexpr int kNewEnvironRecord = 4;
inline constexpr int kEchoRecord = 5;
inline constexpr int kServerSgaRecord = 7;
inline constexpr int kCompress2Record = 8;
inline constexpr int kGmcpRecord = 11;
inline constexpr int kMsspRecord = 12;

// The order matters: replies scan it from the top (so SGA finds the
// client-side record for DO/DONT and the server-side one for WILL/WONT),
// and the opening offers go out in this order.
inline constexpr std::array<TelnetOption, 14> kTelnetOptions{{
    {telnet::kWill, telnet::kWont, telnet::kDo, telnet::kDont, telnet::kOptNaws, OptionState::Requested},
    {telnet::kWill, telnet::kWont, telnet::kDo, telnet::kDont, telnet::kOptTspeed, OptionState::Requested},
    {telnet::kWill, telnet::kWont, telnet::kDo, telnet::kDont, telnet::kOptTtype, OptionState::Requested},
    {telnet::kWill, telnet::kWont, telnet::kDo, telnet::kDont, telnet::kOptOldEnviron, OptionState::Inactive},
    {telnet::kWill, telnet::kWont, telnet::kDo, telnet::kDont, telnet::kOptNewEnviron, OptionState::Requested},
    {telnet::kDo, telnet::kDont, telnet::kWill, telnet::kWont, telnet::kOptEcho, OptionState::Requested},
    {telnet::kWill, telnet::kWont, telnet::kDo, telnet::kDont, telnet::kOptSga, OptionState::Requested},
    {telnet::kDo, telnet::kDont, telnet::kWill, telnet::kWont, telnet::kOptSga, OptionState::Requested},
    // Compression is never asked for, only agreed to (see TelnetNegotiation::refuse).
    {telnet::kDo, telnet::kDont, telnet::kWill, telnet::kWont, telnet::kOptCompress2, OptionState::Inactive},
    // CHARSET is agreed to either way round, never offered first.
    {telnet::kWill, telnet::kWont, telnet::kDo, telnet::kDont, telnet::kOptCharset, OptionState::Inactive},
    {telnet::kDo, telnet::kDont, telnet::kWill, telnet::kWont, telnet::kOptCharset, OptionState::Inactive},
    // GMCP and MSSP are the server's to offer; the client agrees.
    {telnet::kDo, telnet::kDont, telnet::kWill, telnet::kWont, telnet::kOptGmcp, OptionState::Inactive},
    {telnet::kDo, telnet::kDont, telnet::kWill, telnet::kWont, telnet::kOptMssp, OptionState::Inactive},
    // Never offered: agreed to when the server offers to mark its prompts.
    {telnet::kDo, telnet::kDont, telnet::kWill, telnet::kWont, telnet::kOptEor, OptionState::Inactive},
}};

// What the negotiation asks of the layer around it.
class NegotiationActions {
 public:
  virtual ~NegotiationActions() = default;
  virtual void send_option(unsigned char command, unsigned char option) = 0;
  virtual void send_window_size() = 0;
  // The server's echo went on (true) or off (false).
  virtual void echo_changed(bool on) = 0;
  // The server's GMCP was agreed to: the client introduces itself.
  virtual void gmcp_started() = 0;
};

class TelnetNegotiation {
 public:
  explicit TelnetNegotiation(NegotiationActions& actions);

  // passive: wait for the server to ask (every requested option becomes
  // inactive); otherwise offer every requested option in table order.
  void open(bool passive);
  // The option is refused whenever the server asks (a setting turned it off).
  void refuse(int record) { states_[record] = OptionState::ReallyInactive; }
  // The server sent command (WILL, WONT, DO or DONT) for option.
  void receive(unsigned char command, unsigned char option);

  OptionState state(int record) const { return states_[record]; }
  bool active(int record) const { return states_[record] == OptionState::Active; }

 private:
  void agreed(int record);
  void refused(int record);
  void activate(int record);
  void disable(int record);
  void send_offer(int record);
  void send_retract(int record);

  NegotiationActions& actions_;
  std::array<OptionState, kTelnetOptions.size()> states_;
};

}  // namespace zelbar
