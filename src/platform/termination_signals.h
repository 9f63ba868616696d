// The signals that end a run (SIGINT, SIGTERM, SIGHUP, SIGQUIT) and SIGPIPE
// arrive through a descriptor that the main loop watches instead of
// interrupting the program, so that the run ends by the path "#quit" takes:
// logs finished, definitions and settings saved, terminal given back. Nothing
// runs inside a signal handler.
//
// SIGPIPE counts too: the output it fed is gone, so the run ends as well.
#pragma once

#include "platform/signal_watch.h"

namespace zelbar {

class TerminationSignals : public SignalWatch {
 public:
  TerminationSignals() : SignalWatch({SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {}
};

}  // namespace zelbar
