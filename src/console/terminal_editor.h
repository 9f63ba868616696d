// zelbar-cli's editor for remote-editing sessions when no program is set:
// the terminal's own editor ($VISUAL, else $EDITOR, else vi), run in the
// foreground with the terminal given back to it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "editsession/edit_sessions.h"
#include "platform/platform.h"

namespace zelbar {

// The editor's argument vector: the environment's command split at spaces,
// then the file.
std::vector<std::string> terminal_editor_command(const char* visual, const char* editor, const std::string& file);

class TerminalEditor : public EditorLauncher {
 public:
  // suspend gives the terminal back to the editor; resume takes it again.
  TerminalEditor(Platform& platform, std::function<void()> suspend, std::function<void()> resume);

  ProgramId start(bool view, const std::string& title, const std::string& path, std::function<void()> on_exit,
                  std::string& error) override;
  // The editor ran to its end before start returned: nothing is left to end.
  void end(ProgramId) override {}

 private:
  Platform& platform_;
  std::function<void()> suspend_, resume_;
  ProgramId next_id_ = 1;
};

}  // namespace zelbar
