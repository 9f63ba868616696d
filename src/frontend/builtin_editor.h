// Zelbar's own editor and viewer for remote-editing sessions, used when no
// program is set: a plain-text window per session, non-modal, several at
// once. Saving writes the session's file; closing the window ends the
// session as an external editor's exit would, so the same finishing path
// decides between the edited text and a cancellation.
#pragma once

#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <string>

#include "editsession/edit_sessions.h"

namespace zelbar {

class EditorWindow : public QWidget {
 public:
  EditorWindow(bool view, const std::string& title, std::string path);
  // Loads the file; false (with the system's text) when it cannot be read.
  bool load(std::string& error);
  // Writes the text to the file; false when it cannot.
  bool save();
  // Ends the session without asking about unsaved changes.
  void discard() {
    asking_ = false;
    close();
  }
  QPlainTextEdit& text() { return text_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QPlainTextEdit text_;
  std::string path_;
  bool view_;
  bool asking_ = true;
};

class BuiltinEditor : public EditorLauncher {
 public:
  BuiltinEditor() = default;
  // Windows still open when the client ends close without ending their
  // sessions: their files stay, as they do when an external editor outlives us.
  ~BuiltinEditor() override;
  BuiltinEditor(const BuiltinEditor&) = delete;
  BuiltinEditor& operator=(const BuiltinEditor&) = delete;

  ProgramId start(bool view, const std::string& title, const std::string& path, std::function<void()> on_exit,
                  std::string& error) override;
  void end(ProgramId program) override;
  // The window of a running session (for tests), or nullptr.
  EditorWindow* window(ProgramId program) const;

 private:
  std::map<ProgramId, QPointer<EditorWindow>> windows_;
  ProgramId next_id_ = 1;
};

}  // namespace zelbar
