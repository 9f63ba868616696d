/*
 * Plays the window, the event loop and the program starter for tests. Window calls are recorded in
 * public lists, and message boxes and the clipboard answer from values the test sets. Callbacks
 * wait until the test asks for them: dispatch_watched serves descriptors, run_posted runs posted
 * work and run_exited_programs delivers the ends of shell programs. Programs given as an argument
 * list are merely noted and end through finish_program, while shell commands really run.
 */
#include "support/recording_platform.h"

#include <poll.h>

#include <algorithm>

namespace zelbar::testing {

namespace {
// Any non-null value serves as the context: the fake draws into its records.
DrawContext* fake_context() { return reinterpret_cast<DrawContext*>(static_cast<std::uintptr_t>(1)); }
}  // namespace

DrawContext* RecordingPlatform::window_begin_draw() { return can_draw ? fake_context() : nullptr; }

void RecordingPlatform::window_end_draw(DrawContext*) {}

void RecordingPlatform::window_draw_text(DrawContext*, int column, int row, const char32_t* text,
                                         int count, CellBits attributes, int line_size) {
  std::string low;
  // Just the low byte is kept here, so U+0141 is recorded as "A"; the full code points are stored
  // beside it.
  for (int i = 0; i < count; ++i) low.push_back(static_cast<char>(text[i] & 0xFF));
  drawn.push_back({column, row, low, std::u32string(text, static_cast<std::size_t>(count)), attributes,
                   line_size});
  if (!copies_rows) return;
  if (picture.size() <= static_cast<std::size_t>(row)) picture.resize(static_cast<std::size_t>(row) + 1);
  std::vector<ShownCell>& cells = picture[static_cast<std::size_t>(row)];
  // Rows grow on demand: two characters at column 3 make the row at least five cells long, and
  // cells never drawn keep code 0.
  if (cells.size() < static_cast<std::size_t>(column + count)) cells.resize(static_cast<std::size_t>(column + count));
  for (int i = 0; i < count; ++i) cells[static_cast<std::size_t>(column + i)] = {text[i], attributes};
}

bool RecordingPlatform::window_copy_rows(DrawContext*, int from, int to, int count) {
  if (!copies_rows) return false;
  copies.push_back({from, to, count});
  // The picture must cover both source and target: copying 3 rows from 0 to 2 needs 2 + 3 = 5
  // rows.
  const std::size_t end = static_cast<std::size_t>(std::max(from, to) + count);
  if (picture.size() < end) picture.resize(end);
  // The rows go through a separate copy because the ranges may overlap. Moving rows 0 and 1 to 1
  // and 2 directly would overwrite row 1 before it was read.
  std::vector<std::vector<ShownCell>> moved(picture.begin() + from, picture.begin() + from + count);
  std::copy(moved.begin(), moved.end(), picture.begin() + to);
  return true;
}

void RecordingPlatform::window_place_caret(int column, int row) { carets.emplace_back(column, row); }

void RecordingPlatform::window_set_scrollbar(int total, int start, int page) {
  scrollbars.push_back({total, start, page});
}

void RecordingPlatform::window_request_size(int columns, int rows, bool font_change) {
  size_requests.push_back({columns, rows, font_change ? 1 : 0});
}

void RecordingPlatform::window_set_palette_entry(int index, int red, int green, int blue) {
  palette_entries.push_back({index, red, green, blue});
}

std::optional<std::string> RecordingPlatform::window_read_clipboard() { return clipboard; }

MessageBoxResult RecordingPlatform::message_box(std::string_view text, std::string_view caption,
                                                MessageBoxIcon icon, MessageBoxButtons buttons) {
  boxes.push_back({std::string(text), std::string(caption), icon, buttons});
  // Scripted answers are used up in order, one for each box.
  if (box_answers.empty()) return MessageBoxResult::Ok;
  MessageBoxResult answer = box_answers.front();
  box_answers.pop_front();
  return answer;
}

void RecordingPlatform::watch_socket(int fd, unsigned events, std::function<void(unsigned)> handler) {
  // Watching a descriptor again replaces its earlier events and handler.
  watched[fd] = Watch{events, std::move(handler)};
}

bool RecordingPlatform::dispatch_watched(int timeout_ms) {
  std::vector<pollfd> fds;
  // Descriptors are polled for input whatever events they were registered with.
  for (const auto& [fd, watch] : watched) fds.push_back({fd, POLLIN, 0});
  if (poll(fds.data(), fds.size(), timeout_ms) <= 0) return false;  // with none, it only waits
  for (const pollfd& ready : fds) {
    // The lookup is repeated because a handler called earlier in this round may have unwatched
    // this descriptor.
    auto it = watched.find(ready.fd);
    if (ready.revents == 0 || it == watched.end()) continue;
    // The handler is copied because it may unwatch its own descriptor, which would destroy the
    // stored function while it runs.
    auto handler = it->second.handler;
    handler(kSocketRead);
  }
  return true;
}

void RecordingPlatform::run_posted() {
  for (;;) {
    std::function<void()> work;
    {
      // The lock covers just the removal. Work may itself call post_to_main, which takes the same
      // mutex and would deadlock if it were still held. Such new work also runs before this
      // function returns.
      std::lock_guard<std::mutex> lock(posted_mutex);
      if (posted.empty()) return;
      work = std::move(posted.front());
      posted.erase(posted.begin());
    }
    work();
  }
}

ProgramId RecordingPlatform::start_program(const std::vector<std::string>& argv, std::string& error,
                                           std::function<void()> on_exit) {
  if (fail_program_start) {
    error = "No such file or directory";
    return 0;
  }
  // Identifiers start at 1 because 0 reports a failed start, and both kinds of program draw from
  // the same counter.
  ProgramId id = next_program_++;
  programs[id] = Started{argv, std::move(on_exit)};
  return id;
}

ProgramId RecordingPlatform::start_shell_program(const std::string& command, int& output, std::string& error,
                                                 std::function<void()> on_exit) {
  if (fail_program_start) {
    error = "No such file or directory";
    return 0;
  }
  ProgramId started = shell_runner_.start_shell(command, output, error, std::move(on_exit));
  if (started == 0) return 0;
  ProgramId id = next_program_++;
  // The runner has its own identifiers, so ours is mapped to them for end_program.
  shell_programs_[id] = started;
  return id;
}

void RecordingPlatform::end_program(ProgramId program) {
  ended_programs.push_back(program);
  auto it = shell_programs_.find(program);
  // A program that was merely noted has no entry here, so ending it leaves just the record in
  // ended_programs.
  if (it != shell_programs_.end()) shell_runner_.end(it->second);
}

void RecordingPlatform::run_exited_programs() {
  std::vector<std::function<void()>> exits;
  {
    std::lock_guard<std::mutex> lock(exits_mutex_);
    // Taking the whole list under the lock lets the callbacks run without it. Exits reported
    // meanwhile wait for the next call, unlike work in run_posted.
    exits.swap(exits_);
  }
  for (auto& exit : exits) exit();
}

void RecordingPlatform::finish_program(ProgramId program) {
  auto it = programs.find(program);
  if (it == programs.end() || !it->second.on_exit) return;
  auto on_exit = std::move(it->second.on_exit);
  // The callback is queued, not called, so it takes effect at the next run_posted.
  post_to_main(std::move(on_exit));
}

}  // namespace zelbar::testing
