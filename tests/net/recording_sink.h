// A ConnectionSink that records what the connection layer hands outward.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "links/connection_sink.h"

namespace zelbar::testing {

// The order between different kinds of calls is kept only in events. Engine and screen bytes,
// flushes, messages, warnings and fatal errors go to their own members and leave no entry there,
// so a test cannot compare their order through events.
class RecordingSink : public ConnectionSink {
 public:
  struct EditMessage {
    std::string message;
    bool is_view;
  };

  // The bytes are copied by count, so they need no terminator, may contain zeros, and the caller
  // can reuse its buffer at once.
  void engine_receive(const char* bytes, int count) override { engine.append(bytes, count); }
  void flush_received() override {
    ++flushes;
    // The entries are running totals, not sizes of pieces: 3, 3, 5 says that the second flush had
    // nothing new before it and the third had two more bytes.
    flushed_at.push_back(engine.size());
  }
  void screen_write(const char* bytes, int count) override { screen.append(bytes, count); }
  void start_edit_session(const char* message, int count, bool is_view) override {
    edits.push_back({std::string(message, count), is_view});
    events.push_back(is_view ? "edit view" : "edit edit");
  }
  void gmcp_received(std::string_view name, std::string_view body) override {
    // The separating space appears only with a body, so a message without one is recorded as "gmcp
    // " and its name, with no trailing blank.
    events.push_back("gmcp " + std::string(name) + (body.empty() ? "" : " ") + std::string(body));
  }
  void mssp_received(const MsspTable& table) override {
    std::string event = "mssp";
    // The pairs follow the iteration order of the table, and expected strings have to list them in
    // that order.
    for (const auto& [name, value] : table) event += " " + name + "=" + value;
    events.push_back(event);
  }
  void select_configured_discipline() override { events.push_back("configured discipline"); }
  void select_discipline(LineDisciplineKind kind) override {
    events.push_back(kind == LineDisciplineKind::Local ? "discipline local" : "discipline pass-through");
  }
  TerminalSize terminal_size() override { return size; }
  // Successive messages run together in one string, whereas each warning below keeps an entry of
  // its own.
  void connection_message(std::string_view text) override { messages.append(text); }
  void protocol_warning(std::string_view text) override { warnings.emplace_back(text); }
  void connection_opened(std::string_view canonical_host) override {
    opened_host = canonical_host;
    events.push_back("opened");
  }
  void connection_failed(std::string_view text) override {
    failures.emplace_back(text);
    events.push_back("failed");
  }
  void stream_failed(std::string_view text) override {
    stream_failures.emplace_back(text);
    events.push_back("stream failed");
  }
  void character_set_chosen(std::string_view name) override { events.push_back("charset " + std::string(name)); }
  void connection_closed() override {
    ++closes;
    events.push_back("closed");
  }
  void fatal_network_error(std::string_view text) override { fatal_errors.emplace_back(text); }

  // Handed out by terminal_size(); a test sets it to choose the size that the connection layer
  // sees.
  TerminalSize size;
  std::string engine;
  std::vector<std::size_t> flushed_at;  // engine bytes received at each flush
  int flushes = 0;
  std::string screen;
  std::vector<EditMessage> edits;
  std::vector<std::string> events;
  int closes = 0;
  std::vector<std::string> fatal_errors;
  std::string messages;
  std::vector<std::string> warnings;
  std::string opened_host;
  std::vector<std::string> failures, stream_failures;
};

}  // namespace zelbar::testing
