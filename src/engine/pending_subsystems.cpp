#include "engine/pending_subsystems.h"

#include "defs/engine_error.h"
#include "defs/text_utils.h"
#include "engine/engine.h"

namespace zelbar {

// Until the definitions file is read, there is nothing to read: not a failure.
int read_definitions_file(Engine&) { return 0; }
void save_definitions_file(Engine&) {}

}  // namespace zelbar
