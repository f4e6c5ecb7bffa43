#pragma once

#include <QApplication>
#include <QScopedValueRollback>
#include <QString>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class DeskQApplication;
class FontConfigurationLoad;
class TForm;

// The application object: creates the desk's windows and reports in creation order, owns them
// (destroying them in reverse order and clearing their global references), runs the Qt event
// loop, and is the event boundary where an exception escaping a handler is shown in the default
// error box.
//
// Activation: a form's FormActivate runs when one of the application's forms becomes active
// after another of them was. Message boxes are no forms, so closing one returns to the form that
// was active without an activation, and so does switching back from another program.
class TApplication {
public:
  TApplication(int& argc, char** argv);
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Creates one object and sets its global reference. The first form created is the main form.
  template <class T> void CreateForm(T*& reference) {
    {
      const QScopedValueRollback loading(loadingForm_, true);
      reference = new T();
    }
    destroyers_.push_back([&reference] {
      delete reference;
      reference = nullptr;
    });
    if constexpr (std::is_base_of_v<TForm, T>) Created(reference);
  }

  TForm* MainForm() const { return mainForm_; }
  // Shows the main form and runs the event loop until the main form is closed.
  int Run();
  // Destroys every object created, last first.
  void DestroyForms();

  // The default error box: the error icon with the exception's message.
  void ShowException(const std::exception& error);
  // Runs a handler at the event boundary: an exception it throws stops it and is shown.
  void Invoke(const std::function<void()>& handler);

  // A message posted to a form (PostMessage): handled once the current event has been, and
  // always before the next key or mouse input is delivered, however much input waits, as a
  // posted message is taken before queued input.
  void Post(std::function<void()> message);
  // Handles the messages posted so far, in order.
  void DispatchPosted();
  // The window system's time of the last key or click delivered, in milliseconds (0 when the
  // window system gives none): when the clerk or the scanner sent it, however late it is handled.
  unsigned long LastInputTime() const { return lastInputTime_; }
  // True while a key the accessibility bridge hands back is delivered (IsHandedBackKey): the
  // desk has judged the original already.
  bool HandingBackKey() const { return handingBackKey_; }

  // Bookkeeping of the forms, called by TForm.
  void FormActivated(TForm* form);
  void FormHidden(TForm* form);
  TForm* ActiveForm() const { return activeForm_; }
  // True while CreateForm runs a form's constructor, which loads its description.
  bool LoadingForm() const { return loadingForm_; }

private:
  friend class DeskQApplication;
  void Created(TForm* form);

  std::unique_ptr<FontConfigurationLoad> fonts_; // done before the application object goes
  QApplication* qt_;
  std::vector<std::function<void()>> destroyers_;
  TForm* mainForm_ = nullptr;
  TForm* activeForm_ = nullptr;
  std::vector<TForm*> zOrder_; // visible forms, topmost last
  std::deque<std::function<void()>> posted_;
  bool loadingForm_ = false;
  unsigned long lastInputTime_ = 0;
  bool handingBackKey_ = false;
};

extern TApplication* Application;

// The text an exception shows: an EDatabaseError's message, else what().
QString ExceptionMessage(const std::exception& error);
