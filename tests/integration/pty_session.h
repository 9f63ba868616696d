// zelbar-cli on a pseudo-terminal, as a user runs it: the test types bytes
// as keys produce them and reads what the terminal shows.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <string>
#include <vector>

namespace zelbar::testing {

class PtySession {
 public:
  // Starts argv with the pty's slave as its controlling terminal and its
  // standard input and output; standard error goes to err_path.
  PtySession(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env,
             const std::string& err_path);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  bool started() const { return pid_ > 0; }
  void type(const std::string& bytes);
  // Reads the output until it holds text after what earlier waits consumed.
  bool wait_for(const std::string& text, int timeout_ms = 10000);
  const std::string& output() const { return output_; }
  void terminate();
  void send_signal(int signal);
  // Closes the terminal's master side, as a closed terminal window or a
  // dropped ssh session does: the program gets SIGHUP and a dead terminal.
  void hang_up();
  // Waits for the program to end; the exit status, or -1.
  int wait_exit(int timeout_ms);
  // The terminal's settings as the program left them.
  termios settings() const;

 private:
  void read_available(int timeout_ms);

  int master_ = -1;
  pid_t pid_ = -1;
  bool reaped_ = false;
  std::string output_;
  std::size_t consumed_ = 0;
};

}  // namespace zelbar::testing
