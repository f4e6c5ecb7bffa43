/*
 * Builds a form's menus from actions: an item given no parent lands on the bar, and a parent gets
 * its submenu when its first child is added.
 */
#include "TMainMenu.h"

#include "TApplication.h"
#include "TForm.h"

#include <QMenuBar>

TMenuItem::TMenuItem(QObject* parent, const QString& name, const QString& caption)
    : QAction(caption, parent) {
  setObjectName(name);
  // OnClick is read when the action fires, so a handler may be assigned after construction.
  connect(this, &QAction::triggered, this, [this] { Application->Invoke(OnClick); });
}

TMainMenu::TMainMenu(TForm* owner) : QObject(owner), owner_(owner) {}

TMenuItem* TMainMenu::Add(TMenuItem* parent, const QString& name, const QString& caption) {
  auto* item = new TMenuItem(owner_, name, caption);
  if (!parent) {
    owner_->menuBar()->addAction(item);
    return item;
  }
  QMenu* submenu = parent->menu();
  if (!submenu) {
    submenu = new QMenu(owner_);
    parent->setMenu(submenu);
  }
  submenu->addAction(item);
  return item;
}
