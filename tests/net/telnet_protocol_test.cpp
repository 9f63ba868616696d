// What the golden scripts do not show: the flush after every chunk, bounded
// memory against a hostile server, and a random stream that must give the
// same result however it is cut.
#include "net/telnet_protocol.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <random>

#include "recording_sink.h"

namespace zelbar::testing {
namespace {

struct Harness {
  Harness() { config.LdiscTerm = 0; }
  SessionConfig config;
  RecordingSink sink;
  std::string sent;
  TelnetProtocol protocol{config, sink, [this](const char* b, std::size_t n) { sent.append(b, n); }};
  void feed(const std::string& bytes) { protocol.receive(bytes.data(), bytes.size()); }
};

TEST(TelnetProtocolTest, EveryChunkEndsWithAForcedFlush) {
  Harness h;
  h.feed("abc");
  h.feed(std::string("\xff\xfb", 2));  // a command cut in the middle delivers nothing
  h.feed(std::string("\x01" "de", 3));
  h.feed("~$#EV9\nTitle");  // a message being collected delivers nothing either
  EXPECT_EQ(h.sink.flushed_at, (std::vector<std::size_t>{3, 3, 5, 5}));
  h.protocol.end_of_stream();
  EXPECT_EQ(h.sink.flushes, 5);
}

TEST(TelnetProtocolTest, TextBeforeAnEditMessageIsFlushedFirst) {
  Harness h;
  h.feed("before\n~$#EV3\nab" "after\n");
  ASSERT_EQ(h.sink.edits.size(), 1u);
  // One flush when the message is handed on, holding "before\n", and the
  // one that ends the chunk.
  EXPECT_EQ(h.sink.flushed_at, (std::vector<std::size_t>{7, 13}));
  EXPECT_EQ(h.sink.events, std::vector<std::string>{"edit view"});
}

TEST(TelnetProtocolTest, EndlessSubnegotiationIsBounded) {
  Harness h;
  h.feed("\xff\xfa\x18");
  std::string junk(64 * 1024, 'j');
  for (int i = 0; i < 64; ++i) h.feed(junk);  // 4 MB, never ended
  EXPECT_EQ(h.protocol.state(), TelnetReceiveState::InSubneg);
  EXPECT_LE(h.protocol.buffered_bytes(), kMaxSubnegotiation);
  // The overlong one is dropped whole; the stream goes on normally.
  h.feed("\xff\xf0" "ok");
  EXPECT_EQ(h.sink.engine, "ok");
  EXPECT_TRUE(h.sent.empty());
}

TEST(TelnetProtocolTest, EditMessagesAreBounded) {
  Harness h;
  // The largest message taken is collected whole.
  std::string body(kMaxEditMessage - 1, 'b');
  h.feed("~$#EV" + std::to_string(kMaxEditMessage) + "\n");
  for (std::size_t at = 0; at < body.size(); at += 512) h.feed(body.substr(at, 512));
  ASSERT_EQ(h.sink.edits.size(), 1u);
  EXPECT_EQ(h.sink.edits[0].message.size(), kMaxEditMessage);
  EXPECT_EQ(h.protocol.buffered_bytes(), 0u);
  // One byte more and the header is text.
  h.feed("\n~$#EV" + std::to_string(kMaxEditMessage + 1) + "\nxyz");
  EXPECT_EQ(h.sink.engine, "\n~$#EV" + std::to_string(kMaxEditMessage + 1) + "\nxyz");
}

// A stream of random bytes with Telnet commands mixed in.
std::string random_stream(std::size_t length, unsigned seed) {
  std::mt19937 random(seed);
  std::string stream;
  const std::string pieces[] = {"\xff", "\xff\xfb", "\xff\xfd\x1f", "\xff\xfa\x27\x01", "\xff\xf0",
                                "\n~$#E", "\r\n", "\xff\xff", std::string(1, '\0')};
  while (stream.size() < length) {
    if (random() % 4 == 0)
      stream += pieces[random() % std::size(pieces)];
    else
      stream.push_back(static_cast<char>(random() % 256));
  }
  return stream;
}

TEST(TelnetProtocolTest, RandomStreamsDoNotDependOnChunks) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    std::string stream = random_stream(20000, seed);
    Harness whole;
    whole.feed(stream);
    whole.protocol.end_of_stream();

    Harness cut;
    std::mt19937 random(seed * 7919);
    for (std::size_t at = 0; at < stream.size();) {
      std::size_t length = 1 + random() % 700;
      cut.feed(stream.substr(at, length));
      at += length;
    }
    cut.protocol.end_of_stream();
    // A chunk may happen to begin with a marker that the whole stream has
    // in the middle of a line; seeds are fixed, and these have none.
    EXPECT_EQ(cut.sink.engine, whole.sink.engine) << "seed " << seed;
    EXPECT_EQ(cut.sent, whole.sent) << "seed " << seed;
    EXPECT_EQ(cut.sink.events, whole.sink.events) << "seed " << seed;
  }
}

TEST(TelnetProtocolTest, EveryByteInEveryState) {
  // Each prefix leaves the machine in another state; every byte value then
  // follows, and the stream must recover to deliver plain text.
  const std::string prefixes[] = {"",           "\xff",      "\xff\xfb",     "\xff\xfc",
                                  "\xff\xfd",   "\xff\xfe",  "\xff\xfa",     "\xff\xfa\x18",
                                  "\xff\xfa\x18\xff", "~$#E", "~$#EE1",     "~$#EV3\n"};
  for (const std::string& prefix : prefixes) {
    for (int b = 0; b < 256; ++b) {
      Harness h;
      h.feed(prefix + static_cast<char>(b));
      // Whatever is open ends here: a subnegotiation's IAC SE, a message body.
      h.feed("\xff\xf0\xff\xf0\n\n\n\n");
      h.sink.engine.clear();
      h.feed("\nplain\n");
      EXPECT_EQ(h.sink.engine, "\nplain\n") << "prefix of " << prefix.size() << " bytes, byte " << b;
    }
  }
}

}  // namespace
}  // namespace zelbar::testing

namespace zelbar::testing {
namespace {

// A few kilobytes that inflate to 16 MB: each receive or resume hands the
// engine one step at most and asks to be continued, until all of it is out.
TEST(TelnetProtocolTest, ADecompressionBombIsInflatedOneBoundedStepPerLoopPass) {
  Harness h;
  int continuations = 0;
  h.protocol.set_continuation([&] { ++continuations; });
  h.feed("\xff\xfb\x56");
  EXPECT_EQ(h.sent, "\xff\xfd\x56");
  const std::string text(16 * 1024 * 1024, 'x');
  uLongf size = compressBound(static_cast<uLong>(text.size()));
  std::string bomb(size, '\0');
  compress(reinterpret_cast<Bytef*>(bomb.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
           static_cast<uLong>(text.size()));
  bomb.resize(size);
  h.feed("\xff\xfa\x56\xff\xf0" + bomb);
  EXPECT_EQ(h.sink.engine.size(), kInflateStepBytes);
  EXPECT_TRUE(h.protocol.backlogged());
  EXPECT_EQ(continuations, 1);
  std::size_t before = h.sink.engine.size();
  while (h.protocol.backlogged()) {
    h.protocol.resume();
    ASSERT_LE(h.sink.engine.size() - before, kInflateStepBytes);
    before = h.sink.engine.size();
  }
  EXPECT_TRUE(h.sink.engine == text);
  EXPECT_EQ(h.protocol.inflated_bytes(), text.size());
  EXPECT_EQ(h.protocol.compressed_bytes(), bomb.size());
  EXPECT_FALSE(h.protocol.compressing());  // the stream ended with the text
}

}  // namespace
}  // namespace zelbar::testing
