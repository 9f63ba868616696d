// Where the work of the layers above the engine (key bindings, the
// definitions file, the logs and automap) joins the engine's own: at
// start-up and shutdown, in the parser, in "#setvar buffer" and "#reset".
// The client implements it from its parts; an engine without hooks (a test
// of the engine alone) does none of that work.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelbar {

class EngineHooks {
 public:
  virtual ~EngineHooks() = default;
  // Start-up, before the definitions file is read; and "#reset keys".
  virtual void load_default_bindings() {}
  // Start-up: reads the definitions file; false when it cannot be read.
  virtual bool load_definitions() { return true; }
  // Shutdown: the logs are finished, then the definitions saved when asked.
  virtual void finish_logs() {}
  virtual void save_definitions() {}
  // A lone word that names no command or alias: walked when it reads as a speedwalk.
  virtual bool try_speedwalk(std::string_view /*word*/, bool /*silent*/) { return false; }
  // A typed line, as run_typed_line received it, for the record log.
  virtual void record_typed_line(const char* /*text*/) {}
  // The size of the screen logs' delay ring ("#setvar buffer").
  virtual std::int32_t delay_buffer_size() { return 0; }
  virtual void set_delay_buffer_size(std::int32_t /*size*/) {}
  // The steps walked, oldest first (the evaluator's "map").
  virtual std::string map_text() { return {}; }
  // A value from the last GMCP bodies (the evaluator's "gmcp").
  virtual std::string gmcp_value(std::string_view /*path*/, bool& /*number*/) { return {}; }
  // The texts that frame the echo of a key binding's command ("#hilite").
  virtual void set_input_highlighting(std::string /*on*/, std::string /*off*/) {}
};

}  // namespace zelbar
