// The window against a real server that speaks UTF-8: TinyMUX on loopback,
// run as a black box. CHARSET makes the session UTF-8 on the way, and a
// player's line is painted as its characters, each in its own cell.
#include <QColor>
#include <QString>
#include <string>

#include "../integration/processes.h"
#include "../integration/tinymux_server.h"
#include "frontend/terminal_text.h"
#include "net/loopback.h"
#include "settings/session_config.h"
#include "terminal/cell.h"
#include "window_fixture.h"

namespace zelbar::testing {
namespace {

class TinyMuxWindow : public WindowFixture {
 protected:
  void type_line(const std::string& line) {
    UserInput& input = window().session().client().input();
    input.select_local_discipline();
    for (char key : line + "\r") input.discipline_input(std::string_view(&key, 1));
    window().session().flush_and_refresh();
  }
  // The screen row (counted from the top of the view) that holds text; -1 if none.
  int view_row_holding(const std::u32string& text) {
    Terminal& terminal = window().session().terminal();
    for (int r = 0; r < terminal.rows(); ++r)
      if (row_characters(terminal, terminal.view_top() + r).find(text) != std::u32string::npos) return r;
    return -1;
  }
  std::string screen() {
    Terminal& terminal = window().session().terminal();
    std::string all;
    for (int r = 0; r < terminal.rows(); ++r) {
      const std::u32string text = row_characters(terminal, terminal.view_top() + r);
      all += QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size())).toStdString() + "\n";
    }
    return all;
  }
};

TEST_F(TinyMuxWindow, APlayersUtf8LineIsPaintedCharacterByCharacter) {
  if (!TinyMuxServer::installed()) GTEST_SKIP() << "tinymux is not installed (make deps installs it)";
  ScratchDir dir;
  const int port = unused_loopback_port();
  TinyMuxServer server(dir, port);
  ASSERT_TRUE(server.up());
  config.HostName = "127.0.0.1";
  config.PortNumber = port;
  ASSERT_TRUE(window().session().choose_backend());
  ASSERT_FALSE(window().open_connection());
  window().show_and_start();
  // The server asks for UTF-8 while it greets; a login typed before the
  // greeting ends is answered with the greeting again.
  ASSERT_TRUE(wait_for([&] { return session_uses_utf8(window().session().client().config()); }, 10000));
  ASSERT_TRUE(wait_for([&] { return view_row_holding(U"\"QUIT\"") >= 0; }, 10000)) << screen();
  type_line(kTinyMuxLogin);
  ASSERT_TRUE(wait_for([&] { return view_row_holding(U"Last connect") >= 0; }, 10000)) << screen();
  type_line("say caf\xC3\xA9 \xE2\x9C\x93 \xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82");
  const std::u32string said = U"You say, \u201Ccaf\u00E9 \u2713 \u043F\u0440\u0438\u0432\u0435\u0442\u201D";
  ASSERT_TRUE(wait_for([&] { return view_row_holding(said) >= 0; }, 10000)) << screen();
  const int row = view_row_holding(said);
  Terminal& terminal = window().session().terminal();
  const Cell* cells = terminal.row_cells(terminal.view_top() + row);
  const QColor kGrey(187, 187, 187);
  for (char32_t wanted : {U'\u00E9', U'\u2713', U'\u043F', U'\u0442'}) {
    int column = 0;
    while (column < terminal.cols() && cell_code(cells[column]) != wanted) ++column;
    ASSERT_LT(column, terminal.cols()) << static_cast<unsigned>(wanted);
    // Painting follows the frame clock, so the row may still be on its way.
    EXPECT_TRUE(wait_for([&] { return cell_has(column, row, kGrey); }))
        << "no ink in the cell of U+" << std::hex << static_cast<unsigned>(wanted);
    // One cell each: the next character starts in the next cell.
    EXPECT_NE(cell_code(cells[column + 1]), wanted);
  }
  type_line("QUIT");
}

}  // namespace
}  // namespace zelbar::testing
