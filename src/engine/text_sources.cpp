#include "engine/text_sources.h"

#include "defs/engine_error.h"
#include "engine/engine.h"

namespace zelbar {

bool open_text_source(Engine& engine, TextSource& source, const TextArgument& argument, const char* command) {
  if (source.open(argument.mode, argument.text, engine.config().ProgramTimeout)) return true;
  engine.print_message("#%s: #error opening `%s': %s\r\n", command, argument.text, source.reason().c_str());
  engine.engine_error() = kErrorSyntax;
  return false;
}

void close_text_source(Engine& engine, TextSource& source, const TextArgument& argument, const char* command) {
  source.close();
  if (source.timed_out())
    engine.print_message("#%s: program still running after %d seconds, ended: `%s'\r\n", command,
                         engine.config().ProgramTimeout, argument.text);
}

}  // namespace zelbar
