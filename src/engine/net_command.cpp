// "#net" shows how the connection carries its bytes: the encryption and how
// much the compression saves.
#include <cstdint>

#include "engine/commands.h"
#include "engine/engine.h"

namespace zelbar {

namespace {

// The share of the inflated bytes that did not cross the network; a stream
// that grew under compression saved nothing.
unsigned saved_percent(std::uint64_t compressed, std::uint64_t inflated) {
  if (inflated == 0 || compressed >= inflated) return 0;
  return static_cast<unsigned>((inflated - compressed) * 100 / inflated);
}

}  // namespace

void command_net(Engine& engine, std::string_view) {
  const NetStatistics stats = engine.connection().statistics();
  if (stats.tls.on)
    engine.print_message("#net: TLS on (%s, %s)\r\n", stats.tls.protocol.c_str(), stats.tls.cipher.c_str());
  else
    engine.screen_print("#net: TLS off\r\n");
  if (stats.compression)
    engine.print_message("#net: compression %u%% (in %llu bytes, out %llu bytes)\r\n",
                         saved_percent(stats.compressed_bytes, stats.inflated_bytes),
                         static_cast<unsigned long long>(stats.compressed_bytes),
                         static_cast<unsigned long long>(stats.inflated_bytes));
  else
    engine.screen_print("#net: compression off\r\n");
}

}  // namespace zelbar
