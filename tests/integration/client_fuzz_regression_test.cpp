// The whole-client fuzzers' corpora and every input that once broke them,
// replayed through the same drivers: each must run clean (the sanitizer
// build catches what the drivers themselves cannot see).
#include <gtest/gtest.h>

#include "client_fuzz_driver.h"
#include "gmcp_fuzz_driver.h"
#include "support/saved_inputs.h"

namespace zelbar {
namespace {

TEST(ClientFuzzRegression, EverySavedInputRunsClean) {
  testing::replay_saved_inputs(ZELBAR_SOURCE_DIR, {"fuzz/corpus/client", "tests/integration/client_fuzz_crashes"},
                               drive_client);
}

TEST(ClientFuzzRegression, EverySavedGmcpInputRunsClean) {
  testing::replay_saved_inputs(ZELBAR_SOURCE_DIR, {"fuzz/corpus/gmcp", "tests/integration/gmcp_fuzz_crashes"},
                               drive_gmcp);
}

}  // namespace
}  // namespace zelbar
