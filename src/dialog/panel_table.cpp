/*
 * Answers what a form offers from the form itself and the fixed panel table.
 */
#include "dialog/panel_table.h"

namespace zelbar {

// The part is unnamed because every StartupPart belongs to the start-up form alone.
bool form_has(DialogForm form, StartupPart) { return form == DialogForm::kStartup; }

bool form_has_panel(DialogForm form, const PanelInfo& panel) {
  return !panel.startup_only || form == DialogForm::kStartup;
}

// The pointer refers into the static table, so it stays valid for the whole run.
const PanelInfo* find_panel(std::string_view name) {
  for (const PanelInfo& panel : kPanels)
    if (panel.name == name) return &panel;
  return nullptr;
}

}  // namespace zelbar
