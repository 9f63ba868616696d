// The two buffered data paths: screen output and server text.
#include <gtest/gtest.h>

#include <string>

#include "support/client_fixture.h"

namespace zelbar::testing {
namespace {

class DataPaths : public ClientFixture {
 protected:
  DataPaths() {
    // Each forced flush takes the unfinished line as it is; the wait for its
    // end is the held-lines tests' subject.
    client->config().LineHoldMs = 0;
    record_input_hooks();
  }
  void feed(const std::string& bytes) {
    engine().engine_receive(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  }
  // Server lines reach the screen with CR LF line ends.
  static std::string shown(const std::string& text) {
    std::string out;
    for (char c : text) {
      if (c == '\n') out += '\r';
      out += c;
    }
    return out;
  }
  std::string lines(int total, const std::string& last) {
    std::string text;
    while (static_cast<int>(text.size() + last.size()) < total) text += "x\n";
    text.resize(static_cast<std::size_t>(total) - last.size(), 'y');
    if (!text.empty()) text.back() = '\n';
    return text + last;
  }
};

TEST_F(DataPaths, ALongBlockEndingInAWordKeepsItsUnfinishedLine) {
  std::string block = lines(300, "abc");
  feed(block);
  engine().flush_received(true);
  EXPECT_EQ(screen(), shown(block.substr(0, 297)));
  EXPECT_EQ(engine().received_fill(), 3);
  EXPECT_EQ(engine().held_byte(), 'a');
  // The typed line is off the screen while the lines are written, and back
  // on the row after them.
  EXPECT_EQ(input_hooks.hides, 1);
  EXPECT_EQ(input_hooks.shows, 1);
}

TEST_F(DataPaths, ForcedFlushesThatProcessEverything) {
  struct Case {
    const char* name;
    std::string block;
  } cases[] = {
      {"prompt ending in a space", lines(300, "> ")},
      {"short block ending in a letter", lines(255, "abc")},
      {"last byte outside the letters", lines(300, "caf\xe9")},
      {"last byte below 0x41", lines(300, "hp:10")},
  };
  for (const Case& c : cases) {
    input_hooks.hides = input_hooks.shows = 0;
    feed(c.block);
    engine().flush_received(true);
    EXPECT_EQ(screen(), shown(c.block)) << c.name;
    EXPECT_EQ(engine().received_fill(), 0) << c.name;
    EXPECT_EQ(engine().held_byte(), 0) << c.name;
    EXPECT_EQ(input_hooks.hides, 1) << c.name;
    EXPECT_EQ(input_hooks.shows, 1) << c.name;
  }
}

TEST_F(DataPaths, AFullBufferWithoutLineEndIsHandedOverWhole) {
  std::string block(2048, 'z');
  feed(block);
  EXPECT_EQ(screen(), "");
  feed("!");
  // Wider than the terminal: a line of its own.
  EXPECT_EQ(screen(), block + "\r\n");
  EXPECT_EQ(engine().received_fill(), 1);
  EXPECT_EQ(engine().held_byte(), 0);  // nothing stayed when the 2048 bytes went
}

TEST_F(DataPaths, AFullBufferHandsOverItsCompleteLinesOnly) {
  std::string block = std::string(1000, 'a') + "\n" + std::string(1047, 'b');
  feed(block);
  feed("c");
  EXPECT_EQ(screen(), shown(block.substr(0, 1001)));
  EXPECT_EQ(engine().received_fill(), 1048);
  EXPECT_EQ(engine().held_byte(), 'b');
}

TEST_F(DataPaths, AForcedFlushOfAnEmptyBufferStillRedrawsTheInputLine) {
  engine().flush_received(true);
  EXPECT_EQ(input_hooks.hides, 1);
  EXPECT_EQ(input_hooks.shows, 1);
  EXPECT_EQ(screen(), "");
}

TEST_F(DataPaths, ScreenWriteFlushesOnlyWhenTheBufferIsFull) {
  EXPECT_EQ(engine().screen_write("", 0), -1);
  std::string text(2048, 'q');
  EXPECT_EQ(engine().screen_write(text), 2048);
  EXPECT_EQ(screen_sink.flushes, 0);
  EXPECT_EQ(engine().screen_write("r", 1), 1);
  EXPECT_EQ(screen_sink.flushes, 1);
  EXPECT_EQ(screen_sink.text, text);
  EXPECT_EQ(screen(), text + "r");
}

// Messages whose text ended in a bare LF (the #now echo, "#cancelled
// session", the bad-pattern message) left the next line starting in the
// middle of a row.
TEST_F(DataPaths, EngineMessageLinesEndInCrLfOnTheScreen) {
  struct Case {
    const char* text;
    const char* screen;
  } cases[] = {
      {"#cancelled session t (1)\n", "#cancelled session t (1)\r\n"},
      {"#kept\r\n", "#kept\r\n"},
      {"#one\n#two\r\n#three\n", "#one\r\n#two\r\n#three\r\n"},
      {"\n\n", "\r\n\r\n"},
      {"#no line end", "#no line end"},
  };
  for (const Case& c : cases) {
    engine().print_message("%s", c.text);
    EXPECT_EQ(screen(), c.screen) << c.text;
    engine().screen_print(c.text);
    EXPECT_EQ(screen(), c.screen) << c.text;
  }
}

TEST_F(DataPaths, LongMessagesAreNeverCut) {
  std::string long_name(700, 'n');
  engine().print_message("#unknown wendle command `%s'\r\n", long_name.c_str());
  EXPECT_EQ(screen(), "#unknown wendle command `" + long_name + "'\r\n");
}

}  // namespace
}  // namespace zelbar::testing

namespace zelbar::testing {
namespace {

// A terminal that answers the first byte it sees, as a status query would be
// answered through the echoing line discipline.
class AnsweringScreen : public ScreenSink {
 public:
  explicit AnsweringScreen(Engine& engine) : engine_(engine) {}
  void terminal_flush(const unsigned char* bytes, std::size_t count) override {
    // The answer goes out while the bytes are still being read.
    if (!answered_) {
      answered_ = true;
      engine_.screen_write("ANSWER");
    }
    text.append(reinterpret_cast<const char*>(bytes), count);
  }
  std::string text;

 private:
  Engine& engine_;
  bool answered_ = false;
};

TEST_F(DataPaths, AnswersWrittenDuringAFlushDoNotOverwriteWhatIsBeingShown) {
  AnsweringScreen answering(engine());
  client->set_screen_sink(&answering);
  engine().screen_write("status query");
  engine().terminal_flush();
  engine().terminal_flush();
  EXPECT_EQ(answering.text, "status queryANSWER");
}

}  // namespace
}  // namespace zelbar::testing
