/*
 * Builds the editor's command line and runs it in the foreground: start blocks until the child has
 * ended, with the suspend and resume callbacks called around it.
 */
#include "console/terminal_editor.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

extern char** environ;

namespace zelbar {

std::vector<std::string> terminal_editor_command(const char* visual, const char* editor, const std::string& file) {
  // An empty variable counts as unset: VISUAL="" with EDITOR="nano -w" gives nano, -w and the
  // file.
  const char* chosen = visual && *visual ? visual : editor && *editor ? editor : "vi";
  std::vector<std::string> argv;
  std::istringstream words(chosen);
  for (std::string word; words >> word;) argv.push_back(word);
  // A value of nothing but spaces yields no words.
  if (argv.empty()) argv.push_back("vi");
  argv.push_back(file);
  return argv;
}

TerminalEditor::TerminalEditor(Platform& platform, std::function<void()> suspend, std::function<void()> resume)
    : platform_(platform), suspend_(std::move(suspend)), resume_(std::move(resume)) {}

ProgramId TerminalEditor::start(bool, const std::string&, const std::string& path, std::function<void()> on_exit,
                                std::string& error) {
  std::vector<std::string> argv = terminal_editor_command(std::getenv("VISUAL"), std::getenv("EDITOR"), path);
  std::vector<char*> args;
  // These pointers lead into argv's strings, so argv must stay unchanged until the spawn.
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  if (suspend_) suspend_();
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (rc == 0) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  if (resume_) resume_();
  // Checked after resume_, so the terminal is taken back even when the spawn failed; on_exit is
  // then not posted.
  if (rc != 0) {
    error = std::strerror(rc);
    return 0;
  }
  platform_.post_to_main(std::move(on_exit));
  return next_id_++;
}

}  // namespace zelbar
