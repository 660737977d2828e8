// Kept apart from the sequence: the dialog table speaks the host's window-system header,
// which must not meet the platform's own in one file.
#include "tests/standin/windowing/panel_page_template.h"

#include "resources/generator/dialog_template_bytes.h"
#include "resources/panel_dialog_table.h"

PageTemplate PanelPageTemplate() {
  PageTemplate t{DialogTemplateBytes(PANEL_DIALOG, PANEL_CONTROLS), {}};
  for (const DialogControlRow& row : PANEL_CONTROLS) t.ids.push_back(row.id);
  return t;
}
