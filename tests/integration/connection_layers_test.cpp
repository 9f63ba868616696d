// zelbar-cli through the connection's layers against real peers on
// loopback: TLS from socat with certificates made here by the openssl
// command, and MCCP2 from a Python server.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>

#include <string>
#include <vector>

#include "../net/loopback.h"
#include "processes.h"
#include "settings/session_settings.h"
#include "settings/settings_locations.h"

namespace zelbar::testing {
namespace {

// Runs zelbar-cli as a child process against TLS, compressed and silent servers on loopback, and
// compares its output, error text and exit status. Each test works in its own scratch directory,
// which holds the certificates, server logs, port file and stored sessions. A server must be ready
// before the client starts, so the helpers poll until a port accepts connections or a port number
// has been written. The last tests use a listener that leaves the opening pending, to end it by a
// signal and by a timeout.
bool run_quietly(const ScratchDir& dir, const std::vector<std::string>& argv) {
  ChildProcess process(argv, dir.file("tool.out"), dir.file("tool.err"));
  return process.wait(30000) == 0;
}

// A CA, and a server certificate it signed for localhost and 127.0.0.1.
// Another CA that signed nothing stands for a store that does not know it.
bool make_certificates(const ScratchDir& dir) {
  // The client connects to "localhost", and the certificate has to carry that name for the host
  // check to pass.
  write_file(dir.file("ext.cnf"), "subjectAltName=DNS:localhost,IP:127.0.0.1\n");
  // -nodes leaves the key unencrypted, so that openssl does not stop to ask for a passphrase.
  auto key = [](const std::string& out) {
    return std::vector<std::string>{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                                    "-keyout", out};
  };
  auto with = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // The chain stops at the first command that fails, so tool.err then holds its message for
  // SetUp() to print. The order is needed too: signing uses the CA and the request made before it.
  return run_quietly(dir, with(with({"openssl", "req", "-x509"}, key(dir.file("ca.key"))),
                               {"-out", dir.file("ca.pem"), "-days", "2", "-subj", "/CN=Zelbar Test CA"})) &&
         run_quietly(dir, with(with({"openssl", "req", "-x509"}, key(dir.file("other.key"))),
                               {"-out", dir.file("other.pem"), "-days", "2", "-subj", "/CN=Unrelated CA"})) &&
         run_quietly(dir, with(with({"openssl", "req"}, key(dir.file("server.key"))),
                               {"-out", dir.file("server.csr"), "-subj", "/CN=localhost"})) &&
         run_quietly(dir, {"openssl", "x509", "-req", "-in", dir.file("server.csr"), "-CA", dir.file("ca.pem"),
                           "-CAkey", dir.file("ca.key"), "-CAcreateserial", "-out", dir.file("server.pem"),
                           "-days", "2", "-extfile", dir.file("ext.cnf")});
}

// socat serving the greeting over TLS to every connection. It stays a moment
// before closing: a close while the client's start-up request is unread
// would reset the connection and drop the greeting before it is read.
class TlsServer {
 public:
  explicit TlsServer(const ScratchDir& dir) : port_(unused_loopback_port()) {
    write_file(dir.file("greeting"), "Welcome over TLS\r\n");
    // "fork" lets socat serve more than one connection. The readiness probe below is itself a
    // connection and would otherwise use up the only one. verify=0 means that no certificate is
    // asked of the client.
    process_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"socat", "OPENSSL-LISTEN:" + std::to_string(port_) +
                                              ",bind=127.0.0.1,reuseaddr,fork,verify=0,cert=" +
                                              dir.file("server.pem") + ",key=" + dir.file("server.key"),
                                 "SYSTEM:cat " + dir.file("greeting") + "; sleep 1"},
        dir.file("socat.out"), dir.file("socat.err"));
    // Polls every 20 ms for up to 5 seconds, since a started process is not yet a listening one.
    for (int waited = 0; waited < 5000 && !port_accepts(port_); waited += 20) ::usleep(20000);
  }
  std::string port() const { return std::to_string(port_); }

 private:
  int port_;
  std::unique_ptr<ChildProcess> process_;
};

class TlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!program_exists("/usr/bin/socat") || !program_exists("/usr/bin/openssl"))
      GTEST_SKIP() << "socat and openssl are needed";
    // The certificates must exist before the server starts, because socat is given their files.
    ASSERT_TRUE(make_certificates(dir)) << read_file(dir.file("tool.err"));
    server = std::make_unique<TlsServer>(dir);
  }
  CliRun run(const std::vector<std::string>& options, const std::string& ca) {
    std::vector<std::string> args = options;
    args.push_back("localhost");
    args.push_back(server->port());
    // SSL_CERT_FILE names the CA store that OpenSSL loads by default, so the choice of file
    // decides whether the server's certificate is known: ca.pem signed it, other.pem did not.
    return run_cli(dir, args, "", 15000, {"SSL_CERT_FILE=" + dir.file(ca)});
  }
  // Declared before the server, so it is destroyed after it and outlives the process that uses its
  // files.
  ScratchDir dir;
  std::unique_ptr<TlsServer> server;
};

TEST_F(TlsTest, ATrustedCertificateConnectsAndTelnetRunsInside) {
  CliRun result = run({"--tls"}, "ca.pem");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("#connecting to localhost (127.0.0.1) port " + server->port() + "...\r\n"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("Welcome over TLS\r\n"), std::string::npos) << result.out;
}

TEST_F(TlsTest, AnUntrustedCertificateIsRefusedWithTheReasonUnlessInsecure) {
  CliRun refused = run({"--tls"}, "other.pem");
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "Unable to open connection:\nTLS certificate verification failed: unable to get local issuer "
            "certificate\n");
  EXPECT_EQ(refused.out.find("Welcome"), std::string::npos);
  // The store is still the wrong one; only the option differs from the refused run.
  CliRun insecure = run({"--tls-insecure"}, "other.pem");
  EXPECT_EQ(insecure.status, 0) << insecure.err;
  EXPECT_NE(insecure.out.find("Welcome over TLS\r\n"), std::string::npos) << insecure.out;
}

struct Mccp2Server {
  Mccp2Server(const ScratchDir& dir, const std::string& text, bool corrupt) {
    write_file(dir.file("text"), text);
    std::vector<std::string> argv = {"python3", std::string(ZELBAR_SOURCE_DIR) + "/tests/integration/mccp2_server.py",
                                     "--port-file", dir.file("port"), "--text", dir.file("text")};
    if (corrupt) argv.push_back("--corrupt");
    process = std::make_unique<ChildProcess>(argv, dir.file("server.out"), dir.file("server.err"));
    // The server reports its port through the file. If none appears within 10 seconds, port stays
    // empty, and the tests must check for that before they connect.
    for (int waited = 0; waited < 10000 && port.empty(); waited += 20) {
      port = read_file(dir.file("port"));
      if (port.empty()) ::usleep(20000);
    }
  }
  std::string port;
  std::unique_ptr<ChildProcess> process;
};

std::string mud_text(std::size_t size) {
  const char* lines[] = {
      "The Great East Road runs between low grassy banks, worn by many feet.\r\n",
      "Grimbold the dwarf says 'Have you seen the orcs near the ford?'\r\n",
      "A large black crow flies in from the south and lands on a branch.\r\n",
      "Exits: west, east, south.\r\n",
  };
  std::string text;
  for (std::size_t n = 0; text.size() < size; ++n) {
    text += lines[n % 4];
    text += "line " + std::to_string(n) + "\r\n";
  }
  return text;
}

TEST(Mccp2Cli, TenMegabytesOfCompressedTextArriveByteExact) {
  ScratchDir dir;
  const std::string text = mud_text(10 * 1000 * 1000);
  Mccp2Server server(dir, text, false);
  ASSERT_FALSE(server.port.empty());
  CliRun run = run_cli(dir, {"127.0.0.1", server.port}, "", 60000);
  EXPECT_EQ(run.status, 0) << run.err;
  std::size_t at = run.out.find(text.substr(0, 100));
  ASSERT_NE(at, std::string::npos);
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both long strings on a failure.
  EXPECT_TRUE(run.out.compare(at, text.size(), text) == 0) << "the text differs";
  EXPECT_EQ(server.process->wait(10000), 0);
  // Shows that compression was really agreed on; plain text would have passed the comparison as
  // well.
  EXPECT_NE(read_file(dir.file("server.out")).find("agreed"), std::string::npos);
}

TEST(Mccp2Cli, ACorruptStreamIsNamedAndClosedCleanlyWithStatus1) {
  ScratchDir dir;
  const std::string text = mud_text(2000);
  Mccp2Server server(dir, text, true);
  ASSERT_FALSE(server.port.empty());
  CliRun run = run_cli(dir, {"127.0.0.1", server.port}, "");
  EXPECT_EQ(run.status, 1) << run.err;
  // What was unpacked before the damage must still reach the output.
  EXPECT_NE(run.out.find(text.substr(0, 1000)), std::string::npos);
  EXPECT_NE(run.out.find("#compression error: Z_DATA_ERROR: invalid block type\r\n"), std::string::npos) << run.out;
  EXPECT_EQ(server.process->wait(10000), 0);
  EXPECT_NE(read_file(dir.file("server.out")).find("client closed"), std::string::npos)
      << read_file(dir.file("server.out"));
}

TEST(OpeningCli, CtrlCCancelsAPendingOpening) {
  ScratchDir dir;
  SilentListener silent;
  // Started directly and not through run_cli(), since the test has to signal the client while it
  // runs.
  ChildProcess cli({ZELBAR_CLI, "--defs", "", "127.0.0.1", silent.port()}, dir.file("out"), dir.file("err"), "",
                   {"XDG_CONFIG_HOME=" + dir.path(), "XDG_DATA_HOME=" + dir.path()}, /*keep_stdin_open=*/true);
  const std::string line = "#connecting to 127.0.0.1 (127.0.0.1) port " + silent.port() + "...\r\n";
  // Waits for the announcement, so that the signal arrives during the opening and not during
  // start-up.
  for (int waited = 0; waited < 5000 && read_file(dir.file("out")) != line; waited += 20) ::usleep(20000);
  ASSERT_EQ(read_file(dir.file("out")), line);
  EXPECT_TRUE(cli.running());
  cli.send_signal(SIGINT);
  // Status 1 shows that the client handled the signal and ended by itself.
  EXPECT_EQ(cli.wait(5000), 1);
  EXPECT_EQ(read_file(dir.file("err")), "Unable to open connection:\nConnection cancelled\n");
}

// The session's own ConnectTimeout bounds the opening: the run ends long
// before the default 30 seconds would, which the run's time limit catches.
TEST(OpeningCli, AStoredConnectTimeoutEndsTheOpening) {
  ScratchDir dir;
  SilentListener silent;
  {
    // The inner block destroys the settings and the store before the client opens the same file.
    // The path is worked out from the scratch directory as XDG_CONFIG_HOME, with other variables
    // unset, so that the client finds the session there.
    SessionStore store(session_store_path([&](const char* name) {
      return std::string_view(name) == "XDG_CONFIG_HOME" ? dir.path().c_str() : nullptr;
    }));
    SessionSettings settings(store, default_session_config());
    SessionConfig config = default_session_config();
    config.HostName = "127.0.0.1";
    config.PortNumber = silent.port_number();
    config.ConnectTimeout = 1;
    ASSERT_TRUE(settings.save_session_settings("Silent", true, config));
  }
  CliRun result = run_cli(dir, {"@Silent"}, "", 10000);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "Unable to open connection:\nNetwork error: Connection timed out\n");
  EXPECT_EQ(result.out, "#connecting to 127.0.0.1 (127.0.0.1) port " + silent.port() + "...\r\n");
}

}  // namespace
}  // namespace zelbar::testing
