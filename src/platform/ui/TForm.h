#pragma once

#include <QColor>
#include <QMainWindow>
#include <QString>
#include <functional>
#include <vector>

class TBitBtn;

// A window of the desk. Show makes it visible as a modeless window, brings it to the front and
// makes it active (never a second copy); Close only hides it, except for the main form, whose
// closing ends the process. Handlers are bound by assigning the On... members.
class TForm : public QMainWindow {
public:
  TForm();

  QString Caption() const { return windowTitle(); }
  void SetCaption(const QString& caption) { setWindowTitle(caption); }
  // Outer position and size in design pixels, as a Windows frame measures them.
  void SetBounds(int left, int top, int width, int height);
  // The font of the form, inherited by controls that set none.
  void SetFont(const QString& name, int points);

  // The background of the client area.
  void SetColor(const QColor& colour);

  // Where the form's controls live; control positions are relative to it.
  QWidget* ClientArea() const { return client_; }

  // Shows the form at its stored place, moved (and shrunk if need be) to lie on the screen.
  void Show();
  void Close();

  // Enter in an edit presses the enabled default button, Esc the cancel button. A form may have
  // several default buttons, of which one at a time is enabled: Enter presses the first enabled
  // one that is not hidden, in the order they became default.
  TBitBtn* DefaultButton() const;
  void SetDefaultButton(TBitBtn* button, bool on);
  TBitBtn* CancelButton() const { return cancelButton_; }
  void SetCancelButton(TBitBtn* button) { cancelButton_ = button; }

  // Moves the focus from `current` to the next (or previous) control in tab order that is shown,
  // enabled and takes Tab, skipping the parts of `current` itself.
  void SelectNext(QWidget* current, bool goForward);

  // Called once the form's description is loaded: runs the steps put off while it loaded, then
  // links the tab order.
  void Loaded();
  // Runs `step` once the description is loaded, or now when it is. A control that builds up in
  // several calls of the description (a grid's columns) lays itself out once, not once a call.
  void WhenLoaded(std::function<void()> step);

  // Before its activation step a form re-reads the datasets its data-aware controls show when
  // a statement has deleted rows of their files since they read (as the end of day does), so
  // a deleted row never stays on screen to be corrected or deleted.
  void ResyncStaleData();

  std::function<void()> OnCreate;
  std::function<void()> OnActivate;
  std::function<void()> OnClose;

protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void Hidden();
  void FitOnScreen();

  QWidget* client_;
  // Set while the application loads the form's description.
  bool loading_;
  std::vector<std::function<void()>> whenLoaded_;
  std::vector<TBitBtn*> defaultButtons_;
  TBitBtn* cancelButton_ = nullptr;
};

// Windows messages the desk posts to a form.
constexpr unsigned WM_NEXTDLGCTL = 0x0028;
// Once the current event is handled, moves the focus to the next control in tab order
// (WM_NEXTDLGCTL with both parameters 0).
void PostMessage(TForm* form, unsigned message, int wParam, int lParam);
