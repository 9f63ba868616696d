// A server whose certificate fails verification (socat with a self-signed
// certificate made here): the window asks, and connects this once, trusts
// the certificate for the session from now on, or ends the run.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "../integration/processes.h"
#include "net/loopback.h"
#include "terminal/cell.h"
#include "window_fixture.h"

namespace zelbar::testing {
namespace {

// Runs a TLS server on a free loopback port with a certificate made for the run and opens the
// window on it as a raw session over TLS. SetUp prepares the certificate, its fingerprint, the
// server and the connection settings, so a test only picks the answer for the question box and
// calls open_window. What follows is read back from the screen, from the recorded boxes and from
// the TLS settings. Two settings tell the answers apart: TLSInsecure for this once, TLSFingerprint
// for always.
class RefusedCertificate : public WindowFixture {
 protected:
  void SetUp() override {
    if (!program_exists("/usr/bin/socat") || !program_exists("/usr/bin/openssl"))
      GTEST_SKIP() << "socat and openssl are needed";
    ASSERT_TRUE(run_tool({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                          "-nodes", "-keyout", scratch.file("key.pem"), "-out", scratch.file("cert.pem"), "-days",
                          "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"}))
        << read_file(scratch.file("tool.err"));
    ASSERT_TRUE(run_tool({"openssl", "x509", "-in", scratch.file("cert.pem"), "-noout", "-fingerprint", "-sha256"}));
    std::string line = read_file(scratch.file("tool.out"));
    // The tool prints a label, "=" and the digest. SHA-256 has 32 bytes, each written as two hex
    // digits, with 31 colons between them: 64 + 31 = 95 characters, which also leaves out the
    // newline.
    fingerprint = line.substr(line.find('=') + 1, 95);
    write_file(scratch.file("greeting"), "Welcome over TLS\r\n");
    // With fork the listener outlives a connection, so the same server also answers the second
    // window of the "always" test. The sleep holds the connection open for a second after the
    // greeting.
    server = std::make_unique<ChildProcess>(
        std::vector<std::string>{"socat",
                                 "OPENSSL-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr,fork,verify=0,"
                                     "cert=" + scratch.file("cert.pem") + ",key=" + scratch.file("key.pem"),
                                 "SYSTEM:cat " + scratch.file("greeting") + "; sleep 1"},
        scratch.file("socat.out"), scratch.file("socat.err"));
    // The server needs a moment to listen. After about 5 seconds of polling the set-up goes on
    // regardless, and a server that never came up shows as a failure of the test itself.
    for (int waited = 0; waited < 5000 && !port_accepts(port); waited += 20) ::usleep(20000);
    config.HostName = "127.0.0.1";
    config.PortNumber = port;
    config.Protocol = kProtocolRaw;
    config.UseTLS = 1;
    config.CloseOnExit = 1;  // the server ends after its greeting
  }
  // Runs share the same two output files, so read the output of one tool before starting the next.
  bool run_tool(const std::vector<std::string>& argv) {
    ChildProcess tool(argv, scratch.file("tool.out"), scratch.file("tool.err"));
    return tool.wait(30000) == 0;
  }
  void open_window() {
    ASSERT_TRUE(window().session().choose_backend());
    // A refused certificate is not an error of this call: it must report nothing here, and the
    // question arrives as a box.
    ASSERT_FALSE(window().open_connection());
    window().show_and_start();
  }
  // Compares row by row, so a text that wraps onto the next row is not found. Only the visible
  // screen is read, not the scrollback.
  bool screen_shows(const std::string& text) {
    Terminal& terminal = window().session().terminal();
    for (int row = 0; row < terminal.rows(); ++row) {
      std::string shown;
      for (int x = 0; x < terminal.cols(); ++x) shown.push_back(static_cast<char>(cell_char(terminal.screen_cell(x, row))));
      if (shown.find(text) != std::string::npos) return true;
    }
    return false;
  }
  SessionConfig stored(const std::string& name) {
    SessionConfig loaded = settings->defaults();
    settings->load_session_settings(name, loaded);
    return loaded;
  }

  ScratchDir scratch;
  // Chosen when the fixture is built, before SetUp, so the server's command line and the window's
  // settings get the same number.
  int port = unused_loopback_port();
  std::string fingerprint;
  // Declared after scratch and therefore destroyed before it: the server object goes while its
  // certificate and key files still exist.
  std::unique_ptr<ChildProcess> server;
};

TEST_F(RefusedCertificate, ContinueOnceConnectsAndTrustsNothingLater) {
  answer_boxes(QMessageBox::Yes);
  open_window();
  EXPECT_TRUE(wait_for([&] { return screen_shows("Welcome over TLS"); }, 8000));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Tarno Security Warning");
  EXPECT_EQ(boxes[0].text, "The certificate of 127.0.0.1 could not be verified:\nself-signed certificate\n\n"
                           "SHA-256 fingerprint:\n" + fingerprint +
                               "\n\nConnect anyway, this once or always for this host?");
  // "Yes" shows as TLSInsecure in the running session, while the empty fingerprint means that
  // nothing was kept to recognise the certificate by.
  EXPECT_EQ(window().session().config().TLSInsecure, 1);
  EXPECT_EQ(window().session().config().TLSFingerprint, "");
}

TEST_F(RefusedCertificate, AlwaysStoresTheFingerprintWithTheSessionAndIsNotAskedAgain) {
  // Saving and loading gives the window a stored session to write to; the fingerprint is later
  // looked up under this name.
  ASSERT_TRUE(settings->save_session_settings("Practice", true, config));
  ASSERT_TRUE(settings->load_session_settings("Practice", config));
  answer_boxes(QMessageBox::YesToAll);
  open_window();
  EXPECT_TRUE(wait_for([&] { return screen_shows("Welcome over TLS"); }, 8000));
  ASSERT_EQ(boxes.size(), 1u);
  // Stored at once, not only when the run ends.
  EXPECT_EQ(stored("Practice").TLSFingerprint, fingerprint);
  EXPECT_EQ(stored("Practice").TLSInsecure, 0);

  // The second run starts from the stored settings alone. The old boxes are cleared so that an
  // empty list at the end proves that no question was asked.
  window_.reset();
  boxes.clear();
  config = stored("Practice");
  open_window();
  EXPECT_TRUE(wait_for([&] { return screen_shows("Welcome over TLS"); }, 8000));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(RefusedCertificate, CancelEndsTheRunWithoutConnectingOrASecondBox) {
  answer_boxes(QMessageBox::Cancel);
  open_window();
  EXPECT_TRUE(wait_for([&] { return window().finished(); }, 8000));
  // Refusing the certificate is the user's choice, so the run ends with status 0 and no error box
  // follows the question.
  EXPECT_EQ(window().exit_status(), 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Tarno Security Warning");
  EXPECT_FALSE(screen_shows("Welcome over TLS"));
  EXPECT_EQ(window().session().config().TLSInsecure, 0);
}

}  // namespace
}  // namespace zelbar::testing
