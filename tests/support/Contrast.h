#pragma once

// How far the texts, lines and buttons' marks of a window stand out from their grounds, measured
// from a picture of the window, by the contrast ratio of the web's contrast guidelines.

#include "platform/ui/TForm.h"
#include "platform/ui/TShape.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

// A theme of the given grounds and inks; the selection is dark enough for its white text.
inline QPalette Theme(const QColor& ground, const QColor& field, const QColor& ink, const QColor& highlight) {
  QPalette theme;
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    for (const auto role : {QPalette::Window, QPalette::Button})
      theme.setColor(group, role, ground);
    for (const auto role : {QPalette::Base, QPalette::AlternateBase})
      theme.setColor(group, role, field);
    for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
      theme.setColor(group, role, group == QPalette::Disabled ? QColor(128, 128, 128) : ink);
    theme.setColor(group, QPalette::Midlight, ground.lighter(115));
    theme.setColor(group, QPalette::Highlight, highlight);
    theme.setColor(group, QPalette::HighlightedText, Qt::white);
  }
  return theme;
}

// The test rows of the themes the windows are measured in: a light one and a dark one.
inline void AddThemeRows() {
  QTest::addColumn<QPalette>("theme");
  QTest::newRow("light") << Theme(QColor(240, 240, 240), Qt::white, Qt::black, QColor(0, 84, 166));
  QTest::newRow("dark") << Theme(QColor(53, 53, 53), QColor(35, 35, 35), QColor(220, 220, 220),
                                 QColor(30, 90, 160));
}

// An item and a bag count, so that every grid shows a row to measure.
inline const QStringList contrastItems{
    "INSERT INTO PISMA (BROJPOSILJKE, VRSTA, DATUM, PRPOSTA, PRIMALAC, REDNIBROJ) "
    "VALUES ('RR000000001RS', '1-VV', '2024-03-15', 24680, 'PETROVIC MARKO', '1')"};
inline const QStringList contrastBagCounts{"INSERT INTO VRECE VALUES (1, 2, 3, 4, 5)"};

// The relative luminance of a colour, as the contrast guidelines for the web define it.
inline double Luminance(const QColor& colour) {
  const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

// 1:1 for the same colour up to 21:1 for black on white.
inline double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// How a text stands out in a region of a window's picture: the ground is the region's commonest
// colour, the ink the pixel that stands out from it most (the core of a glyph's stem, where
// smoothing leaves the text's own colour).
// With `coloured`, only the pixels of a coloured picture (the themes' inks and grounds are grey)
// count as ink.
inline double InkContrast(const QImage& picture, const QRect& region, bool coloured = false) {
  std::map<QRgb, int> counts;
  const QRect inside = region.intersected(picture.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x)
      ++counts[picture.pixel(x, y)];
  if (counts.empty()) return 0;
  const QColor ground = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                          return a.second < b.second;
                        })->first;
  double best = coloured ? 0 : 1;
  for (const auto& [rgb, count] : counts)
    if (!coloured || QColor(rgb).hsvSaturationF() > 0.2)
      best = std::max(best, ContrastRatio(QColor(rgb), ground));
  return best;
}

// The regions of a window (in its own coordinates) where a text is drawn, each named for the
// message of a failure: labels, the status bar's panels, edits, buttons, check boxes, the menu
// bar's items, a grid's titles and filled cells. A control that is switched off draws its text
// faint on purpose, and is left out.
inline std::vector<std::pair<QString, QRect>> TextRegions(TForm* form) {
  std::vector<std::pair<QString, QRect>> regions;
  const auto add = [&](const QString& what, QWidget* w, const QRect& local) {
    regions.emplace_back(form->Caption() + ": " + what, QRect(w->mapTo(form, local.topLeft()), local.size()));
  };
  for (QWidget* w : form->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(form) || !w->isEnabled()) continue;
    if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty())
      add("label " + label->text(), label, label->contentsRect());
    else if (auto* edit = qobject_cast<QLineEdit*>(w); edit && !edit->text().isEmpty())
      add("edit " + edit->text(), edit, edit->rect().adjusted(3, 3, -3, -3));
    else if (auto* box = qobject_cast<QCheckBox*>(w)) {
      QStyleOptionButton option;
      option.initFrom(box);
      option.text = box->text();
      add("check box " + box->text(), box,
          box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box));
    } else if (auto* button = qobject_cast<QPushButton*>(w))
      add("button " + button->text(), button, button->rect().adjusted(4, 4, -4, -4));
    else if (auto* bar = qobject_cast<QMenuBar*>(w))
      for (QAction* item : bar->actions())
        add("menu " + item->text(), bar, bar->actionGeometry(item).adjusted(1, 1, -1, -1));
    else if (auto* grid = qobject_cast<QTableView*>(w)) {
      QHeaderView* header = grid->horizontalHeader();
      const QAbstractItemModel* model = grid->model();
      for (int c = 0; c < model->columnCount(); ++c) {
        add("title " + model->headerData(c, Qt::Horizontal).toString(), header,
            QRect(header->sectionViewportPosition(c) + 2, 2, header->sectionSize(c) - 4,
                  header->height() - 4));
        for (int r = 0; r < model->rowCount(); ++r)
          if (!model->index(r, c).data().toString().isEmpty())
            add("cell " + model->index(r, c).data().toString(), grid->viewport(),
                grid->visualRect(model->index(r, c))
                    .adjusted(0, 0, -1, -1)
                    .intersected(grid->viewport()->rect()));
      }
    }
  }
  return regions;
}

// What stands out from its ground by less than 4.5:1 in a picture of the form (in the form's own
// coordinates), each named with its ratio: the texts, the pictures on buttons, the lines.
// `measured` counts what was measured.
inline QStringList FaintParts(TForm* form, const QImage& picture, int& measured) {
  QStringList faint;
  const auto check = [&](const QString& what, double ratio) {
    ++measured;
    if (ratio < 4.5) faint << what + QString(" %1:1").arg(ratio, 0, 'f', 2);
  };
  for (const auto& [what, region] : TextRegions(form))
    check(what, InkContrast(picture, region));
  for (const QPushButton* button : form->findChildren<QPushButton*>())
    if (!button->icon().isNull() && button->isVisibleTo(form) && button->isEnabled())
      check(
          form->Caption() + ": picture of " + button->text(),
          InkContrast(picture, QRect(button->mapTo(form, QPoint(4, 4)), button->size() - QSize(8, 8)), true));
  // A shape is no Q_OBJECT: findChildren would take every widget for one.
  for (const QWidget* line : form->findChildren<QWidget*>()) {
    if (!dynamic_cast<const TShape*>(line) || !line->isVisibleTo(form)) continue;
    const QRect at(line->mapTo(form, QPoint()), line->size());
    // The ground beside the line: below a horizontal one, right of a vertical one.
    const QPoint beside = at.width() > at.height() ? at.bottomLeft() + QPoint(at.width() / 2, 2)
                                                   : at.topRight() + QPoint(2, at.height() / 2);
    check(form->Caption() + ": line", ContrastRatio(picture.pixel(at.center()), picture.pixel(beside)));
  }
  return faint;
}
