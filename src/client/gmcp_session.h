// What the client keeps of the server's GMCP and MSSP: the last body of
// every message (for "#gmcp" and the evaluator's "gmcp"), the vitals and
// room for the window, the MSSP table, and MUME.Client's editing, which it
// hands to the edit sessions.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "editsession/edit_sessions.h"
#include "engine/engine.h"
#include "links/connection_sink.h"
#include "logs/logs.h"

namespace zelbar {

struct GmcpVitals {
  int hp = 0, maxhp = 0, mana = 0, maxmana = 0, mp = 0, maxmp = 0;
  bool operator==(const GmcpVitals&) const = default;
};

class GmcpSession {
 public:
  GmcpSession(Engine& engine, EditSessions& edit_sessions, Logs& logs);

  void receive(std::string_view name, std::string_view body);
  void set_mssp(const ConnectionSink::MsspTable& table) { mssp_ = table; }

  // "#gmcp" lists what came; "#gmcp Package.Message [json]" sends one.
  void command_gmcp(std::string_view argument);
  // "#mssp" lists the server's variables.
  void command_mssp(std::string_view argument);

  // A value by path, "Char.Vitals.hp": a text in the session's character
  // set, an integer as its digits with number set; empty when the message or a key is absent.
  std::string value(std::string_view path, bool& number) const;

  // Answers to an edit session the server opened through MUME.Client.
  void send_write(std::uint32_t id, std::string_view text);
  void send_cancel(std::uint32_t id);

  std::optional<GmcpVitals> vitals() const { return vitals_; }
  const std::string& room_name() const { return room_name_; }
  // Called after a message changed the vitals or the room's name.
  void set_on_change(std::function<void()> on_change) { on_change_ = std::move(on_change); }

 private:
  struct Kept {
    std::string name;  // as the server last wrote it
    std::string body;
  };
  void mume_client(std::string_view message, std::string_view body);
  void show(const std::string& text);
  void track(std::string_view key, std::string_view body);
  void moved(const nlohmann::json& event);
  void entered_room(const nlohmann::json& room);
  bool send(std::string_view name, std::string_view body);

  Engine& engine_;
  EditSessions& edit_sessions_;
  Logs& logs_;
  std::map<std::string, Kept> kept_;  // by lower-case name, listed in that order
  ConnectionSink::MsspTable mssp_;
  std::optional<GmcpVitals> vitals_;
  std::string room_name_;
  // For servers that report rooms but not moves: the last room's exits
  // ("{"east":2}") and id, which tell the direction of the next room.
  std::string last_exits_;
  std::string last_room_id_;
  bool move_events_ = false;
  std::function<void()> on_change_;
};

}  // namespace zelbar
