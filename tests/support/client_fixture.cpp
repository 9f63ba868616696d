/*
 * Builds a client whose platform, connection and screen are recorders, so a test can type or feed
 * server text and then compare what came out. screen() and sent() hand over what has gathered and
 * empty the recorder, so successive calls see separate stretches of output.
 */
#include "support/client_fixture.h"

namespace zelbar::testing {

std::string RecordingConnection::sent() const {
  std::string all;
  for (const auto& s : sends) all += s;
  return all;
}

SessionConfig test_session_config() {
  SessionConfig config = session_config_defaults(SettingsLocations{"/tmp/", ""});
  config.WendleConfig.clear();
  config.WendleExit = 0;
  // Echoed bytes as they are, without the typed text's colour around them;
  // the tests of that colour set one.
  config.EchoColour.reset();
  return config;
}

ClientFixture::ClientFixture() {
  platform.now = 1000000000;
  client = std::make_unique<Client>(platform, test_session_config());
  // The recorders are attached before start(), so output produced while starting is caught too.
  client->set_screen_sink(&screen_sink);
  client->set_connection(&connection);
  client->start(false);
}

RecordingInputHooks& ClientFixture::record_input_hooks() {
  engine().set_input_hooks(&input_hooks);
  return input_hooks;
}

std::string ClientFixture::screen() {
  client->flush_screen();
  std::string text = std::move(screen_sink.text);
  // A moved-from string has unspecified contents, so it is cleared explicitly.
  screen_sink.text.clear();
  return text;
}

std::string ClientFixture::sent() {
  std::string text = connection.sent();
  connection.sends.clear();
  return text;
}

}  // namespace zelbar::testing

namespace zelbar::testing {

void ClientFixture::finish_programs() {
  for (int waited = 0; waited < 10000 && engine().programs().running(); waited += 10) {
    // Descriptors are served before exits in each round.
    platform.dispatch_watched(10);
    platform.run_exited_programs();
  }
}

}  // namespace zelbar::testing
