/*
 * Runs a command's work on the lines of a file or a program. A file is opened and worked through
 * before the call returns; a program is only started, and its output is turned into lines once it
 * arrives. Failures of both ways end in the same message.
 */
#include "engine/text_sources.h"

#include <string>
#include <string_view>

#include "defs/engine_error.h"
#include "engine/engine.h"

namespace zelbar {

namespace {

// The result is false in every case, so a caller can report and return in one statement.
bool opening_failed(Engine& engine, const TextArgument& argument, const char* command, const std::string& reason) {
  engine.print_message("#%s: #error opening `%s': %s\r\n", command, argument.text, reason.c_str());
  engine.set_error(kErrorSyntax);
  return false;
}

}  // namespace

bool read_text_source(Engine& engine, const TextArgument& argument, const char* command, SourceWork work,
                      std::size_t wanted) {
  if (argument.mode == '!') {
    std::string reason;
    // The work is moved into the callback because that outlives this call. It receives the output
    // as one text and wraps it in a TextSource, so the work sees the same interface as for a file.
    auto take = [work = std::move(work)](std::string_view output) {
      TextSource lines;
      lines.open_text(std::string(output));
      work(lines);
    };
    // True says only that the program was started; its work has yet to run.
    if (engine.programs().start(command, argument.text, std::move(take), reason, wanted)) return true;
    return opening_failed(engine, argument, command, reason);
  }
  TextSource lines;
  if (!lines.open_file(argument.text)) return opening_failed(engine, argument, command, lines.reason());
  work(lines);
  return true;
}

}  // namespace zelbar
