// Receive throughput: a loopback server sends 100 MB of MUD text through
// Telnet; the socket layer and the Telnet protocol hand it to the engine
// (or, for comparison, to a sink that only counts). The same text also
// comes through MCCP2 (compressed beforehand, so the server costs nothing)
// and through TLS, beside plain Telnet in one run. Reports MB/s of text.
// Last, the time to open a TLS connection to a loopback server.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <zlib.h>

#include <atomic>
#include <csignal>
#include <string>
#include <thread>

#include "bench_sinks.h"
#include "client/client.h"
#include "net/socket_layer.h"
#include "net/telnet_backend.h"
#include "platform/posix_services.h"
#include "platform/windowless_platform.h"
#include "settings/session_config.h"

namespace zelbar {
namespace {

constexpr std::size_t kTotalBytes = 100u * 1000u * 1000u;

class DiscardScreen : public ScreenSink {
 public:
  void terminal_flush(const unsigned char*, std::size_t count) override { shown += count; }
  std::size_t shown = 0;
};

std::string mud_text_block() {
  const char* lines[] = {
      "\x1b[1;36mThe Great East Road\x1b[0m\r\n",
      "The road runs east and west between low grassy banks, worn by many feet.\r\n",
      "\x1b[32mExits: west, east, south.\x1b[0m\r\n",
      "Grimbold the dwarf says 'Have you seen the orcs near the ford this morning?'\r\n",
      "A large black crow flies in from the south, circles once, and lands on a branch.\r\n",
      "* > \xff\xf9",
  };
  std::string block;
  while (block.size() < 64 * 1024)
    for (const char* line : lines) block += line;
  return block;
}

enum class Layer { Plain, Mccp2, Tls };

// The whole stream of a run through MCCP2: the offer, the start, then the
// text deflated in one piece.
const std::string& compressed_stream(const std::string& block) {
  static const std::string stream = [&] {
    std::string out = "\xff\xfb\x56\xff\xfa\x56\xff\xf0";
    z_stream z{};
    deflateInit(&z, Z_DEFAULT_COMPRESSION);
    std::string chunk(1 << 20, '\0');
    for (std::size_t sent = 0; sent < kTotalBytes; sent += block.size()) {
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(block.data()));
      z.avail_in = static_cast<uInt>(block.size());
      bool last = sent + block.size() >= kTotalBytes;
      int code;
      do {
        z.next_out = reinterpret_cast<Bytef*>(chunk.data());
        z.avail_out = static_cast<uInt>(chunk.size());
        code = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
        out.append(chunk.data(), chunk.size() - z.avail_out);
      } while (z.avail_out == 0 || (last && code != Z_STREAM_END));
    }
    deflateEnd(&z);
    return out;
  }();
  return stream;
}

// A self-signed certificate for the loopback TLS server.
struct ServerContext {
  ServerContext() {
    // The server's TLS writes go through plain write(): a client that has
    // gone must not end the benchmark with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate), 0);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1,
                               -1, 0);
    X509_set_issuer_name(certificate, name);
    X509_sign(certificate, key, EVP_sha256());
    context = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(context, certificate);
    SSL_CTX_use_PrivateKey(context, key);
    X509_free(certificate);
    EVP_PKEY_free(key);
  }
  ~ServerContext() { SSL_CTX_free(context); }
  SSL_CTX* context;
};

void serve(int listen_fd, const std::string& block, Layer layer, SSL_CTX* tls) {
  int client = ::accept(listen_fd, nullptr, nullptr);
  SSL* ssl = nullptr;
  if (layer == Layer::Tls) {
    ssl = SSL_new(tls);
    SSL_set_fd(ssl, client);
    if (SSL_accept(ssl) != 1) {
      SSL_free(ssl);
      ::close(client);
      return;
    }
  }
  auto write_all = [&](const char* bytes, std::size_t count) {
    while (count > 0) {
      ssize_t n = ssl ? SSL_write(ssl, bytes, static_cast<int>(count)) : ::send(client, bytes, count, MSG_NOSIGNAL);
      if (n <= 0) return false;
      bytes += n;
      count -= static_cast<std::size_t>(n);
    }
    return true;
  };
  if (layer == Layer::Mccp2) {
    const std::string& stream = compressed_stream(block);
    write_all(stream.data(), stream.size());
  } else {
    for (std::size_t sent = 0; sent < kTotalBytes; sent += block.size())
      if (!write_all(block.data(), block.size())) break;
  }
  // End the stream, then read what the client sent until it closes: a
  // close with unread data would reset the connection and throw away what
  // the client has not read yet.
  if (ssl) SSL_shutdown(ssl);
  ::shutdown(client, SHUT_WR);
  char sink[4096];
  while (::recv(client, sink, sizeof sink, 0) > 0) {
  }
  if (ssl) SSL_free(ssl);
  ::close(client);
}

void receive_through_telnet(benchmark::State& state, bool into_engine, Layer layer = Layer::Plain) {
  const std::string block = mud_text_block();
  if (layer == Layer::Mccp2) compressed_stream(block);
  ServerContext server_context;
  std::size_t total = 0;
  for (auto _ : state) {
    PollLoop loop;
    WindowlessPlatform platform(loop);
    SessionConfig config;
    config.UseTLS = layer == Layer::Tls;
    config.TLSInsecure = layer == Layer::Tls;  // the certificate is self-signed
    Client client(platform, config);
    DiscardScreen screen;
    client.set_screen_sink(&screen);
    EngineFeedSink sink(into_engine ? &client.engine() : nullptr);
    SocketLayer sockets(platform, sink);
    TelnetBackend telnet(sockets, client.config(), sink);
    int port = 0;
    int listen_fd = listen_loopback(port);
    std::thread server(serve, listen_fd, std::cref(block), layer, server_context.context);
    telnet.open("127.0.0.1", port);
    while (!sink.closed) loop.run_once(1000);
    server.join();
    ::close(listen_fd);
    total += sink.received;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(total));
  state.counters["MB/s"] = benchmark::Counter(static_cast<double>(total) / 1e6, benchmark::Counter::kIsRate);
}

void BM_TelnetReceiveIntoEngine(benchmark::State& state) { receive_through_telnet(state, true); }
void BM_TelnetReceiveCountOnly(benchmark::State& state) { receive_through_telnet(state, false); }
void BM_Mccp2ReceiveIntoEngine(benchmark::State& state) { receive_through_telnet(state, true, Layer::Mccp2); }
void BM_Mccp2ReceiveCountOnly(benchmark::State& state) { receive_through_telnet(state, false, Layer::Mccp2); }
void BM_TlsReceiveIntoEngine(benchmark::State& state) { receive_through_telnet(state, true, Layer::Tls); }
void BM_TlsReceiveCountOnly(benchmark::State& state) { receive_through_telnet(state, false, Layer::Tls); }

BENCHMARK(BM_TelnetReceiveIntoEngine)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_TelnetReceiveCountOnly)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Mccp2ReceiveIntoEngine)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Mccp2ReceiveCountOnly)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_TlsReceiveIntoEngine)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_TlsReceiveCountOnly)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Opening a TLS connection to a loopback server: connect, handshake and the
// certificate check, until the back-end reports the connection up.
void BM_TlsConnect(benchmark::State& state) {
  ServerContext server_context;
  int port = 0;
  int listen_fd = listen_loopback(port);
  ::listen(listen_fd, 16);
  std::atomic<bool> stop{false};
  std::thread server([&] {
    while (!stop) {
      int client = ::accept(listen_fd, nullptr, nullptr);
      if (client < 0 || stop) break;
      SSL* ssl = SSL_new(server_context.context);
      SSL_set_fd(ssl, client);
      if (SSL_accept(ssl) == 1) SSL_shutdown(ssl);
      SSL_free(ssl);
      ::close(client);
    }
  });
  for (auto _ : state) {
    PollLoop loop;
    WindowlessPlatform platform(loop);
    SessionConfig config;
    config.UseTLS = 1;
    config.TLSInsecure = 1;
    EngineFeedSink sink(nullptr);
    SocketLayer sockets(platform, sink);
    TelnetBackend telnet(sockets, config, sink);
    telnet.open("127.0.0.1", port);
    while (!sink.opened && !sink.closed) loop.run_once(1000);
    if (!sink.opened) state.SkipWithError("the TLS connection did not open");
  }
  stop = true;
  ::shutdown(listen_fd, SHUT_RDWR);
  server.join();
  ::close(listen_fd);
}

BENCHMARK(BM_TlsConnect)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zelbar
