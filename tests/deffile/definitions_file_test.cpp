// The definitions file: what a save writes, what a load restores, and what
// happens when either goes wrong.
#include "deffile/definitions_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "input/user_input.h"
#include "support/client_fixture.h"

namespace zelbar::testing {
namespace {

namespace fs = std::filesystem;

// Reads in binary, so that line ends and bytes such as \xe9 compare exactly as saved. A file that
// cannot be opened gives an empty string.
std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Gives each test an empty directory of its own and points the engine's save-file at "defs" inside
// it. The file itself does not exist until a test writes or saves it.
class DefinitionsFile : public ClientFixture {
 protected:
  // The process id keeps test programs running side by side apart. Removing the directory first
  // clears what an earlier run with the same id may have left.
  DefinitionsFile() : dir(fs::path(::testing::TempDir()) / ("zelbar_deffile_" + std::to_string(getpid()))) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    use_file(engine(), "defs");
  }
  // Owner rights come back first, because entries cannot be deleted from a directory that its
  // owner may not write. A test must leave dir itself in place, since permissions() throws for a
  // missing path.
  ~DefinitionsFile() override {
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir);
  }
  void use_file(Engine& e, const std::string& name) { e.resolve_definitions_path((dir / name).string()); }
  // A second client, as a new run of the program would be.
  std::unique_ptr<Client> fresh_client(RecordingScreen& screen) {
    // Shares the platform and the connection with the fixture's client, so what either one sends
    // lands in the same connection.sends. The save-file is named only after start(), which leaves
    // the loading of "defs" to the test. The caller's screen has to outlive the returned client,
    // which was given its address.
    auto c = std::make_unique<Client>(platform, test_session_config());
    c->set_screen_sink(&screen);
    c->set_connection(&connection);
    c->start(false);
    use_file(c->engine(), "defs");
    return c;
  }
  // The temporary stream closes at the end of the statement, so the whole text is on disk before a
  // test loads it.
  void write(const std::string& name, const std::string& text) { std::ofstream(dir / name, std::ios::binary) << text; }
  fs::path dir;
};

// A rich set of definitions: everything the file can hold.
constexpr const char* kRichDefinitions[] = {
    "#alias go={n|e|s}",
    "#alias say2=say $1 and \\| $2",
    "#alias x\\=y=look",
    "#action >+hp You are hit by &1.=#print ouch $1",
    "#action >-off ^The $1 leaves=follow $1",
    "#action %+re ^([a-z]+) says (.*)$=#print $1:$2",
    "#prompt >+pr &1>=#isprompt -1",
    "#gmcpaction >+hp Char.Vitals=#print (gmcp \"char.vitals.hp\" * 6)",
    "#gmcpaction >+name Char=#print of $1",
    "#gmcpaction >-quiet room.info=#print $0",
    "#gmcpaction %+talk ^Comm\\.=#print said $0",
    "#mark ^Exits=bold green",
    "#mark $ arrives=red on blue",
    "#mark danger&here=underline yellow",
    "#var @-3=42",
    "#var $-2=quote \" back\\\\slash \xe9t\xe9",
    "#var @hp=100",
    "#var $name=Sam \"the\" \\\\ brave \xff",
    "#bind F1 ^[OP=cast 'light'",
    "#bind Tab2 ^I=&complete-word",
    "#bind C-x ^X=&to-history",
    "#delim custom ,.",
    "#separator ;",
    "#init =look",
    "#setvar mem=200000",
    "#option +history +words -echo +speedwalk",
};

// Two files are compared instead of two sets of tables: save from the first client, load into a
// second, save again over the same "defs". Anything lost, reordered or quoted differently on the
// way changes the bytes.
TEST_F(DefinitionsFile, ARichSetOfDefinitionsRoundTripsByteForByte) {
  for (const char* line : kRichDefinitions) type(line);
  // Submitted lines fill the history and the completion words, which are saved too, as #put and
  // #add lines.
  client->submit_line("say one");
  client->submit_line("say two words");
  client->submit_line("say three");
  screen();
  ASSERT_EQ(save_definitions(engine(), input()), 1) << screen();
  std::string first = contents(dir / "defs");

  RecordingScreen screen2;
  auto second = fresh_client(screen2);
  ASSERT_EQ(load_definitions(second->engine(), second->input()), 1) << screen2.text;
  ASSERT_EQ(save_definitions(second->engine(), second->input()), 1);
  EXPECT_EQ(contents(dir / "defs"), first);

  // The loaded definitions behave as the originals did.
  second->flush_screen();
  // Both screens start empty here, so the comparison below sees only what the typed lines produce.
  screen2.text.clear();
  screen();
  for (const char* line : {"go", "say2 a b", "x=y", "#print $name", "#print $-2 @-3 @hp"}) {
    connection.sends.clear();
    type(line);
    std::string original = connection.sent() + screen();
    // The connection is shared, so the first client's sends must go before the second client types
    // the same line. Otherwise they would be counted for both.
    connection.sends.clear();
    second->type_line(line);
    second->flush_screen();
    EXPECT_EQ(connection.sent() + screen2.text, original) << line;
    screen2.text.clear();
  }
  // So do the GMCP actions.
  for (Client* c : {client.get(), second.get()}) {
    // With hp at 7 the first action prints 7 * 6 = 42, and the one on "Char" prints the full
    // message name after it: two actions run for one message. The action on room.info is off, so
    // the Room.Info text must not appear.
    c->gmcp().receive("Char.Vitals", R"({"hp":7})");
    c->gmcp().receive("Room.Info", R"({"name":"x"})");
    c->gmcp().receive("Comm.Channel.Text", R"({"text":"hi"})");
    c->flush_screen();
  }
  EXPECT_EQ(screen2.text, screen());
  EXPECT_NE(screen2.text.find("42\r\nof Char.Vitals\r\n"), std::string::npos) << screen2.text;
  EXPECT_NE(screen2.text.find(R"(said {"text":"hi"})"), std::string::npos) << screen2.text;
  EXPECT_EQ(screen2.text.find(R"({"name":"x"})"), std::string::npos) << screen2.text;
  // These settings would not show in the output compared above, so they are read from the engine
  // directly.
  EXPECT_EQ(second->engine().separator(), ';');
  EXPECT_EQ(second->engine().mem(), 200000);
  EXPECT_EQ(second->engine().init_command(), "look");
  EXPECT_TRUE(second->engine().option(kOptionSpeedwalk));
  EXPECT_FALSE(second->engine().option(kOptionEcho));
}

// The typed order differs on purpose from the order in the file: options are typed first but saved
// after the definitions, and alias b is typed before a but saved after it.
TEST_F(DefinitionsFile, TheLinesComeInTheirFixedOrder) {
  type("#option +history +words");
  type("#alias b=2");
  type("#alias a=1");
  type("#mark ^x=bold");
  type("#var @q=5");
  client->submit_line("say hello there");
  screen();
  ASSERT_EQ(save_definitions(engine(), input()), 1);
  std::string text = contents(dir / "defs");
  std::vector<std::string> firsts;
  std::istringstream lines(text);
  // Keeps the part of each line before its first space, or the whole line if there is none. The
  // variable therefore shows up as "#(@q", the start of an expression.
  for (std::string line; std::getline(lines, line);) firsts.push_back(line.substr(0, line.find(' ')));
  std::vector<std::string> expected_order = {"#savefile-version", "#delim", "#alias", "#alias", "#mark",
                                             "#(@q",              "#put",   "#add"};
  ASSERT_GE(firsts.size(), expected_order.size());
  for (std::size_t i = 0; i < expected_order.size(); ++i) EXPECT_EQ(firsts[i], expected_order[i]) << text;
  EXPECT_NE(text.find("#alias a=1\n#alias b=2\n"), std::string::npos);
  EXPECT_NE(text.find("#put say hello there\n"), std::string::npos);
  EXPECT_NE(text.find("#add say hello there\n"), std::string::npos);
  // Only +history and +words were typed, yet each name in these two lines carries a sign. A load
  // thus sets the options that are off as well as those that are on.
  EXPECT_NE(text.find("\n#option -exit +history +words -compact -debug +echo +info +keyecho -speedwalk\n"
                      "#option +wrap -autoprint -reprint -sendsize +autoclear -stripmatch\n"),
            std::string::npos);
}

TEST_F(DefinitionsFile, WordLinesStayBelowEightyCharacters) {
  type("#option +words");
  // Twenty words of five letters, from "waxyz" on. With a space each they take 120 characters, and
  // after "#add" only 12 fit below 80 (4 + 12 * 6 = 76), so at least two lines are needed.
  for (int i = 0; i < 20; ++i) type("#add w" + std::string(1, static_cast<char>('a' + i)) + "xyz");
  ASSERT_EQ(save_definitions(engine(), input()), 1);
  std::istringstream lines(contents(dir / "defs"));
  int add_lines = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("#add", 0) != 0) continue;
    ++add_lines;
    EXPECT_LT(line.size(), 80u) << line;
  }
  EXPECT_GE(add_lines, 2);
}

// The file's only line is an alias, with no #savefile-version before it. The load then adds key
// bindings, the aliases for older commands and a mem limit of 1048576, and names each in its
// output.
TEST_F(DefinitionsFile, AFileWithoutAVersionGetsTheCompatibilityDefinitions) {
  write("defs", "#alias x=y\n");
  screen();
  type("#load");
  EXPECT_EQ(screen(),
            "#warning: config file is from an older version\r\n"
            "#default keypad settings loaded\r\n"
            "#default editing keys settings loaded\r\n"
            "#compatibility aliases loaded:\r\n\t#compact, #debug, #echo, #info, #keyecho, #speedwalk, #wrap\r\n"
            "#compatibility aliases loaded:\r\n\t#lines, #settimer\r\n"
            "#max text/strings length set to 1048576 bytes\r\n\tuse `#setvar mem' to change it\r\n\r\n#wait...ok\r\n");
  EXPECT_EQ(engine().mem(), 1048576);
  // Typing the command shows that the compatibility alias works and was not merely announced.
  type("#lines 30");
  EXPECT_EQ(engine().lines(), 30);
}

TEST_F(DefinitionsFile, AMissingFinalLineBreakIsReportedAndThatLineNotRun) {
  write("defs", "#savefile-version 6\n#alias a=1\n#alias b=2");
  screen();
  // The result is still 1: the lines before the cut-off one count as loaded, and the error is only
  // printed.
  EXPECT_EQ(load_definitions(engine(), input()), 1);
  EXPECT_EQ(screen(), "#error: missing newline at end of file `" + (dir / "defs").string() + "'\r\n");
  EXPECT_NE(engine().aliases().table().find("a"), nullptr);
  EXPECT_EQ(engine().aliases().table().find("b"), nullptr);
}

TEST_F(DefinitionsFile, AFailingLineReportsItsErrorAndTheNextLineStillLoads) {
  // The good #option line at the end matters: an error on the last line would fail the whole load,
  // as the next test shows. The alias line ends in "\r\n" and must still define a.
  write("defs", "#savefile-version 6\n#(1+)\n#alias a=1\r\n#option +info\n");
  screen();
  EXPECT_EQ(load_definitions(engine(), input()), 1);
  EXPECT_NE(screen().find("#error: "), std::string::npos);
  EXPECT_NE(engine().aliases().table().find("a"), nullptr);
}

// The only failing line is the last one. #load then puts the default bindings in place of the
// present ones, so F9, bound before the load, is gone and KP8 is there.
TEST_F(DefinitionsFile, AnErrorOnTheLastLineFailsTheLoadAndFallsBackToDefaultBindings) {
  type("#bind F9 ^[[20~=special");
  write("defs", "#savefile-version 6\n#option +info\n#(1+)\n");
  screen();
  type("#load");
  std::string out = screen();
  EXPECT_NE(out.find("#emergency loaded default settings.\r\n"), std::string::npos) << out;
  EXPECT_EQ(input().bindings().find("F9"), nullptr);
  EXPECT_NE(input().bindings().find("KP8"), nullptr);
  EXPECT_EQ(engine().mem(), 1048576);
}

// Only a regular file is read: a device without end, a FIFO without a
// writer and a directory are refused at once and change nothing.
TEST_F(DefinitionsFile, AFileThatIsNotRegularIsRefusedAtOnce) {
  // No process opens the other end, so a plain blocking open for reading would hang the test
  // instead of failing it.
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_directories(dir / "folder");
  struct Case {
    std::string path, reason;
  } cases[] = {
      {"/dev/zero", "not a regular file"},
      {(dir / "fifo").string(), "not a regular file"},
      {(dir / "folder").string(), "Is a directory"},
  };
  type("#alias kept=yes");
  for (const Case& c : cases) {
    screen();
    type("#load " + c.path);
    // The name becomes the save-file before the file is opened, so its message comes first and it
    // stays set although the load fails.
    EXPECT_EQ(screen(), "#save-file set to `" + c.path + "'\r\n#error: cannot open file `" + c.path + "': " +
                            c.reason + "\r\n")
        << c.path;
    EXPECT_NE(engine().aliases().table().find("kept"), nullptr) << c.path;
  }
}

// Whatever mem allows (0: no limit), a line stops growing at 1 MiB.
TEST_F(DefinitionsFile, ALineWithoutEndIsBoundedWhateverTheMemLimit) {
  // The last line holds 2 MiB and no line break, twice the fixed bound. Neither mem value below
  // would stop it: 0 means no limit and 4 << 20 is 4 MiB.
  write("defs", "#savefile-version 6\n#alias a=1\n#alias b=" + std::string(2 << 20, 'x'));
  for (std::int32_t mem : {0, 4 << 20}) {
    engine().set_mem(mem);
    screen();
    // Unlike a short line without its line break, which still gives 1, an overlong one fails the
    // load. Alias a, read before it, stays defined.
    EXPECT_EQ(load_definitions(engine(), input()), -1) << mem;
    EXPECT_EQ(screen(), "#error: text/string longer than limit, discarded.\r\n") << mem;
    EXPECT_NE(engine().aliases().table().find("a"), nullptr);
  }
}

TEST_F(DefinitionsFile, AFailedSaveLeavesThePreviousFileIntact) {
  type("#alias old=1");
  ASSERT_EQ(save_definitions(engine(), input()), 1);
  std::string before = contents(dir / "defs");
  // Makes the second save differ from the first, so that a "defs" overwritten in part or in full
  // would show in the comparison at the end.
  type("#alias new=2");
  // A file system that is full: every temporary name this process can pick
  // leads to /dev/full, so the text cannot be written.
  for (int r = 0; r < 128; ++r)
    fs::create_symlink("/dev/full", dir / ("tmpsav" + std::to_string(getpid()) + std::to_string(r)));
  screen();
  EXPECT_EQ(save_definitions(engine(), input()), -1);
  EXPECT_NE(screen().find("#error: cannot write to temporary file `"), std::string::npos);
  EXPECT_EQ(contents(dir / "defs"), before);
}

TEST_F(DefinitionsFile, SavingAfterAnErrorIsRefused) {
  // Any save is refused while an error is pending, before a file is made: "defs" does not exist
  // afterwards.
  engine().set_error(5);
  EXPECT_EQ(save_definitions(engine(), input()), -1);
  EXPECT_EQ(screen(), "#will not save after an error!\r\n");
  EXPECT_FALSE(fs::exists(dir / "defs"));
}

// Stands outside the fixture because the client must meet the missing file in its own start(). The
// parent directory is removed as well, so saving has to create the directories and not just the
// file.
TEST(DefinitionsFileStartUp, AMissingFileSaysNothingAndTheFirstSaveCreatesIt) {
  fs::path data = fs::path(::testing::TempDir()) / ("zelbar_data_" + std::to_string(getpid())) / "zelbar";
  fs::remove_all(data.parent_path());
  RecordingPlatform platform;
  RecordingScreen screen;
  SessionConfig config = test_session_config();
  config.WendleDir = data.string() + "/";
  config.WendleConfig = "definitions";
  config.WendleExit = 1;
  {
    Client client(platform, config);
    client.set_screen_sink(&screen);
    client.start(false);
    client.flush_screen();
    EXPECT_EQ(screen.text, "");
    client.type_line("#alias kept=look");
    // No #save is typed, so the file checked below comes from ending the session.
    client.type_line("#quit");
    client.flush_screen();
    EXPECT_EQ(platform.close_requests, 1);
  }
  ASSERT_TRUE(fs::exists(data / "definitions"));
  // Loads the file in start() alone, with no #load typed. The first client is gone by then, as its
  // block has ended.
  Client again(platform, config);
  again.set_screen_sink(&screen);
  again.start(false);
  EXPECT_NE(again.engine().aliases().table().find("kept"), nullptr);
  fs::remove_all(data.parent_path());
}

// With a data directory, "#file =" once named the directory itself: a later
// #save failed and left its temporary file there.
TEST_F(DefinitionsFile, AnEmptyFileNameLeavesNoSaveFileBesideTheDataDirectory) {
  SessionConfig config = test_session_config();
  config.WendleDir = dir.string();
  RecordingScreen shown;
  Client c(platform, config);
  c.set_screen_sink(&shown);
  c.start(false);
  c.type_line("#file =");
  EXPECT_EQ(c.engine().definitions_path(), "");
  c.type_line("#save");
  c.flush_screen();
  // The first message answers "#file =", the other two answer #save. Nothing was ever saved to the
  // fixture's directory, so a file found there could only come from this client.
  EXPECT_EQ(shown.text, "#save-file is now undefined.\r\n#save-file not defined.\r\n#warning: no save-file defined!\r\n");
  EXPECT_TRUE(fs::is_empty(dir));
}

// The steps build on each other: #save with a path also sets the save-file, which is why the #load
// after it needs no name.
TEST_F(DefinitionsFile, FileSaveAndLoadCommands) {
  type("#file =");
  EXPECT_EQ(screen(), "#save-file is now undefined.\r\n");
  type("#file");
  EXPECT_EQ(screen(), "#save-file not defined.\r\n");
  type("#load");
  EXPECT_EQ(screen(), "#save-file not defined.\r\n");
  std::string path = (dir / "other").string();
  type("#save " + path);
  EXPECT_EQ(screen(), "#save-file set to `" + path + "'\r\n#settings saved to file.\r\n");
  type("#load");
  EXPECT_EQ(screen(), "#settings loaded from file.\r\n");
  type("#load " + (dir / "nosuch").string());
  EXPECT_NE(screen().find("#error: cannot open file `"), std::string::npos);
}

}  // namespace
}  // namespace zelbar::testing
