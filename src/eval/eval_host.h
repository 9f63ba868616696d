// What an evaluation needs from the engine it runs in, beyond what the
// definition stores need: the variable store, the clock behind "timer", the
// automap behind "map", and whether to announce and show. The engine
// implements it; the evaluator never sees the rest of the engine.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "defs/defs_host.h"

namespace zelbar {

class Evaluator;
class Variables;

class EvalHost : public DefsHost {
 public:
  virtual Variables& variables() = 0;
  // The host's evaluator, used when it is not busy with an outer evaluation.
  virtual Evaluator& evaluator() = 0;
  // "#option +info": new variables are announced; "+debug": results shown.
  virtual bool announce_new_variables() const = 0;
  virtual bool show_results() const = 0;
  // Seconds since the timer base ("timer").
  virtual std::int32_t timer_seconds() = 0;
  // The steps walked, oldest first ("map").
  virtual std::string map_text() = 0;
  // The value at path ("Char.Vitals.hp") in the last GMCP bodies ("gmcp"):
  // empty when absent; number is set when it is an integer.
  virtual std::string gmcp_value(std::string_view path, bool& number) = 0;
  // A seed for "random" the first time it is drawn.
  virtual std::uint32_t random_seed() = 0;
  // "#<command>: " and the pending error's line, as commands report failures.
  virtual void report_command_error(const char* command) = 0;
};

}  // namespace zelbar
