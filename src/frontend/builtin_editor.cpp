/*
 * Shows a session's file in a plain-text window and reports when that window is gone. start()
 * loads the file, keeps the window under a new id and ties on_exit to the window's destruction, so
 * a close by the user and one through end() take the same path. Saving writes the file but leaves
 * the session running.
 */
#include "frontend/builtin_editor.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QMessageBox>
#include <QShortcut>
#include <QVBoxLayout>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "frontend/display_text.h"

namespace zelbar {

EditorWindow::EditorWindow(bool view, const std::string& title, std::string path)
    : path_(std::move(path)), view_(view) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString::fromUtf8(title.c_str()) + (view ? QStringLiteral(" (view)") : QString()));
  text_.setReadOnly(view);
  text_.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  text_.setLineWrapMode(QPlainTextEdit::NoWrap);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The layout makes this window the parent of text_, which is a plain member. Members are
  // destroyed before the QWidget base deletes its children, so text_ is not deleted twice.
  layout->addWidget(&text_);
  auto* save_key = new QShortcut(QKeySequence::Save, this);
  connect(save_key, &QShortcut::activated, this, [this] { save(); });
  resize(640, 480);
}

bool EditorWindow::load(std::string& error) {
  std::ifstream in(path_, std::ios::binary);
  if (!in) {
    error = std::strerror(errno);
    return false;
  }
  std::stringstream bytes;
  bytes << in.rdbuf();
  text_.setPlainText(display_text_of(bytes.str()));
  text_.document()->setModified(false);
  return true;
}

bool EditorWindow::save() {
  if (view_) return true;
  std::ofstream out(path_, std::ios::binary | std::ios::trunc);
  out << bytes_of_display_text(text_.toPlainText());
  // Closing flushes the buffer, so a write that fails only then still shows in the check below.
  out.close();
  if (!out) {
    QMessageBox::warning(this, QStringLiteral("Zelbar Oops!"), QString::fromLocal8Bit(std::strerror(errno)));
    return false;
  }
  text_.document()->setModified(false);
  return true;
}

void EditorWindow::closeEvent(QCloseEvent* event) {
  if (asking_ && !view_ && text_.document()->isModified()) {
    auto answer = QMessageBox::question(this, windowTitle(), QStringLiteral("Send the changed text back?"),
                                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    // A failed save keeps the window open just as Cancel does, so the edited text is not lost.
    if (answer == QMessageBox::Cancel || (answer == QMessageBox::Save && !save())) {
      event->ignore();
      return;
    }
  }
  event->accept();
}

ProgramId BuiltinEditor::start(bool view, const std::string& title, const std::string& path,
                               std::function<void()> on_exit, std::string& error) {
  auto* window = new EditorWindow(view, title, path);
  if (!window->load(error)) {
    // destroyed is not connected yet, so a failed start does not call on_exit. Ids begin at 1,
    // which leaves 0 to mean failure.
    delete window;
    return 0;
  }
  ProgramId id = next_id_++;
  // The session ends when its window goes, however that happens.
  QObject::connect(window, &QObject::destroyed, [this, id, on_exit = std::move(on_exit)] {
    windows_.erase(id);
    on_exit();
  });
  windows_[id] = window;
  window->show();
  return id;
}

BuiltinEditor::~BuiltinEditor() {
  for (auto& [id, window] : windows_) {
    if (!window) continue;
    // Without this the delete would run the handler from start(), which erases from the map being
    // looped over and calls on_exit.
    QObject::disconnect(window, &QObject::destroyed, nullptr, nullptr);
    delete window.data();
  }
}

void BuiltinEditor::end(ProgramId program) {
  auto it = windows_.find(program);
  // Qt defers the deletion that follows the close to the event loop, so on_exit runs after this
  // call has returned.
  if (it != windows_.end() && it->second) it->second->discard();
}

EditorWindow* BuiltinEditor::window(ProgramId program) const {
  auto it = windows_.find(program);
  return it == windows_.end() ? nullptr : it->second.data();
}

}  // namespace zelbar
