#pragma once

#include <QAction>
#include <QMenu>
#include <functional>

class TForm;

// One item of a main menu; its object name is the item name ("UNOS1"). An item with items of
// its own opens its submenu and runs no handler.
class TMenuItem : public QAction {
public:
  TMenuItem(QObject* parent, const QString& name, const QString& caption);

  std::function<void()> OnClick;
};

// The menu bar of a form; owned by the form.
class TMainMenu : public QObject {
public:
  explicit TMainMenu(TForm* owner);

  // A new item after the existing items of parent; nullptr adds to the menu bar.
  TMenuItem* Add(TMenuItem* parent, const QString& name, const QString& caption);

private:
  TForm* owner_;
};
