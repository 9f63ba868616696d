// zelbar-cli against a scripted server: walks reach it step by step, and
// "#retrace" walks back.
#include <gtest/gtest.h>

#include <thread>

#include "../integration/processes.h"
#include "../net/loopback.h"

namespace zelbar::testing {
namespace {

TEST(SpeedwalkServer, WalkReachesTheServerAsStepsAndRetraceWalksBack) {
  ScratchDir dir;
  LoopbackListener server;
  std::string received;
  // Three n and two e from "3n2e", then the two w of "#retrace 2", one step to a line.
  const std::string steps = "n\nn\nn\ne\ne\nw\nw\n";
  std::thread script([&] {
    if (!server.accept_client()) return;
    server.send("> ");
    // Steps may arrive split over several reads, so they are gathered until the whole sequence is
    // there or 50 reads have passed.
    for (int waited = 0; waited < 50 && received.find(steps) == std::string::npos; ++waited)
      received += server.receive(100);
    server.close_client();
  });
  CliRun run = run_cli(dir, {"127.0.0.1", std::to_string(server.port())},
                       "#option +speedwalk\n3n2e\n#map\n#retrace 2\n#map\n");
  // The thread writes received, so it must have ended before the checks below read it.
  script.join();
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(received.find(steps), std::string::npos) << received;
  // The typed word itself must not be sent besides its steps.
  EXPECT_EQ(received.find("3n2e"), std::string::npos) << received;
  EXPECT_NE(run.out.find("#map: 3n2e\r\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("[ww]\r\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("#map: 3n\r\n"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace zelbar::testing
