// The Telnet receive fuzzer's corpus, replayed through the same driver:
// each input must keep the protocol's bounds (the sanitizer build catches
// what the driver itself cannot see).
#include <gtest/gtest.h>

#include "support/saved_inputs.h"
#include "telnet_fuzz_driver.h"

namespace zelbar {
namespace {

TEST(TelnetFuzzCorpus, EverySavedInputRunsClean) {
  testing::replay_saved_inputs(ZELBAR_SOURCE_DIR, {"fuzz/corpus/telnet"}, drive_telnet);
}

}  // namespace
}  // namespace zelbar
