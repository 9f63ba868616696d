// Remote editing: texts the server offers are written to a temporary file,
// edited or viewed in a program, and the edited text (or a cancellation) is
// sent back when the program ends.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editsession/edit_host.h"
#include "editsession/temp_edit_file.h"
#include "platform/platform.h"
#include "settings/session_config.h"

namespace zelbar {


// Starts the program that edits or shows a session's file when the setting
// names none: the front end's own editor window, or the terminal's editor.
class EditorLauncher {
 public:
  virtual ~EditorLauncher() = default;
  // Returns 0 and sets error when nothing could be started. on_exit must be
  // called (on the main loop) when the user is done with the file.
  virtual ProgramId start(bool view, const std::string& title, const std::string& path,
                          std::function<void()> on_exit, std::string& error) = 0;
  virtual void end(ProgramId program) = 0;
};

class EditSessions {
 public:
  struct Session {
    std::uint32_t key = 0;
    ProgramId program = 0;
    EditorLauncher* launcher = nullptr;  // nullptr: an external program
    bool view = false;
    bool gmcp = false;  // opened through MUME.Client: answered through GMCP
    std::string title;
    std::string file_name;
    FileStamp stamp;
    bool killed = false;
    bool ended = false;
    // While the edited file is missing after the program ended: the tick
    // count up to which it is looked for again.
    std::int64_t file_wait_until = 0;
  };

  // A server may open no more sessions than this at once.
  static constexpr std::size_t kMaxSessions = 16;
  // How long an edited file may be missing (editors that save by rename).
  static constexpr std::int64_t kFileWaitMs = 2000;

  EditSessions(EditHost& host, Platform& platform, const SessionConfig& config);
  EditSessions(const EditSessions&) = delete;
  EditSessions& operator=(const EditSessions&) = delete;
  ~EditSessions();

  EditHost& host() { return host_; }
  void set_default_launcher(EditorLauncher* launcher) { default_launcher_ = launcher; }

  // A collected message from the server (its last byte the LF the client added).
  void start_edit_session(std::string_view message, bool is_view);
  // The same from MUME.Client.Edit (id) or MUME.Client.View, the texts
  // already in the session's character set.
  void start_gmcp_session(std::uint32_t id, std::string title, std::string_view text, bool is_view);
  // A request taken off the connection while it is being read: started by
  // the next tick, when nothing is being walked (the start runs actions and
  // programs, which may close that very connection).
  void queue_edit_session(std::string_view message, bool is_view);
  // The front end's timer: the queued requests, and the sessions whose
  // edited file was missing and may be back.
  void tick();
  // Finishes the first session whose program has ended; false when none could be.
  bool finish_edit_sessions();
  void kill_edit_session(Session& session);
  void edit_session_message(const std::string& text);

  // The actions of "#identify": run when the first session starts and the last ends.
  void set_actions(std::string start_action, std::string end_action);
  const std::string& start_action() const { return start_action_; }
  const std::string& end_action() const { return end_action_; }

  // "#edit" and "#cancel".
  void list_sessions();
  void cancel(const char* argument);

  const std::list<Session>& sessions() const { return sessions_; }
  // The files of sessions still open: they stay when the client ends.
  std::vector<std::string> open_files() const;

 private:
  void open_session(Session session, std::string_view text);
  void launch(Session& session);
  void send_cancellation(const Session& session);
  bool waiting_for_file(Session& session);
  void finish(Session& session);
  void finish_edit(Session& session);
  void send(const std::string& message);
  void run_action(const std::string& action);
  void system_error_box(const std::string& system_text);
  std::string temp_directory() const;

  EditHost& host_;
  Platform& platform_;
  const SessionConfig& config_;
  EditorLauncher* default_launcher_ = nullptr;
  std::list<Session> sessions_;  // newest first
  std::vector<std::pair<std::string, bool>> queued_;  // message, is_view
  std::string start_action_;
  std::string end_action_;
  std::minstd_rand random_;
};


}  // namespace zelbar
