// Server text through the engine: realistic MUD output (rooms, combat spam,
// tells, ANSI colours, a prompt after each block) fed block by block through
// engine_receive and the forced flush, with no definitions, with 50 actions
// and 50 markers, and with 500 actions and 50 markers. 100 MB per run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench_sinks.h"
#include "client/client.h"
#include "engine/parser.h"
#include "support/recording_platform.h"

namespace {

using namespace zelbar;

// define_actions and define_markers index this list with 40 written out as a number, so it must
// keep at least 40 entries; later ones would get no action or marker.
constexpr const char* kMonsters[] = {
    "orc",    "troll",  "goblin", "wolf",    "spider",  "rat",    "bear",    "wight",  "warg",   "dwarf",
    "hobbit", "elf",    "guard",  "ranger",  "bandit",  "crow",   "snake",   "boar",   "ghoul",  "ogre",
    "eagle",  "badger", "fox",    "hare",    "beggar",  "smith",  "miller",  "farmer", "priest", "knight",
    "archer", "witch",  "shade",  "barrow",  "lurker",  "hunter", "trapper", "raider", "thief",  "sentry"};
constexpr const char* kVerbs[] = {"hits", "slashes", "bites", "pierces", "crushes", "misses", "kicks", "scratches"};
constexpr const char* kWords[] = {"the", "old", "road", "winds", "through", "tall", "grass", "and", "low",
                                  "stone", "walls", "under", "grey", "skies", "where", "a", "cold", "wind",
                                  "blows", "from", "north", "hills", "beyond", "river", "ancient", "trees"};

struct Corpus {
  std::string text;
  // Offsets just past each block's prompt. A block runs from the previous offset, or 0 for the
  // first, up to its own.
  std::vector<std::size_t> block_ends;
  std::int64_t lines = 0;
};

// Appends to a Corpus it does not own. A block is one call to room, combat or chatter, then
// prompt, which records where the text ends; lines written without a later prompt would be counted
// but not fed.
class CorpusWriter {
 public:
  explicit CorpusWriter(Corpus& corpus) : c_(corpus) {}

  void room() {
    line("\033[1;36mThe " + pick(kWords) + " " + pick(kWords) + " of " + cap(pick(kWords)) + "\033[0m");
    int n = 2 + static_cast<int>(rng_() % 4);
    for (int i = 0; i < n; ++i) line(sentence(60 + static_cast<int>(rng_() % 15)));
    line("\033[32mExits: north, east, south.\033[0m");
    if (rng_() % 2) line("A " + pick(kMonsters) + " is standing here.");
  }
  void combat() {
    int n = 3 + static_cast<int>(rng_() % 6);
    for (int i = 0; i < n; ++i) {
      std::string m = pick(kMonsters);
      switch (rng_() % 4) {
        case 0: line("The " + m + " " + pick(kVerbs) + " you hard."); break;
        case 1: line("You " + std::string(pick(kVerbs)) + " the " + m + "."); break;
        case 2: line("\033[31mThe " + m + " is bleeding badly.\033[0m"); break;
        default: line("The " + m + " " + pick(kVerbs) + " the " + pick(kMonsters) + "."); break;
      }
    }
  }
  void chatter() {
    std::string who = cap(pick(kMonsters));
    switch (rng_() % 3) {
      case 0: line(who + " tells you '" + sentence(30) + "'"); break;
      case 1: line(who + " arrives from the " + pick(kWords) + "."); break;
      default: line(who + " says '" + sentence(25) + "'"); break;
    }
  }
  // Ends the block in mid-line, since nothing follows the "> ". The prompt counts as one line; the
  // empty line made by its leading CR LF is not counted.
  void prompt() {
    char text[48];
    std::snprintf(text, sizeof text, "\r\nHP:%d MV:%d> ", 20 + static_cast<int>(rng_() % 80),
                  30 + static_cast<int>(rng_() % 70));
    c_.text += text;
    ++c_.lines;
    c_.block_ends.push_back(c_.text.size());
  }
  std::size_t size() const { return c_.text.size(); }

 private:
  // Takes the array by reference so that N comes from its type, and returns std::string so that
  // callers can join the word to literals with +.
  template <std::size_t N>
  std::string pick(const char* const (&list)[N]) {
    return list[rng_() % N];
  }
  static std::string cap(std::string s) {
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
  }
  // Adds words until the text has at least length characters, then a full stop. As no word is
  // longer than 7 letters, sentence(30) gives 31 to 38 characters.
  std::string sentence(int length) {
    std::string s = cap(pick(kWords));
    while (static_cast<int>(s.size()) < length) s += " " + pick(kWords);
    return s + ".";
  }
  void line(const std::string& text) {
    c_.text += text;
    c_.text += "\r\n";
    ++c_.lines;
  }

  Corpus& c_;
  // The fixed seed gives one build the same corpus on every run, so its results can be compared.
  std::mt19937 rng_{20240611};
};

// Builds the text on the first call and returns the same object afterwards, so the three
// benchmarks feed identical bytes.
const Corpus& corpus() {
  static const Corpus made = [] {
    Corpus c;
    CorpusWriter w(c);
    std::mt19937 choose(7);
    // The size is checked between blocks, so the text ends with a whole prompt, at or a little
    // over 4,194,304 bytes.
    while (w.size() < 4 * 1024 * 1024) {
      int kind = static_cast<int>(choose() % 3);
      if (kind == 0) w.room();
      if (kind == 1) w.combat();
      if (kind == 2) w.chatter();
      w.prompt();
    }
    return c;
  }();
  return made;
}

struct Rig {
  explicit Rig(int actions, int markers) : client(platform, config()) {
    client.set_screen_sink(&screen);
    client.start(false);
    run("#option -info");
    run("#option -echo");
    define_actions(actions);
    define_markers(markers);
  }
  static SessionConfig config() {
    SessionConfig c = session_config_defaults(SettingsLocations{"/tmp/", ""});
    c.WendleConfig.clear();
    c.WendleExit = 0;
    return c;
  }
  void run(std::string line) { run_typed_line(client.engine(), line.data()); }

  // Plain patterns of the kinds players write, most of which never match.
  void define_actions(int count) {
    const char* forms[] = {"The %s hits you&1",   "^%s arrives from the &1.", "&1 tells you '%s&2'",
                           "The %s is dead!",     "$1 %s you hard.",          "^You feel %s.",
                           "&1 says '%s&2'",      "%s leaves &1."};
    for (int i = 0; i < count; ++i) {
      char pattern[128];
      // The 40 nouns and 8 forms give 320 different patterns; from there on the number keeps them
      // distinct. Action 45 becomes "^rat arrives from the &1.", and action 320 "The orc320 hits
      // you&1", a name the corpus does not contain.
      std::string noun = std::string(kMonsters[i % 40]) + (i >= 320 ? std::to_string(i) : "");
      std::snprintf(pattern, sizeof pattern, forms[(i / 40) % 8], noun.c_str());
      run("#action >a" + std::to_string(i) + " " + pattern + "=kill $1");
    }
  }
  void define_markers(int count) {
    const char* phrases[] = {"^You", "Exits:", "tells you", "$ hits you", "HP:",
                             "is dead!", "arrives from", "says '", "bleeding", "MV:"};
    for (int i = 0; i < count; ++i) {
      // With 50 markers each monster and each phrase is used once; a larger count would repeat the
      // phrases.
      std::string pattern = i < 40 ? kMonsters[i] : phrases[(i - 40) % 10];
      run("#mark " + pattern + "=" + (i % 3 ? "red" : "bold YELLOW on blue"));
    }
  }

  // The client is built on platform and is given the address of screen, so both are declared first
  // and outlive it.
  testing::RecordingPlatform platform;
  CountingScreen screen;
  Client client;
};

// Rig and corpus are made before the timed loop, so their cost is left out. One engine serves all
// iterations and keeps its state between them.
void feed_100_mb(benchmark::State& state, int actions, int markers) {
  Rig rig(actions, markers);
  const Corpus& c = corpus();
  Engine& engine = rig.client.engine();
  std::int64_t bytes = 0, lines = 0;
  for (auto _ : state) {
    std::size_t start = 0;
    for (std::size_t end : c.block_ends) {
      engine.engine_receive(c.text.data() + start, static_cast<std::int32_t>(end - start));
      engine.flush_received(true);
      engine.terminal_flush();
      start = end;
    }
    bytes += static_cast<std::int64_t>(c.text.size());
    lines += c.lines;
  }
  benchmark::DoNotOptimize(rig.screen.bytes);
  state.SetBytesProcessed(bytes);
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}

// 25 times 4,194,304 is 104,857,600 bytes. The fixed count gives every benchmark the same work
// instead of letting the library choose.
constexpr int kRunsFor100Mb = 25;  // of the 4 MB corpus

void BM_ServerText_NoDefinitions(benchmark::State& state) { feed_100_mb(state, 0, 0); }
void BM_ServerText_50Actions_50Markers(benchmark::State& state) { feed_100_mb(state, 50, 50); }
void BM_ServerText_500Actions_50Markers(benchmark::State& state) { feed_100_mb(state, 500, 50); }
BENCHMARK(BM_ServerText_NoDefinitions)->Iterations(kRunsFor100Mb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ServerText_50Actions_50Markers)->Iterations(kRunsFor100Mb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ServerText_500Actions_50Markers)->Iterations(kRunsFor100Mb)->Unit(benchmark::kMillisecond);

}  // namespace
