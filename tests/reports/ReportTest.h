#pragma once

// What the report tests share: a preview stand-in that keeps the prepared pages, item fixtures,
// and questions about what a prepared page shows where.

#include "reports/frame/TPreparedDocument.h"
#include "reports/frame/TPreviewService.h"
#include "support/DeskTest.h"

#include <QString>
#include <functional>
#include <vector>

// Receives each preview's pages, prepared in full, and closes the preview at once after running
// the command given for while it is open.
class CapturingPreview : public TPreviewService {
public:
  CapturingPreview() { SetPreviewService(this); }
  ~CapturingPreview() override { SetPreviewService(nullptr); }

  void Show(TQuickRep& report, TReportPreparation& preparation) override;

  std::vector<TPreparedDocument> documents;
  std::function<void(TQuickRep&)> whileOpen; // run once, inside the next preview
};

// What one report test runs in: a working folder with empty tables, scripted boxes, the clock at
// 5 March 2026 9:30 and the capturing preview. The forms must be destroyed before it.
struct ReportDesk {
  DeskFolder folder;
  ScriptedDialogs dialogs;
  FixedClock clock{QDateTime(QDate(2026, 3, 5), QTime(9, 30))};
  CapturingPreview preview;

  const TPreparedDocument& Last() const { return preview.documents.back(); }
};
// Chooses the menu item of that name, as the clerk does.
void Choose(const QString& item);

struct Item {
  QString number; // BROJPOSILJKE; empty is blank
  QString kind;   // VRSTA
  QString recipient = {};
  QString outsideBag = {}; // VAN VRECE
  double office = 24680;
};
// Appends items to PISMA.DB in the working folder.
void AddItems(const std::vector<Item>& items);
// n outgoing items of one kind numbered RR000000001RS, RR000000002RS, ...
std::vector<Item> Numbered(int n, const QString& kind, int first = 1);

// One line of text as a page shows it, in millimetres from the paper's top-left corner.
struct Seen {
  QString text;
  double left, top, width;
  bool white;
  double centre() const { return left + width / 2; }
};
std::vector<Seen> TextsOf(const TPreparedDocument& document, int page);
// The lines whose top is `top` and that lie in the box from `left` over `width` (up to 2 mm over).
std::vector<Seen> TextsAt(const TPreparedDocument& document, int page, double left, double top, double width);
// What the box shows at line top `top`: its texts joined by " / ", each followed by " (white)"
// when hidden, or "-" when nothing is drawn there.
QString Shows(const TPreparedDocument& document, int page, double left, double top, double width);
// The texts of a page's Text items in drawing order (1-based page number).
QStringList Words(const TPreparedDocument& document, int page);
int ItemsOfKind(const TPreparedDocument& document, int page, TDrawItem::Kind kind);
