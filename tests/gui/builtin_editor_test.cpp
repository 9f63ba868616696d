// Zelbar's own editor window for remote-editing sessions when no program is set.
#include <QApplication>
#include <QCloseEvent>

#include "frontend/builtin_editor.h"
#include "window_fixture.h"

namespace zelbar::testing {
namespace {

class BuiltinEditorTest : public WindowFixture {
 protected:
  BuiltinEditorTest() {
    config.WendleEditor.clear();
    config.WendlePager.clear();
    config.WendleTmp = directory.string();
  }
  // A message to edit begins with a line of M and an id, then has the title line and the text; one
  // to view has no id line, only title and text.
  void offer(const std::string& message, bool view) {
    window().session().client().edit_sessions().start_edit_session(message, view);
  }
  // Picks the editors out of the application's top-level windows by type. A window counts until it
  // is destroyed, so the cancel test waits for the number to fall.
  std::vector<EditorWindow*> editors() {
    std::vector<EditorWindow*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* e = dynamic_cast<EditorWindow*>(w)) found.push_back(e);
    return found;
  }
  bool sessions_done() { return window().session().client().edit_sessions().sessions().empty(); }
};

TEST_F(BuiltinEditorTest, ASavedChangeIsSentBackWhenTheWindowCloses) {
  offer("M42\nMy note\nhello\n", false);
  ASSERT_EQ(editors().size(), 1u);
  EditorWindow* editor = editors()[0];
  EXPECT_EQ(editor->windowTitle(), QStringLiteral("My note"));
  EXPECT_EQ(editor->text().toPlainText(), QStringLiteral("hello\n"));
  editor->text().setPlainText(QStringLiteral("hi \u00e9"));
  ASSERT_TRUE(editor->save());
  editor->close();
  ASSERT_TRUE(wait_for([&] { return sessions_done(); }));
  // The number after "~$#EE" is the length of what follows its line: "E42\n" is 4 bytes and "hi
  // \xe9\n" is 5, making 9. The é goes out as one byte, and a line break is added to the text,
  // which had none.
  EXPECT_EQ(connection.take(), "~$#EE9\nE42\nhi \xe9\n");
}

// No save() took place, so closing answers with C and the id, 3 bytes with the line break, in
// place of the text.
TEST_F(BuiltinEditorTest, ClosingUnchangedCancels) {
  offer("M7\nNote\nkeep\n", false);
  ASSERT_EQ(editors().size(), 1u);
  editors()[0]->close();
  ASSERT_TRUE(wait_for([&] { return sessions_done(); }));
  EXPECT_EQ(connection.take(), "~$#EE3\nC7\n");
}

TEST_F(BuiltinEditorTest, SeveralAtOnceAndCancelClosesOne) {
  offer("M1\nFirst\na\n", false);
  offer("M2\nSecond\nb\n", false);
  ASSERT_EQ(editors().size(), 2u);
  window().session().client().type_line("#cancel 1");
  ASSERT_TRUE(wait_for([&] { return editors().size() == 1; }));
  EXPECT_EQ(connection.take(), "~$#EE3\nC1\n~$#EE3\nC1\n");
  EXPECT_EQ(window().session().client().edit_sessions().sessions().size(), 1u);
}

TEST_F(BuiltinEditorTest, TheViewerIsReadOnlyAndSendsNothing) {
  offer("Help\nsome text\n", true);
  ASSERT_EQ(editors().size(), 1u);
  EXPECT_TRUE(editors()[0]->text().isReadOnly());
  editors()[0]->close();
  // Waiting for the session to end first makes the empty result below mean that nothing was sent,
  // not that it was read too early.
  ASSERT_TRUE(wait_for([&] { return sessions_done(); }));
  EXPECT_EQ(connection.take(), "");
}

}  // namespace
}  // namespace zelbar::testing
