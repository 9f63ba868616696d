/*
 * Carries texts offered by the server through a temporary file and a program, then sends back the
 * result. Requests enter through start_edit_session or start_gmcp_session, or wait in
 * queue_edit_session for the next tick; they meet in open_session, which writes the file and calls
 * launch. The exit callback marks its session as ended and calls finish_edit_sessions, which takes
 * it off the list, answers for an edit and unlinks the file. The list also drives the actions: the
 * start action runs when a session joins an empty list, the end action when finishing leaves it
 * empty.
 */
#include "editsession/edit_sessions.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "editsession/edit_messages.h"

namespace zelbar {

namespace {
constexpr std::size_t kActionMax = 4095;

// A double quote at each end of the setting is not part of the program's name.
std::string program_setting(std::string program) {
  // One quote is removed per end, and the two are checked separately. What remains is passed to
  // start_program as a single element, so spaces inside it do not split off arguments.
  if (!program.empty() && program.front() == '"') program.erase(0, 1);
  if (!program.empty() && program.back() == '"') program.pop_back();
  return program;
}
}  // namespace

EditSessions::EditSessions(EditHost& host, Platform& platform, const SessionConfig& config)
    : host_(host), platform_(platform), config_(config), random_(static_cast<std::uint32_t>(getpid())) {}

EditSessions::~EditSessions() {
  for (const std::string& file : open_files())
    std::fprintf(stderr, "zelbar: an editing session was still open; its text stays in %s\n", file.c_str());
}

std::vector<std::string> EditSessions::open_files() const {
  std::vector<std::string> files;
  for (const Session& s : sessions_) files.push_back(s.file_name);
  return files;
}

void EditSessions::set_actions(std::string start_action, std::string end_action) {
  if (start_action.size() > kActionMax) start_action.resize(kActionMax);
  if (end_action.size() > kActionMax) end_action.resize(kActionMax);
  start_action_ = std::move(start_action);
  end_action_ = std::move(end_action);
}

// The file name is appended directly, so "/tmp" becomes "/tmp/". An empty setting stays empty,
// which makes the file name relative to the current directory.
std::string EditSessions::temp_directory() const {
  std::string dir = config_.WendleTmp;
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

void EditSessions::system_error_box(const std::string& system_text) {
  platform_.message_box(system_text, "Zelbar Oops!", MessageBoxIcon::Error, MessageBoxButtons::Ok);
}

void EditSessions::send(const std::string& message) {
  host_.send_to_server(message);
}

void EditSessions::send_cancellation(const Session& session) {
  // A GMCP view has no id and is never answered.
  if (session.gmcp) {
    if (!session.view) host_.send_gmcp_cancel(session.key);
  } else {
    send(cancellation_message(session.key));
  }
}

void EditSessions::run_action(const std::string& action) {
  if (!action.empty()) host_.run_action(action);
}

void EditSessions::edit_session_message(const std::string& text) {
  host_.show_between_server_lines(text);
}

void EditSessions::start_edit_session(std::string_view message, bool is_view) {
  host_.server_request_arrived();
  std::string missing;
  auto request = parse_edit_request(message, is_view, missing);
  // Without a parsed request there is no key to answer with, so the error is only shown locally.
  if (!request) {
    host_.print_message("#warning: protocol error (message_edit, no %s)\n", missing.c_str());
    return;
  }
  if (sessions_.size() >= kMaxSessions) {
    // Each session is a temporary file and a program: a server must not
    // start them without bound. It gets its answer at once.
    send(cancellation_message(request->key));
    host_.print_message("#too many edit sessions (%zu open): cancelled session %s (%u)\r\n", kMaxSessions,
                        request->title.c_str(), request->key);
    return;
  }
  Session session;
  session.key = request->key;
  session.view = is_view;
  session.title = request->title;
  open_session(std::move(session), request->text);
}

void EditSessions::start_gmcp_session(std::uint32_t id, std::string title, std::string_view text, bool is_view) {
  host_.server_request_arrived();
  Session session;
  // Views have no id of their own and share kViewSessionKey, so the key alone does not identify a
  // session.
  session.key = is_view ? kViewSessionKey : id;
  session.view = is_view;
  session.gmcp = true;
  session.title = std::move(title);
  open_session(std::move(session), text);
}

void EditSessions::open_session(Session session, std::string_view text) {
  if (auto error = create_temp_edit_file(temp_directory(), session.key, text, random_,
                                         session.file_name, session.stamp)) {
    host_.screen_print(error->what.c_str());
    if (error->what == "create temp edit file") system_error_box(error->system);
    return;
  }
  // Must be read before push_front, as the list is never empty afterwards. The session is already
  // listed when the start action runs.
  bool first = sessions_.empty();
  sessions_.push_front(std::move(session));
  if (first) run_action(start_action_);
  launch(sessions_.front());
}

void EditSessions::launch(Session& session) {
  std::string program = program_setting(session.view ? config_.WendlePager : config_.WendleEditor);
  std::string error;
  ProgramId started = 0;
  // Key and file name are captured by value because the Session may be erased before the program
  // ends. Both are compared: two open views have equal keys but different files.
  auto on_exit = [this, key = session.key, file = session.file_name]() {
    for (Session& s : sessions_)
      if (s.key == key && s.file_name == file) s.ended = true;
    finish_edit_sessions();
  };
  if (!program.empty()) {
    started = platform_.start_program({program, session.file_name}, error, on_exit);
  } else if (default_launcher_) {
    session.launcher = default_launcher_;
    started = default_launcher_->start(session.view, session.title, session.file_name, on_exit, error);
  } else {
    host_.screen_print(session.view ? "#no viewer is set (WendlePager).\r\n" : "#no editor is set (WendleEditor).\r\n");
  }
  session.program = started;
  // Zero means that nothing runs. The missing-setting case has already printed its own message and
  // has no error text, so the box is shown only when a start was tried.
  if (started == 0) {
    if (!program.empty() || default_launcher_) {
      host_.screen_print("could not launch viewer!");
      system_error_box(error);
    }
    // Nothing will report the end of this session: finish it now, so the
    // server is not left waiting.
    session.ended = true;
    finish_edit_sessions();
  }
}

void EditSessions::queue_edit_session(std::string_view message, bool is_view) {
  host_.server_request_arrived();
  queued_.emplace_back(std::string(message), is_view);
}

void EditSessions::tick() {
  // Swapping empties the queue before anything starts. A request queued while these are starting
  // goes into the fresh queue and waits for the next tick, and the loop's vector is not changed
  // under it.
  std::vector<std::pair<std::string, bool>> starting;
  starting.swap(queued_);
  for (const auto& [message, is_view] : starting) start_edit_session(message, is_view);
  // One call finishes at most one session, so it is repeated until none is ready. Sessions still
  // waiting for their file are skipped and do not keep the loop going.
  while (finish_edit_sessions()) {
  }
}

bool EditSessions::finish_edit_sessions() {
  for (auto it = sessions_.begin(); it != sessions_.end(); ++it) {
    if (!it->ended || waiting_for_file(*it)) continue;
    // The session leaves the list before finish and the end action call out to the host, so they
    // see it as gone. The function then returns instead of advancing, because the iterator is no
    // longer valid.
    Session session = std::move(*it);
    sessions_.erase(it);
    finish(session);
    if (sessions_.empty()) run_action(end_action_);
    return true;
  }
  return false;
}

// Editors that save by renaming may leave the name missing for a moment:
// the session is looked at again from the timer instead of waiting here.
bool EditSessions::waiting_for_file(Session& session) {
  if (session.view || session.killed || stamp_of(session.file_name)) return false;
  const std::int64_t now = platform_.tick_milliseconds();
  // Zero means that no wait has begun. The first look that finds the file missing at tick 5000
  // sets the limit to 7000; looks up to 6999 keep waiting, and from 7000 on the session is
  // finished without its file.
  if (session.file_wait_until == 0) session.file_wait_until = now + kFileWaitMs;
  return now < session.file_wait_until;
}

void EditSessions::finish(Session& session) {
  // A view that ends by itself gets no answer; only its file is removed. ENOENT is ignored, since
  // the program may have deleted or moved the file.
  if (!session.view) finish_edit(session);
  if (::unlink(session.file_name.c_str()) != 0 && errno != ENOENT) host_.screen_print("unlink edit file");
}

void EditSessions::finish_edit(Session& session) {
  char line[600];
  auto cancel_session = [&] {
    send_cancellation(session);
    std::snprintf(line, sizeof line, "#cancelled session %s (%u)\n", session.title.c_str(), session.key);
    edit_session_message(line);
  };
  // Looked up again here because the wait may have run out with the file still missing. That case
  // cancels the session, so the server still gets an answer.
  auto stamp = stamp_of(session.file_name);
  if (!stamp) {
    system_error_box(std::strerror(errno));
    host_.screen_print("open edit file");
    cancel_session();
    return;
  }
  // An edit counts when the modification time is a later second or the size differs. With a stamp
  // of second 100 and 20 bytes, a save at second 105 is sent even at 20 bytes; leaving the editor
  // without saving cancels.
  bool unchanged = session.killed || (stamp->mtime_seconds <= session.stamp.mtime_seconds && stamp->size == session.stamp.size);
  if (unchanged) {
    cancel_session();
    return;
  }
  auto text = read_whole_file(session.file_name);
  if (!text) {
    host_.screen_print("read from file");
    cancel_session();
    return;
  }
  if (session.gmcp)
    host_.send_gmcp_write(session.key, *text);
  else
    send(edited_text_message(session.key, *text));
  std::snprintf(line, sizeof line, "#completed session %s (%u)\r\n", session.title.c_str(), session.key);
  edit_session_message(line);
}

void EditSessions::kill_edit_session(Session& session) {
  // The program id belongs to whoever started it: a launcher's id must go back to that launcher,
  // not to the platform.
  if (session.launcher)
    session.launcher->end(session.program);
  else if (session.program != 0)
    platform_.end_program(session.program);
  host_.print_message("#killed `%s' (%u)\n", session.title.c_str(), session.key);
  send_cancellation(session);
  // The session stays in the list until its program's exit is reported. The mark makes finishing
  // skip the wait for the file and disregard any saved text.
  session.killed = true;
}

void EditSessions::list_sessions() {
  host_.screen_print("\r\n");
  if (sessions_.empty()) {
    host_.screen_print("#no active editors.\r\n");
    return;
  }
  for (const Session& s : sessions_) host_.print_message("# %s (%u)\r\n", s.title.c_str(), s.key);
}

void EditSessions::cancel(const char* argument) {
  while (*argument == ' ') ++argument;
  if (sessions_.empty()) {
    host_.screen_print("#no editing sessions to cancel.\r\n");
    return;
  }
  // Without a number, the choice is only clear when exactly one session is open.
  if (!*argument) {
    if (sessions_.size() == 1)
      kill_edit_session(sessions_.front());
    else
      host_.screen_print("#several editing sessions active, use #cancel <number>\r\n");
    return;
  }
  auto key = static_cast<std::uint32_t>(std::strtoul(argument, nullptr, 10));
  // The list is newest first, so among views sharing a key the most recent one is ended.
  for (Session& s : sessions_)
    if (s.key == key) {
      kill_edit_session(s);
      return;
    }
  host_.print_message("#unknown editing session %d\r\n", static_cast<int>(key));
}

}  // namespace zelbar
