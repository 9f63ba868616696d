// The scripting engine: its shared state and limits, its options, the two
// buffered data paths (screen_write out to the terminal, engine_receive in
// from the server), start-up and shutdown.
#pragma once

#include <array>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "defs/actions.h"
#include "defs/aliases.h"
#include "defs/dyn_string.h"
#include "defs/markers.h"
#include "defs/variables.h"
#include "engine/command_table.h"
#include "engine/control_state.h"
#include "engine/data_paths.h"
#include "engine/delayed_labels.h"
#include "engine/engine_hooks.h"
#include "engine/options.h"
#include "engine/parser.h"
#include "engine/running_programs.h"
#include "engine/screen_rendition.h"
#include "engine/server_text.h"
#include "engine/word_delimiters.h"
#include "eval/eval_host.h"
#include "eval/evaluator.h"
#include "links/connection_backend.h"
#include "platform/platform.h"
#include "settings/session_config.h"

namespace zelbar {

// Where the screen buffer goes when it is flushed: the terminal emulator.
class ScreenSink {
 public:
  virtual ~ScreenSink() = default;
  // Interprets every byte; may be called at any point of the engine's work.
  virtual void terminal_flush(const unsigned char* bytes, std::size_t count) = 0;
};

// The input line as the engine sees it: taken off the screen before server
// text is shown, and written back afterwards.
class InputLineHooks {
 public:
  virtual ~InputLineHooks() = default;
  virtual void hide_input_line() = 0;
  virtual void show_input_line() = 0;
  // A show form prepared this command line for the user to edit.
  virtual void offer_line(std::string_view line) = 0;
  // After a flush of the screen buffer: puts the terminal cursor back at the
  // input line's cursor (the echo leaves it at the end of the line).
  virtual void restore_cursor_after_flush() {}
};

class Engine final : public EvalHost {
 public:
  static constexpr int kScreenBufferSize = ScreenBuffer::kSize;
  static constexpr int kReceiveBufferSize = ReceiveBuffer::kSize;
  static constexpr int kInitCommandMax = 4095;

  Engine(Platform& platform, const SessionConfig& config);
  ~Engine() override;
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Wiring, done by the owner before engine_start.
  void set_screen_sink(ScreenSink* sink) { screen_sink_ = sink; }
  void set_input_hooks(InputLineHooks* hooks) { input_hooks_ = hooks; }
  void set_hooks(EngineHooks* hooks) { hooks_ = hooks ? hooks : &no_hooks_; }
  // Gives a command of a layer above the engine its handler; the name must
  // be one of the table's rows for such commands.
  void bind_command(std::string_view name, BoundCommand handler);
  const BoundCommand& bound_command(std::size_t row) const { return bound_commands_[row]; }
  EngineHooks& hooks() { return *hooks_; }
  void set_connection(ConnectionBackend* connection);

  void engine_start();
  // Whether start-up announces the client to the server ("#identify"); a
  // client without a connection has nobody to announce itself to.
  void set_announce_to_server(bool announce) { announce_to_server_ = announce; }
  void engine_shutdown();

  // --- Output to the terminal ---------------------------------------------------
  // Returns the fill count after the last byte; n = 0 writes nothing and gives -1.
  std::int32_t screen_write(const char* text, std::int32_t n) override;
  std::int32_t screen_write(std::string_view text) {
    return screen_write(text.data(), static_cast<std::int32_t>(text.size()));
  }
  void screen_print(const char* text) override;
  // printf-style message through screen_write; never cut, however long.
  void print_message(const char* format, ...) override __attribute__((format(printf, 2, 3)));
  void vprint_message(const char* format, va_list args) __attribute__((format(printf, 2, 0)));
  // An engine message: its line ends reach the screen as CR LF.
  void write_message(std::string_view text);
  // Interprets the buffered screen bytes and empties the buffer; then, unless
  // keep_cursor, the cursor goes back into the input line.
  void terminal_flush(bool keep_cursor = false);
  int screen_fill() const { return screen_buffer_.fill(); }
  // The rendition everything written so far leaves in force.
  ScreenRendition& screen_rendition();
  // Writes text that leaves the rendition as it found it (text in a
  // rendition of its own, then the one in force written back), so the
  // rendition need not follow it.
  void screen_write_keeping_rendition(std::string_view text);

  // --- Input from the server ------------------------------------------------------
  std::int32_t engine_receive(const char* bytes, std::int32_t n);
  void flush_received(bool force);
  // IAC GA or IAC EOR: the unfinished last line is complete as it is (a
  // prompt), and is matched now.
  void end_of_record();
  // The front end's timer: an unfinished line that no byte has followed for
  // LineHoldMs is matched as it is.
  void receive_tick();
  // The first byte the last flush left in the receive buffer (0: none).
  unsigned char held_byte() const { return received_.held_byte(); }
  int received_fill() const { return received_.fill(); }

  // --- Errors ----------------------------------------------------------------------
  // The pending error code (kErrorNone when there is none); allocation
  // failures of the engine's strings set it too.
  int error() const { return strings_.engine_error; }
  void set_error(int code) { strings_.engine_error = code; }
  void report_error() override;
  // "#<command>: " and the pending error's line, as commands report failures.
  void report_command_error(const char* command) override;
  // Sets the error, then reports it as report_command_error does.
  void fail_command(const char* command, int error);
  DynContext& strings() override { return strings_; }

  // --- Clock -------------------------------------------------------------------------
  void refresh_engine_now() { engine_now_ = static_cast<std::int32_t>(platform_.now_seconds()); }
  std::int32_t engine_now() const { return engine_now_; }

  // --- Definitions file path -------------------------------------------------------
  void resolve_definitions_path(const std::string& name);
  const std::string& definitions_dir() const { return definitions_dir_; }
  const std::string& definitions_path() const { return definitions_path_; }

  // --- State other commands read and write -------------------------------------------
  Options& options() { return options_; }
  bool option(OptionIndex i) const { return options_.on(i); }
  char separator() const override { return separator_; }
  void set_separator(char c) { separator_ = c; }
  WordDelimiters& delimiters() { return delimiters_; }
  // "#setvar lines", "mem" (0: no limit) and "timer".
  std::int32_t lines() const { return lines_; }
  void set_lines(std::int32_t lines) { lines_ = lines; }
  std::int32_t mem() const { return strings_.mem; }
  void set_mem(std::int32_t limit) { strings_.mem = limit; }
  std::int32_t timer_base() const { return timer_base_; }
  void set_timer_base(std::int32_t base) { timer_base_ = base; }
  int terminal_width() const { return terminal_width_; }
  void set_terminal_width(int columns) { terminal_width_ = columns; }
  const std::string& init_command() const { return init_command_; }
  void set_init_command(std::string command) { init_command_ = std::move(command); }
  // 1 from a typed line until the next prompt is shown.
  int prompt_status() const { return prompt_status_; }
  void set_prompt_status(int status) { prompt_status_ = status; }
  // How deep "#history" runs are nested.
  int history_depth() const { return history_depth_; }
  void set_history_depth(int depth) { history_depth_ = depth; }
  // While a definitions file is being read.
  bool loading_definitions() const { return loading_definitions_; }
  void set_loading_definitions(bool loading) { loading_definitions_ = loading; }
  // The show forms prepare a command line here and offer it for editing.
  void set_show_buffer(std::string line);
  const std::string& show_buffer() const { return show_buffer_; }

  Parser& parser() { return parser_; }
  // Definitions that server text and instructions use, and where "#nice"
  // puts new actions, prompts and markers (0 appends).
  Aliases& aliases() override { return aliases_; }
  Actions& actions() { return actions_; }
  Markers& markers() override { return markers_; }
  ServerText& server_text() { return server_text_; }
  std::int32_t nice_value() const { return nice_value_; }
  void set_nice_value(std::int32_t nice) { nice_value_ = nice; }
  // "#quote" and the "#cpu" start values.
  ControlState& control() { return control_; }
  // "#in" and "#at" labels; the front end's tick fires them (fire_due_labels).
  DelayedLabels& delayed_labels() { return delayed_labels_; }
  Variables& variables() override { return variables_; }
  Evaluator& evaluator() override { return evaluator_; }
  // The programs of the "!" forms still running.
  RunningPrograms& programs() { return programs_; }
  ConnectionBackend& connection() { return *connection_; }
  Platform& platform() { return platform_; }
  const SessionConfig& config() const { return config_; }
  void hide_input_line();
  void show_input_line();

  // --- What evaluations and definitions ask of the engine ---------------------------
  std::string_view word_delimiters() const override { return delimiters_.current(); }
  bool substitute_pattern(DynString& target, const char* pattern) override;
  bool announce_new_variables() const override;
  bool show_results() const override;
  std::int32_t timer_seconds() override;
  std::string map_text() override { return hooks_->map_text(); }
  std::string gmcp_value(std::string_view path, bool& number) override { return hooks_->gmcp_value(path, number); }
  std::uint32_t random_seed() override;

 private:
  Platform& platform_;
  const SessionConfig& config_;
  ScreenSink* screen_sink_ = nullptr;
  InputLineHooks* input_hooks_ = nullptr;
  EngineHooks no_hooks_;
  EngineHooks* hooks_ = &no_hooks_;
  std::array<BoundCommand, kCommandCount> bound_commands_;
  NoConnection no_connection_;
  ConnectionBackend* connection_ = &no_connection_;

  DynContext strings_;
  Options options_;
  char separator_ = '|';
  WordDelimiters delimiters_;
  std::int32_t lines_ = 24;
  std::int32_t timer_base_ = 0;
  std::int32_t engine_now_ = 0;
  int terminal_width_ = 80;
  std::string init_command_;
  std::string definitions_dir_;
  std::string definitions_path_;
  std::string show_buffer_;
  int prompt_status_ = 0;
  bool announce_to_server_ = true;
  int history_depth_ = 0;
  bool loading_definitions_ = false;

  void process_received(bool force, bool release);
  void show_held_fragment();
  void follow_rendition();

  ScreenBuffer screen_buffer_;
  ScreenRendition rendition_;
  // Bytes at the start of the screen buffer that rendition_ has followed.
  int rendition_followed_ = 0;
  ReceiveBuffer received_;
  std::int64_t last_receive_ms_ = 0;
  // Bytes of the unfinished line at the buffer's start already on the screen.
  std::int32_t held_shown_ = 0;

  Parser parser_;
  Aliases aliases_;
  Actions actions_;
  Markers markers_;
  ServerText server_text_{strings_};
  std::int32_t nice_value_ = 0;
  ControlState control_;
  DelayedLabels delayed_labels_;
  Variables variables_;
  Evaluator evaluator_;
  // Last: the work of a program may use everything above.
  RunningPrograms programs_{*this};
};

}  // namespace zelbar
