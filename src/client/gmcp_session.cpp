/*
 * Takes in the server's GMCP messages and answers questions about them later. Each message goes
 * through receive, which stores its body under the lower-case name, passes MUME.Client messages to
 * the edit sessions, updates vitals, room and automap steps, and last runs the user's actions.
 * value() parses the stored body afresh on each call, so no parsed copy has to be kept in step.
 * Bodies are stored as the UTF-8 that came, turned into Latin-1 on the way to scripts and screen,
 * and back into UTF-8 when sent.
 */
#include "client/gmcp_session.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>

#include "defs/text_utils.h"
#include "engine/gmcp_actions.h"

namespace zelbar {

namespace {

using Json = nlohmann::json;

// The unsigned char parameter matters: tolower is undefined for the negative values a plain char
// can hold.
std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// The session's character set is Latin-1; JSON's texts are UTF-8.
std::string latin1_to_utf8(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      // A byte from 0x80 up becomes two: 0xE9 gives 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29).
      out.push_back(static_cast<char>(0xC0 | c >> 6));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// A character Latin-1 cannot show becomes "?".
std::string utf8_to_latin1(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length; a stray continuation byte counts as 1 and ends up as "?".
    int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    // Leads up to 0xC3 cover U+0080 to U+00FF, all that Latin-1 has beyond ASCII. C3 A9 gives 3 <<
    // 6 | 0x29 = 0xE9.
    if (length == 2 && i + 1 < text.size() && c <= 0xC3)
      out.push_back(static_cast<char>((c & 0x1F) << 6 | (static_cast<unsigned char>(text[i + 1]) & 0x3F)));
    else
      out.push_back(length == 1 && c < 0x80 ? static_cast<char>(c) : '?');
    // Skipping the whole sequence gives one "?" per character, not one per byte. A sequence cut
    // off at the end moves i past the size, which ends the loop.
    i += static_cast<std::size_t>(length);
  }
  return out;
}

// Bad or empty input throws nothing but gives a discarded value, which fails is_object(); callers
// rely on that test.
Json parse(std::string_view body) { return Json::parse(body, nullptr, false); }

// Invalid UTF-8 is replaced instead of throwing. The output is compact with no added spaces, so
// equal values give equal texts, which entered_room relies on.
std::string dump(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// A value as scripts see it: texts without quotes, numbers as digits,
// true and false as 1 and 0, anything else as its JSON.
std::string script_text(const Json& value) {
  if (value.is_string()) return utf8_to_latin1(value.get<std::string>());
  if (value.is_boolean()) return value.get<bool>() ? "1" : "0";
  if (value.is_null()) return std::string();
  return utf8_to_latin1(dump(value));
}

// A vital the bar can show: a number within int's range (a fraction is cut
// off); a server's 1e30 or a 64-bit value leaves the old one, as any
// non-number does, instead of wrapping into nonsense.
int number_at(const Json& object, const char* key, int old) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_number()) return old;
  const double value = it->get<double>();
  // The test is written as a negation so that a NaN would fail it too. 41.9 becomes 41, while
  // 3000000000 keeps the old value.
  if (!(value >= INT_MIN && value <= INT_MAX)) return old;
  return static_cast<int>(value);
}

}  // namespace

GmcpSession::GmcpSession(Engine& engine, EditSessions& edit_sessions, Logs& logs)
    : engine_(engine), edit_sessions_(edit_sessions), logs_(logs) {}

void GmcpSession::receive(std::string_view name, std::string_view body) {
  std::string key = lower(name);
  // Stored before the actions run, so a script that asks value() for this message gets the new
  // body. Names that differ only in case share one entry.
  kept_[key] = Kept{std::string(name), std::string(body)};
  // 12 is the length of "mume.client.", so "MUME.Client.Edit" arrives as "edit".
  if (key.rfind("mume.client.", 0) == 0) mume_client(std::string_view(key).substr(12), body);
  track(key, body);
  run_gmcp_actions(engine_, name, utf8_to_latin1(body));
}

void GmcpSession::track(std::string_view key, std::string_view body) {
  Json value = parse(body);
  if (!value.is_object()) return;
  if (key == "room.info" || key == "event.moved") logs_.set_steps_from_server();
  if (key == "event.moved") {
    // This is never set back. From the first Event.Moved on, entered_room stops working out steps
    // itself; otherwise one move would be added twice.
    move_events_ = true;
    return moved(value);
  }
  if (key == "room.info") entered_room(value);
  if (key == "char.vitals") {
    // The first message starts from zeros. Later, with hp at 50, a body of {"mana":10} changes
    // mana and leaves hp at 50.
    GmcpVitals v = vitals_.value_or(GmcpVitals{});
    // Servers may send only what changed.
    v = {number_at(value, "hp", v.hp),       number_at(value, "maxhp", v.maxhp),
         number_at(value, "mana", v.mana),   number_at(value, "maxmana", v.maxmana),
         number_at(value, "mp", v.mp),       number_at(value, "maxmp", v.maxmp)};
    vitals_ = v;
  } else if (key == "room.info") {
    auto it = value.find("name");
    // A room without a name clears the old one, so the last room's name does not linger.
    room_name_ = it != value.end() && it->is_string() ? utf8_to_latin1(it->get<std::string>()) : "";
  } else {
    // Other messages change neither vitals nor room name, so the listener is not called.
    return;
  }
  if (on_change_) on_change_();
}

// A move the server made: fleeing, following and walking alike; a move
// that failed never reaches here.
void GmcpSession::moved(const Json& event) {
  auto dir = event.find("dir");
  if (dir == event.end() || !dir->is_string()) return;
  std::string word = lower(dir->get<std::string>());
  static constexpr std::string_view kWords[] = {"north", "east", "south", "west", "up", "down"};
  // The full word or its first letter matches, in either case: "North" and "n" both add the step
  // 'n'. Anything else, such as "northeast", adds none.
  for (std::string_view full : kWords)
    if (word == full || word == full.substr(0, 1)) return logs_.automap().add_step(full[0]);
}

// Without Event.Moved, a new room id that one of the last room's exits led
// to is a step in that exit's direction.
void GmcpSession::entered_room(const Json& room) {
  auto id = room.find("id");
  // Ids are compared as JSON text, which serves numbers and strings alike; the number 2 and the
  // string "2" stay different.
  std::string id_text = id != room.end() ? dump(*id) : std::string();
  Json exits = parse(last_exits_);
  // With last exits {"east":2}, a new id of 2 adds a step east. The same room sent again adds
  // nothing, nor does the first room, as there are no exits to parse yet. If two exits lead to the
  // room, the first in key order is taken.
  if (!move_events_ && !id_text.empty() && id_text != last_room_id_ && exits.is_object())
    for (const auto& [direction, target] : exits.items())
      if (dump(target) == id_text) {
        moved(Json{{"dir", direction}});
        break;
      }
  auto room_exits = room.find("exits");
  // Replaced only after the comparison above, which needs the exits of the room just left.
  last_exits_ = room_exits != room.end() ? dump(*room_exits) : std::string();
  last_room_id_ = id_text;
}

void GmcpSession::mume_client(std::string_view message, std::string_view body) {
  Json value = parse(body);
  // An empty object stands in for a body that is not one, so the lookups below find nothing
  // instead of needing their own checks.
  if (!value.is_object()) value = Json::object();
  auto text_of = [&value](const char* key) {
    auto it = value.find(key);
    return it != value.end() && it->is_string() ? utf8_to_latin1(it->get<std::string>()) : std::string();
  };
  auto id = value.find("id");
  // A negative, fractional or text id counts as missing.
  bool has_id = id != value.end() && id->is_number_unsigned();
  if (message == "edit" || message == "view") {
    bool view = message == "view";
    // An edit needs its id because the later write or cancel names the session by it. A view sends
    // no answer under an id and is opened with 0.
    if (!view && !has_id) return show("#MUME.Client.Edit without an id ignored\r\n");
    edit_sessions_.start_gmcp_session(view ? 0 : id->get<std::uint32_t>(), text_of("title"), text_of("text"),
                                      view);
  } else if (message == "error") {
    show("#MUME.Client.Error: " + text_of("message") + "\r\n");
  } else if (message == "write" || message == "canceledit") {
    auto result = value.find("result");
    std::string what = message == "write" ? "written" : "cancelled";
    std::string number = has_id ? " " + std::to_string(id->get<std::uint32_t>()) : "";
    // Only a result of true means success; otherwise result is expected to hold the reason as
    // text. A write with id 3 and true shows "#edit session 3 written on the server".
    if (result != value.end() && result->is_boolean() && result->get<bool>())
      show("#edit session" + number + " " + what + " on the server\r\n");
    else
      show("#edit session" + number + " not " + what + ": " + text_of("result") + "\r\n");
  }
}

// The text goes in as an argument, never as the format, because server text may contain percent
// signs.
void GmcpSession::show(const std::string& text) { engine_.print_message("%s", text.c_str()); }

bool GmcpSession::send(std::string_view name, std::string_view body) {
  return engine_.connection().send_gmcp(name, body);
}

void GmcpSession::send_write(std::uint32_t id, std::string_view text) {
  // The conversion must come before dump, which would replace a lone Latin-1 byte such as 0xE9 as
  // invalid UTF-8.
  Json body = {{"id", id}, {"text", latin1_to_utf8(text)}};
  send("MUME.Client.Write", dump(body));
}

void GmcpSession::send_cancel(std::uint32_t id) { send("MUME.Client.CancelEdit", dump(Json{{"id", id}})); }

void GmcpSession::command_gmcp(std::string_view argument) {
  std::string text(argument);
  const char* start = skip_space_chars(text.c_str());
  std::string_view rest(start);
  if (rest.empty()) {
    if (kept_.empty()) return show("#no GMCP messages.\r\n");
    for (const auto& [key, kept] : kept_)
      show("#gmcp " + kept.name + (kept.body.empty() ? "" : " ") + utf8_to_latin1(kept.body) + "\r\n");
    return;
  }
  std::size_t space = rest.find(' ');
  std::string name(rest.substr(0, space));
  std::string body = space == std::string_view::npos ? std::string() : latin1_to_utf8(rest.substr(space + 1));
  // A body of spaces alone counts as none, so the message is sent with its name only and skips the
  // JSON check.
  if (body.find_first_not_of(' ') == std::string::npos) body.clear();
  if (!body.empty() && !Json::accept(body)) return show("#gmcp: the body is not valid JSON.\r\n");
  if (!send(name, body)) show("#gmcp: the server does not speak GMCP.\r\n");
}

void GmcpSession::command_mssp(std::string_view /*argument*/) {
  if (mssp_.empty()) return show("#no MSSP variables.\r\n");
  for (const auto& [name, value] : mssp_) show("#mssp " + name + " " + value + "\r\n");
}

std::string GmcpSession::value(std::string_view path, bool& number) const {
  number = false;
  // The longest leading part of the path that names a kept message; the
  // rest are keys, one per dot.
  for (std::size_t end = path.size(); end != std::string_view::npos && end > 0;
       end = path.rfind('.', end - 1)) {
    // For "Char.Vitals.hp" the whole path is tried first, then "char.vitals", which leaves "hp" as
    // the key. Once a message matches, a missing key gives an empty text; shorter names are not
    // tried.
    auto it = kept_.find(lower(path.substr(0, end)));
    if (it == kept_.end()) continue;
    Json value = parse(it->second.body);
    std::string_view keys = end < path.size() ? path.substr(end + 1) : std::string_view();
    while (!keys.empty()) {
      std::size_t dot = keys.find('.');
      std::string key(keys.substr(0, dot));
      // An array takes a decimal index from 0. The limit of nine digits, and digits only, keeps
      // stoul from throwing. Assigning value a part of itself works because the library's
      // assignment takes its operand by copy.
      if (value.is_object() && value.contains(key))
        value = value[key];
      else if (value.is_array() && !key.empty() && key.size() <= 9 && std::all_of(key.begin(), key.end(), ::isdigit) &&
               std::stoul(key) < value.size())
        value = value[std::stoul(key)];
      else
        return std::string();
      keys = dot == std::string_view::npos ? std::string_view() : keys.substr(dot + 1);
    }
    // Reached when the path names a message whose body is empty or not JSON.
    if (value.is_discarded()) return std::string();
    // Beyond 32 bits an integer is kept as text rather than wrapped.
    number = value.is_number_integer() && value >= INT32_MIN && value <= INT32_MAX;
    // A boolean gives "1" or "0" but leaves number false, as it is not a JSON integer.
    return script_text(value);
  }
  return std::string();
}

}  // namespace zelbar
