// The baseline of bench_firstpaint: a bare Qt Widgets program showing a main window of the
// desk's main window's size with the same menu tree, ending after its first paint as the desk
// does with POSTDESK_EXIT_AFTER_FIRST_PAINT=1.

#include "app/FirstPaint.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <cmath>

namespace {

// The menu of the main window: a top entry, then its items; ">" opens a submenu, "<" closes it.
const char* const kMenus[][12] = {
    {"DOSTAVA", "UNOS"},
    {"ISPORUKA", "ISPORUCI"},
    {"KARTOVANJE", "UNOS PISAMA", "UNOS VRECA"},
    {"KARTE", "V KARTA", "PV KARTA", "Z KARTA", ">PE KARTA", "PE PISMA", "PE PAKETI(VAN VRECE)", "<",
     "OSTATKA"},
    {"POPISI", "VREDNOSNA PISMA", "PAKETI", "R INO", ">PE", "PE PISMA", "PE PAKETI(VAN VRECE)", "<"},
    {"SPISKOVI RAZMENE", "V SPISAK", "PV SPISAK", "Z SPISAK", ">PE SPISAK", "PE PAKETI", "PE PISMA", "<"},
    {"OSTATAK", "VREDNOSNA PISMA", "PAKETI", "R INO"},
    {"SERVIS", "KRAJ DANA"},
};

int Scaled(int designPixels) {
  return int(std::lround(designPixels * QGuiApplication::primaryScreen()->logicalDotsPerInch() / 96.0));
}

} // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QMainWindow window;
  window.setWindowTitle("NAVIGATOR");
  // The desk's 970 x 695 outer design pixels, less its frame of 4 and caption of 19.
  window.resize(Scaled(970 - 8), Scaled(695 - 8 - 19));
  for (const auto& entries : kMenus) {
    QMenu* menu = window.menuBar()->addMenu(entries[0]);
    QMenu* open = menu;
    for (int i = 1; i < 12 && entries[i]; ++i) {
      const QString entry = entries[i];
      if (entry == "<")
        open = menu;
      else if (entry.startsWith('>'))
        open = open->addMenu(entry.mid(1));
      else
        open->addAction(entry);
    }
  }
  window.show();
  ExitAfterFirstPaintWhenAsked(&window);
  return QApplication::exec();
}
