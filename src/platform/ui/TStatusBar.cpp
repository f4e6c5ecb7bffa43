/*
 * Makes a form's status bar and appends sunken labels as panels, whose index is the order of the
 * AddPanel calls.
 */
#include "TStatusBar.h"

#include "Design.h"
#include "TForm.h"

TStatusBar::TStatusBar(TForm* owner, int height) : QStatusBar(owner) {
  setSizeGripEnabled(false);
  setFixedHeight(Scaled(height));
  owner->setStatusBar(this);
}

void TStatusBar::AddPanel(int width) {
  auto* panel = new QLabel(this);
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setFixedWidth(Scaled(width));
  addWidget(panel);
  panels_.push_back(panel);
}
