#include "net/telnet_options.h"

namespace zelbar {

TelnetNegotiation::TelnetNegotiation(NegotiationActions& actions) : actions_(actions) {
  for (std::size_t i = 0; i < kTelnetOptions.size(); ++i) states_[i] = kTelnetOptions[i].initial_state;
}

void TelnetNegotiation::open(bool passive) {
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (states_[i] != OptionState::Requested) continue;
    if (passive)
      states_[i] = OptionState::Inactive;
    else
      send_offer(static_cast<int>(i));
  }
}

void TelnetNegotiation::receive(unsigned char command, unsigned char option) {
  for (std::size_t i = 0; i < kTelnetOptions.size(); ++i) {
    const TelnetOption& record = kTelnetOptions[i];
    if (record.option != option) continue;
    if (record.accept_reply == command) return agreed(static_cast<int>(i));
    if (record.refuse_reply == command) return refused(static_cast<int>(i));
  }
  // Not an option we know in this direction: it is off, and stays off. Only
  // a request to switch it on is answered; acknowledging a WONT or DONT for
  // an option already off would start a loop with a peer that answers too.
  if (command == telnet::kWill) actions_.send_option(telnet::kDont, option);
  if (command == telnet::kDo) actions_.send_option(telnet::kWont, option);
}

void TelnetNegotiation::agreed(int record) {
  switch (states_[record]) {
    case OptionState::Requested:
      states_[record] = OptionState::Active;
      activate(record);
      break;
    case OptionState::Inactive:
      states_[record] = OptionState::Active;
      send_offer(record);
      activate(record);
      break;
    case OptionState::ReallyInactive:
      send_retract(record);
      break;
    case OptionState::Active:
      break;
  }
}

void TelnetNegotiation::refused(int record) {
  switch (states_[record]) {
    case OptionState::Requested:
      states_[record] = OptionState::Inactive;
      // A server that refuses the new environment option may still speak
      // the old one.
      if (kTelnetOptions[record].offer == telnet::kWill && record == kNewEnvironRecord &&
          states_[kOldEnvironRecord] == OptionState::Inactive) {
        send_offer(kOldEnvironRecord);
        states_[kOldEnvironRecord] = OptionState::Requested;
      }
      if (record == kEchoRecord) actions_.echo_changed(false);
      break;
    case OptionState::Active:
      states_[record] = OptionState::Inactive;
      send_retract(record);
      if (record == kEchoRecord) actions_.echo_changed(false);
      break;
    case OptionState::Inactive:
    case OptionState::ReallyInactive:
      break;
  }
}

void TelnetNegotiation::activate(int record) {
  if (kTelnetOptions[record].offer == telnet::kWill) {
    if (record == kNawsRecord) actions_.send_window_size();
    // The two environment options exclude each other.
    if (record == kNewEnvironRecord) disable(kOldEnvironRecord);
    if (record == kOldEnvironRecord) disable(kNewEnvironRecord);
  }
  if (record == kEchoRecord) actions_.echo_changed(true);
  if (record == kGmcpRecord) actions_.gmcp_started();
}

void TelnetNegotiation::disable(int record) {
  if (states_[record] == OptionState::Requested || states_[record] == OptionState::Active)
    send_retract(record);
  states_[record] = OptionState::ReallyInactive;
}

void TelnetNegotiation::send_offer(int record) {
  actions_.send_option(kTelnetOptions[record].offer, kTelnetOptions[record].option);
}

void TelnetNegotiation::send_retract(int record) {
  actions_.send_option(kTelnetOptions[record].retract, kTelnetOptions[record].option);
}

}  // namespace zelbar
