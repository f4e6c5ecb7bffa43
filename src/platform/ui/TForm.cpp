/*
 * Takes a window from loading to closing. Steps given to WhenLoaded during loading wait for
 * Loaded, which runs them, links the tab order and then calls OnCreate; Show fits the window to
 * the screen and reports it to Application, which is told again when the form hides. The main form
 * is the exception: closing it quits the application. The rest moves the focus along the tab
 * order, directly or through a posted message.
 */
#include "TForm.h"

#include "Design.h"
#include "Fonts.h"
#include "TApplication.h"
#include "TBitBtn.h"
#include "TDBFieldLink.h"
#include "platform/db/TDataSet.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace {
// A Windows frame at 96 dpi: 4-pixel borders and a 19-pixel caption.
constexpr int frameBorder = 4;
constexpr int frameCaption = 19;
} // namespace

TForm::TForm() : client_(new QWidget(this)), loading_(Application && Application->LoadingForm()) {
  setCentralWidget(client_);
  // Qt would otherwise count this window when deciding whether to quit after the last one closes;
  // here the main form quits explicitly.
  setAttribute(Qt::WA_QuitOnClose, false);
}

void TForm::SetBounds(int left, int top, int width, int height) {
  move(Scaled(left), Scaled(top));
  // move takes the frame's corner but resize takes the inside, so the frame comes off: 400 by 300
  // gives 392 by 273 before scaling.
  resize(Scaled(width - 2 * frameBorder), Scaled(height - 2 * frameBorder - frameCaption));
}

void TForm::SetFont(const QString& name, int points) {
  setFont(DesignFont(name, points));
}

TBitBtn* TForm::DefaultButton() const {
  for (TBitBtn* button : defaultButtons_)
    if (button->isEnabled() && !button->isHidden()) return button;
  return nullptr;
}

void TForm::SetDefaultButton(TBitBtn* button, bool on) {
  // Removing first prevents a double entry; setting a button on again moves it to the end of the
  // order.
  std::erase(defaultButtons_, button);
  if (on) defaultButtons_.push_back(button);
}

void TForm::SetColor(const QColor& colour) {
  QPalette palette = client_->palette();
  palette.setColor(QPalette::Window, colour);
  // The labels on it draw in the window text colour, fixed with the background.
  palette.setColor(QPalette::WindowText, TextColourOn(colour));
  client_->setPalette(palette);
  client_->setAutoFillBackground(true);
}

void TForm::Show() {
  // A form already on screen stays where the user put it.
  if (!isVisible()) FitOnScreen();
  show();
  raise();
  activateWindow();
  Application->FormActivated(this);
}

void TForm::FitOnScreen() {
  // A window's position is its frame's; until it is shown the window system has not framed it,
  // and the frame is the design's.
  const QSize frame = isVisible() ? frameGeometry().size() - size()
                                  : QSize(Scaled(2 * frameBorder), Scaled(2 * frameBorder + frameCaption));
  const QRect outer(pos(), size() + frame);
  const QScreen* screen = QGuiApplication::screenAt(outer.center());
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect fitted = FitInto(outer, screen->availableGeometry());
  if (fitted == outer) return;
  move(fitted.topLeft());
  resize(fitted.size() - frame);
}

void TForm::Close() {
  if (Application->MainForm() == this) {
    hide();
    QApplication::quit();
    return;
  }
  Application->Invoke(OnClose);
  hide();
  Hidden();
}

void TForm::Hidden() {
  Application->FormHidden(this);
}

void TForm::WhenLoaded(std::function<void()> step) {
  if (loading_)
    whenLoaded_.push_back(std::move(step));
  else
    step();
}

void TForm::Loaded() {
  // Cleared before the steps run, so a step that itself calls WhenLoaded has its own step run at
  // once.
  loading_ = false;
  for (const std::function<void()>& step : std::exchange(whenLoaded_, {}))
    step();
  // A negative order keeps a control out of the linking; equal orders keep the sequence
  // findChildren gave.
  std::vector<QWidget*> ordered;
  for (QWidget* child : client_->findChildren<QWidget*>())
    if (TabOrderOf(child) >= 0) ordered.push_back(child);
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](QWidget* a, QWidget* b) { return TabOrderOf(a) < TabOrderOf(b); });
  for (size_t i = 1; i < ordered.size(); ++i)
    QWidget::setTabOrder(ordered[i - 1], ordered[i]);
  Application->Invoke(OnCreate);
}

void TForm::ResyncStaleData() {
  for (QWidget* child : client_->findChildren<QWidget*>())
    if (const auto* aware = dynamic_cast<const TDataAware*>(child); aware && aware->DataSource())
      if (TDataSet* dataSet = aware->DataSource()->DataSet(); dataSet && dataSet->Stale()) dataSet->Resync();
}

void TForm::changeEvent(QEvent* event) {
  // ActivationChange also comes when the window loses activation, hence the second test.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) Application->FormActivated(this);
  QMainWindow::changeEvent(event);
}

void TForm::closeEvent(QCloseEvent* event) {
  if (Application->MainForm() == this) {
    QApplication::quit();
    event->accept();
    return;
  }
  Application->Invoke(OnClose);
  event->accept();
  // The window is still visible while its close event runs, so the report waits for the event
  // loop; with this as context, it is dropped if the form is destroyed first.
  QTimer::singleShot(0, this, [this] { Hidden(); });
}

namespace {

// Whether the focus is where the control would take it: the control itself, a part of the
// focused control (a combo box's edit), or a control that hands its focus to the focused one.
bool HoldsFocusOf(QWidget* control, QWidget* focused) {
  QWidget* taker = control;
  while (taker->focusProxy())
    taker = taker->focusProxy();
  return taker == focused || focused->isAncestorOf(control);
}

} // namespace

void TForm::SelectNext(QWidget* current, bool goForward) {
  const auto step = [goForward](QWidget* w) {
    return goForward ? w->nextInFocusChain() : w->previousInFocusChain();
  };
  // The focus chain is a ring, so coming back to current means no other control qualifies and the
  // focus stays.
  for (QWidget* next = step(current); next != current; next = step(next)) {
    if (next->window() == this && next->isVisible() && next->isEnabled() &&
        (next->focusPolicy() & Qt::TabFocus) && !HoldsFocusOf(next, current)) {
      next->setFocus(goForward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return;
    }
  }
}

void PostMessage(TForm* form, unsigned message, int, int) {
  if (message != WM_NEXTDLGCTL) return;
  // The form may be deleted before the posted call runs; the QPointer is then null.
  Application->Post([form = QPointer<TForm>(form)] {
    if (form && form->focusWidget()) form->SelectNext(form->focusWidget(), true);
  });
}
