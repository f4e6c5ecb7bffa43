/*
 * Gives the report tests their input and reads their output. AddItems fills the table, Choose
 * starts a report from its menu, and CapturingPreview keeps the prepared document in place of a
 * window. The remaining functions query such a document by page, counting from 1, and turn its
 * tenths of a millimetre into millimetres.
 */
#include "ReportTest.h"

#include "reports/frame/TReportPreparation.h"

#include <QAction>
#include <QApplication>
#include <QWidget>

#include <cmath>
#include <stdexcept>

void CapturingPreview::Show(TQuickRep& report, TReportPreparation& preparation) {
  // Lays out the pages still to come; the document is taken only after that, so it is whole.
  preparation.Finish();
  documents.push_back(preparation.Document());
  if (whileOpen) {
    const auto command = std::move(whileOpen);
    // Cleared before the command runs, because the command may open another preview, which comes
    // back into Show and must not run it again.
    whileOpen = {};
    command(report);
  }
}

void Choose(const QString& item) {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (auto* action = window->findChild<QAction*>(item)) {
      action->trigger();
      return;
    }
  throw std::logic_error("no menu item " + item.toStdString());
}

void AddItems(const std::vector<Item>& items) {
  // One transaction for all rows, so a long list is not committed row by row.
  QString sql = "BEGIN;";
  for (const Item& item : items)
    sql += QString("INSERT INTO PISMA (BROJPOSILJKE, VRSTA, PRPOSTA, PRIMALAC, \"VAN VRECE\") "
                   "VALUES (%1, %2, %3, %4, %5);")
               .arg(SqlLiteral(item.number), SqlLiteral(item.kind), QString::number(item.office),
                    SqlLiteral(item.recipient), SqlLiteral(item.outsideBag));
  ExecRaw("PISMA.DB", sql + "COMMIT;");
}

std::vector<Item> Numbered(int n, const QString& kind, int first) {
  std::vector<Item> items;
  for (int i = first; i < first + n; ++i)
    items.push_back({QString("RR%1RS").arg(i, 9, 10, QChar('0')), kind});
  return items;
}

std::vector<Seen> TextsOf(const TPreparedDocument& document, int page) {
  std::vector<Seen> seen;
  const TPreparedPage& prepared = document.Pages.at(page - 1);
  for (const TDrawItem& item : prepared.Items)
    if (item.ItemKind == TDrawItem::Text)
      seen.push_back({prepared.TextOf(item).toString(), item.Left / 10.0, item.Top / 10.0, item.Width / 10.0,
                      item.White});
  return seen;
}

// How far a text may overflow the box it belongs to, in millimetres.
constexpr double kOverflow = 2.0;

std::vector<Seen> TextsAt(const TPreparedDocument& document, int page, double left, double top,
                          double width) {
  std::vector<Seen> found;
  for (const Seen& s : TextsOf(document, page))
    if (std::abs(s.top - top) < 0.05 && s.left > left - kOverflow &&
        s.left + s.width < left + width + kOverflow)
      found.push_back(s);
  return found;
}

QString Shows(const TPreparedDocument& document, int page, double left, double top, double width) {
  const std::vector<Seen> seen = TextsAt(document, page, left, top, width);
  if (seen.empty()) return "-";
  QStringList texts;
  for (const Seen& s : seen)
    texts << s.text + (s.white ? " (white)" : "");
  return texts.join(" / ");
}

QStringList Words(const TPreparedDocument& document, int page) {
  const TPreparedPage& prepared = document.Pages.at(page - 1);
  QStringList texts;
  for (const TDrawItem& item : prepared.Items)
    if (item.ItemKind == TDrawItem::Text) texts << prepared.TextOf(item).toString();
  return texts;
}

int ItemsOfKind(const TPreparedDocument& document, int page, TDrawItem::Kind kind) {
  int count = 0;
  for (const TDrawItem& item : document.Pages.at(page - 1).Items)
    count += item.ItemKind == kind;
  return count;
}
