#include "dialog/plain_panels.h"

#include <QVBoxLayout>

#include "dialog/radio_choices.h"
#include "settings/scrollback_limit.h"

namespace zelbar {

TerminalPanel::TerminalPanel(const PanelContext& context, const PanelInfo& info)
    : SettingsPanel(context, info) {
  QVBoxLayout& options = add_group(column(), "Set various terminal options");
  add_bound_check_box(options, "Auto &wrap mode initially on", &SessionConfig::AutoWrapMode);
  add_bound_check_box(options, "&DEC Origin Mode initially on", &SessionConfig::DECOriginMode);
  add_bound_check_box(options, "Implicit CR in every &LF", &SessionConfig::LFImpliesCR);
  add_bound_check_box(options, "&Beep enabled", &SessionConfig::Beep);
  add_bound_check_box(options, "Use background colour to &erase screen", &SessionConfig::BCE);
  add_bound_check_box(options, "Enable bli&nking text", &SessionConfig::BlinkText);
  add_bound_check_box(options, "&Use local terminal line discipline", &SessionConfig::LdiscTerm);
  // The stretch goes last: it takes the spare height, so the groups stay together at the top when
  // the dialog is taller than they need.
  column().addStretch();
}

KeyboardPanel::KeyboardPanel(const PanelContext& context, const PanelInfo& info)
    : SettingsPanel(context, info) {
  QVBoxLayout& sequences = add_group(column(), "Change the sequences sent by:");
  // Button ids follow the order of the labels, so "Control-H" is 0 and "Control-? (127)" is 1.
  // Swapping the labels would swap what the stored setting means.
  bind_radio(add_radio_row(sequences, "The Backspace key", {"Control-&H", "Control-&? (127)"}, 2),
             &SessionConfig::BackspaceIsDelete);
  bind_radio(add_radio_row(sequences, "The Home and End keys", {"&Standard", "&rxvt"}, 2),
             &SessionConfig::RXVTHomeEnd);
  // The stored value is the button id itself, so the labels have to stay in the order of the modes
  // 0 to 3. Reading goes through function_keys_choice because a value with no button, such as 7,
  // must still check one; it shows as the first. A new button here also needs a higher
  // kFunctionKeyModes in radio_choices.cpp.
  bind_radio(add_radio_row(sequences, "The Function keys and keypad",
                           {"ESC[n&~", "&Linux", "&Xterm R6", "&VT400"}, 4),
             function_keys_choice,
             [](int button, SessionConfig& config) { config.LinuxFunctionKeys = button; });

  QVBoxLayout& keypad = add_group(column(), "Application keypad settings:");
  add_bound_check_box(keypad, "Application c&ursor keys totally disabled",
                      &SessionConfig::NoApplicationCursors);
  bind_radio(add_radio_row(keypad, "Initial state of cursor keys:", {"&Normal", "A&pplication"}, 2),
             &SessionConfig::ApplicationCursorKeys);
  add_bound_check_box(keypad, "Application ke&ypad keys totally disabled",
                      &SessionConfig::NoApplicationKeys);
  // Three buttons stand for two settings, ApplicationKeypad and NetHackKeypad, so a member pointer
  // is not enough. The labels must keep the order of the KeypadButton values.
  bind_radio(add_radio_row(keypad, "Initial state of numeric keypad:",
                           {"Nor&mal", "Appl&ication", "N&etHack"}, 3),
             keypad_choice, apply_keypad_choice);

  QVBoxLayout& extra = add_group(column(), "Enable extra keyboard features:");
  add_bound_check_box(extra, "Application and AltGr ac&t as Compose key", &SessionConfig::ComposeKey);
  column().addStretch();
}

WindowPanel::WindowPanel(const PanelContext& context, const PanelInfo& info)
    : SettingsPanel(context, info) {
  QVBoxLayout& size = add_group(column(), "Set the size of the window");
  std::vector<QLineEdit*> edits = add_labels_over_edits(size, {{"&Rows", 50}, {"Colu&mns", 50}});
  bind_number(edits[0], &SessionConfig::TermHeight);
  bind_number(edits[1], &SessionConfig::TermWidth);
  add_bound_check_box(size, "Loc&k window size against resizing", &SessionConfig::LockSize);

  QVBoxLayout& scrollback = add_group(column(), "Control the scrollback in the window");
  // Checked against the rows and columns above, as they are when it is left.
  bind_number(add_label_and_edit(scrollback, "Lines of &scrollback", 50), &SessionConfig::ScrollbackLines,
              [this](int lines) { return scrollback_refusal(lines, config().TermHeight, config().TermWidth); });
  add_bound_check_box(scrollback, "&Display scrollbar", &SessionConfig::ScrollBar);
  add_bound_check_box(scrollback, "Reset scrollback on &keypress", &SessionConfig::ScrollOnKey);
  add_bound_check_box(scrollback, "Reset scrollback on dis&play activity", &SessionConfig::ScrollOnDisp);

  QVBoxLayout& window = add_group(column(), "");
  add_bound_check_box(window, "&Warn before closing window", &SessionConfig::WarnOnClose);
  add_bound_check_box(window, "Window closes on ALT-F&4", &SessionConfig::AltF4);
  add_bound_check_box(window, "S&ystem menu appears on ALT-Space", &SessionConfig::AltSpace);
  add_bound_check_box(window, "System menu appears on A&LT alone", &SessionConfig::AltOnly);
  add_bound_check_box(window, "Ensure window is always on &top", &SessionConfig::AlwaysOnTop);
  column().addStretch();
}

TranslationPanel::TranslationPanel(const PanelContext& context, const PanelInfo& info)
    : SettingsPanel(context, info) {
  QVBoxLayout& drawing = add_group(column(), "Adjust how Tarno displays line drawing characters");
  // The button id is stored as FontVTMode unchanged, but reading is more lenient:
  // line_drawing_choice shows any value outside 0 to 2 as the last button. That fallback is button
  // 3, so the labels must remain four and in this order.
  bind_radio(add_radio_column(drawing, "Handling of line drawing characters:",
                              {"Font has &XWindows encoding", "Use font in &both ANSI and OEM modes",
                               "Use font in O&EM mode only", "&Poor man's line drawing (+, - and |)"}),
             line_drawing_choice, [](int button, SessionConfig& config) { config.FontVTMode = button; });

  QVBoxLayout& received = add_group(column(), "Enable character set translation on received data");
  // One choice is spread over three flags and the character set name, which is why both directions
  // need a function. The labels must follow the order of TranslationButton: UTF-8 is button 4, for
  // example.
  bind_radio(add_radio_column(received, "Character set translation:",
                              {"&None", "&KOI8 / Win-1251", "&ISO-8859-2 / Win-1250",
                               "&ISO-8859-2 / CP852", "&UTF-8"}),
             translation_choice, apply_translation_choice);

  QVBoxLayout& input = add_group(column(), "Enable character set translation on input data");
  add_bound_check_box(input, "CAP&S LOCK acts as cyrillic switch", &SessionConfig::CapsLockCyr);
  column().addStretch();
}

ConnectionPanel::ConnectionPanel(const PanelContext& context, const PanelInfo& info)
    : SettingsPanel(context, info) {
  // In the reconfiguration form these fields are not created at all, so nothing on this panel can
  // change the terminal type or user name of a running session.
  if (form_has(form(), StartupPart::kTerminalTypeAndUserName)) {
    QVBoxLayout& sent = add_group(column(), "Data to send to the server");
    bind_text(add_label_and_edit(sent, "Terminal-&type string", 50), &SessionConfig::TerminalType,
              kTerminalTypeSize);
    bind_text(add_label_and_edit(sent, "Auto-login &username", 50), &SessionConfig::UserName,
              kUserNameSize);
  }
  // This group stands outside the form checks, so the keepalive interval can be edited in both
  // forms.
  QVBoxLayout& keepalive = add_group(column(), "Sending of null packets to keep session active");
  bind_number(add_label_and_edit(keepalive, "Minutes between &keepalives (0 to turn off)", 25),
              &SessionConfig::PingInterval);
  // Checked separately from the group above because it is a different StartupPart, even though
  // form_has gives both the same answer today. The panel is therefore left with only the keepalive
  // group in the reconfiguration form.
  if (form_has(form(), StartupPart::kOpeningTheConnection)) {
    QVBoxLayout& opening = add_group(column(), "Opening the connection");
    add_bound_check_box(opening, "Use T&LS encryption", &SessionConfig::UseTLS);
    bind_number(add_label_and_edit(opening, "Seconds to wait for the connection (ti&meout)", 25),
                &SessionConfig::ConnectTimeout);
  }
  column().addStretch();
}

ZelbarPanel::ZelbarPanel(const PanelContext& context, const PanelInfo& info)
    : SettingsPanel(context, info) {
  QVBoxLayout& programs = add_group(column(), "Viewer && Editor Executables");
  bind_text(add_label_and_edit(programs, "Pager", 50), &SessionConfig::WendlePager, kWendlePathSize);
  bind_text(add_label_and_edit(programs, "Editor", 50), &SessionConfig::WendleEditor, kWendlePathSize);

  QVBoxLayout& files = add_group(column(), "Zelbar File Locations");
  bind_text(add_label_and_edit(files, "Zelbar Temporary Directory", 50), &SessionConfig::WendleTmp,
            kWendlePathSize);
  bind_text(add_label_and_edit(files, "Zelbar Config Directory", 50), &SessionConfig::WendleDir,
            kWendlePathSize);
  bind_text(add_label_and_edit(files, "Settings File", 50), &SessionConfig::WendleConfig,
            kWendlePathSize);
  add_bound_check_box(files, "Auto&Save Wendle config on exit", &SessionConfig::WendleExit);

  QVBoxLayout& scripts = add_group(column(), "Scripts");
  bind_number(add_label_and_edit(scripts, "Milliseconds an unfinished line waits for its end (0: none)", 25),
              &SessionConfig::LineHoldMs);
  bind_number(add_label_and_edit(scripts, "Seconds a \"!\" program may run (0: no limit)", 25),
              &SessionConfig::ProgramTimeout);
  column().addStretch();
}

}  // namespace zelbar
