// The commands that move text between the script, the screen, the server,
// files and programs: "#print", "#send", "#rawsend", "#exe", "#emulate",
// "#write" and "#beep".
#include <cstdio>
#include <cstring>
#include <string>

#include "defs/engine_error.h"
#include "defs/text_utils.h"
#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/parser.h"
#include "defs/markers.h"
#include "engine/server_text.h"
#include "eval/evaluate.h"
#include "eval/text_argument.h"
#include "engine/substitution.h"
#include "engine/text_sources.h"
#include "defs/variables.h"

namespace zelbar {

namespace {

void send_bytes(Engine& engine, const char* bytes, std::size_t n) {
  engine.connection().send(bytes, static_cast<int>(n));
}

// Does the work of both "#send" and "#rawsend". A text without a mode goes out with a newline
// after it; otherwise the text names a source, and its lines from start to end are sent.
void send_text(Engine& engine, std::string_view argument) {
  DynString result(engine.strings());
  TextArgument text;
  if (!read_text_argument(engine, argument, result, "send", false, text)) return;
  if (!text.mode) {
    if (engine.option(kOptionEcho)) engine.print_message("[%s]\r\n", text.text);
    send_bytes(engine, text.text, std::strlen(text.text));
    send_bytes(engine, "\n", 1);
    return;
  }
  read_text_source(engine, text, "send", [&engine, start = text.start, end = text.end](TextSource& source) {
    bool echo = engine.option(kOptionEcho);
    source.read_lines(start, end, [&](std::string_view line) {
      line = line.substr(0, line.find('\r'));
      // The view need not end in a null byte, which "%s" relies on, so a string copy is printed.
      if (echo) engine.print_message("\r\n[%s]\r\n", std::string(line).c_str());
      send_bytes(engine, line.data(), line.size());
      return true;
    });
    send_bytes(engine, "\n", 1);
  });
}

}  // namespace

void command_print(Engine& engine, std::string_view argument) {
  engine.hide_input_line();
  if (argument.empty()) {
    // Without an argument the text variable at index 0 is printed, or an empty text when there is
    // none.
    const DynString* whole = engine.variables().text_at(0);
    print_with_markers(engine, whole ? whole->c_str() : "", whole ? whole->length() : 0, true);
    return;
  }
  DynString result(engine.strings());
  TextArgument text;
  if (!read_text_argument(engine, argument, result, "print", true, text)) return;
  if (!text.mode) {
    print_with_markers(engine, text.text, static_cast<std::int32_t>(std::strlen(text.text)), true);
    return;
  }
  read_text_source(engine, text, "print", [&engine, start = text.start, end = text.end](TextSource& source) {
    engine.hide_input_line();
    source.read_lines(start, end, [&](std::string_view line) {
      engine.screen_write(line);
      return true;
    });
    // One line end closes the whole range, after the last line has been written.
    engine.screen_print("\r\n");
  });
}

void command_send(Engine& engine, std::string_view argument) { send_text(engine, argument); }

void command_rawsend(Engine& engine, std::string_view argument) { send_text(engine, argument); }

void command_exe(Engine& engine, std::string_view argument) {
  DynString result(engine.strings());
  TextArgument text;
  if (!read_text_argument(engine, argument, result, "exe", false, text)) return;
  if (!text.mode) {
    run_line(engine, text.text, false);
    return;
  }
  read_text_source(engine, text, "exe", [&engine, start = text.start, end = text.end](TextSource& source) {
    source.read_lines(start, end, [&](std::string_view read) {
      // The comparison counts as 1 or 0, so "look\n" keeps 4 of its 5 bytes and an empty line
      // stays empty. The copy also gives run_line a terminated string.
      std::string line(read.substr(0, read.size() - (!read.empty() && read.back() == '\n')));
      run_line(engine, line.data(), false);
      // Further lines are wanted only while no error is set, so a failing line ends the run.
      return engine.error() == kErrorNone;
    });
  });
}

// Feeds text to process_server_text as if the server had sent it. A plain text gets CR LF added to
// make it a full line; lines from a source are passed on just as they were read.
void command_emulate(Engine& engine, std::string_view argument) {
  DynString result(engine.strings());
  TextArgument text;
  if (!read_text_argument(engine, argument, result, "emulate", false, text)) return;
  if (!text.mode) {
    std::string line = std::string(text.text) + "\r\n";
    process_server_text(engine, line.data(), static_cast<int>(line.size()));
    return;
  }
  bool opened =
      read_text_source(engine, text, "emulate", [&engine, start = text.start, end = text.end](TextSource& source) {
        source.read_lines(start, end, [&](std::string_view read) {
          std::string line(read);
          process_server_text(engine, line.data(), static_cast<int>(line.size()));
          return engine.error() == kErrorNone;
        });
      });
  // Of the commands here that read a source, this one alone acts on the result and reports the
  // error.
  if (!opened) engine.report_error();
}

// Parses "(text, name)", with the engine's separator in the middle, by moving one cursor along the
// argument, which must therefore be null-terminated. The file is opened only once the closing
// parenthesis has been seen, so a syntax error leaves an existing file as it was.
void command_write(Engine& engine, std::string_view argument) {
  const char* cursor = skip_space_chars(argument.data());
  if (*cursor == '>' || *cursor == '!') ++cursor;  // accepted, and changes nothing
  if (*cursor != '(') {
    engine.fail_command("write", kErrorMissingLeftParen);
    return;
  }
  ++cursor;
  DynString text(engine.strings());
  // The evaluation leaves the cursor behind the expression, where the separator is expected next;
  // a result of 0 means it failed.
  if (evaluate_to_string(engine, text, cursor) == 0) {
    engine.report_command_error("write");
    return;
  }
  if (*cursor != engine.separator()) {
    engine.fail_command("write", kErrorSyntax);
    return;
  }
  ++cursor;
  DynString name(engine.strings());
  if (evaluate_to_string(engine, name, cursor) == 0) {
    engine.report_command_error("write");
    return;
  }
  if (name.length() == 0) {
    engine.fail_command("write", kErrorStringExpected);
    return;
  }
  if (*cursor != ')') {
    engine.fail_command("write", kErrorMissingRightParen);
    return;
  }
  // Mode "wb" empties an existing file and keeps the C library from translating the line end
  // written below.
  std::FILE* file = std::fopen(name.c_str(), "wb");
  if (!file) {
    engine.print_message("#write: #error opening `%s'\r\n", name.c_str());
    engine.set_error(kErrorSyntax);
    return;
  }
  std::fwrite(text.c_str(), 1, static_cast<std::size_t>(text.length()), file);
  std::fputs("\r\n", file);
  // Output is buffered, so a failed write may show up only at the flush or the close. Both are
  // checked, and fclose runs in either case to release the handle.
  bool written = std::fflush(file) == 0 && !std::ferror(file);
  if (std::fclose(file) != 0) written = false;
  // A full disk must not pass for a written file.
  if (!written) {
    engine.print_message("#write: #error writing `%s'\r\n", name.c_str());
    engine.set_error(kErrorSyntax);
  }
}

void command_beep(Engine& engine, std::string_view) { engine.screen_write("\a", 1); }

}  // namespace zelbar
