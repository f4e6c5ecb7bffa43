#pragma once

#include <QString>
#include <set>

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum class TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore };
using TMsgDlgButtons = std::set<TMsgDlgBtn>;
// What a box was closed with; mrNone when it was closed without a button.
enum class TModalResult { mrNone, mrOk, mrCancel, mrAbort, mrRetry, mrIgnore, mrYes, mrNo };

// A real box takes a key or click only once the input before it has been quiet this long, so a
// scanner's burst never answers it (milliseconds).
constexpr int BoxQuietMilliseconds = 300;

// Every box the desk shows goes through one service, so tests can script the answers and read
// the texts that were shown. The default service shows real modal boxes.
class TDialogService {
public:
  virtual ~TDialogService() = default;
  // A plain box with the text and one OK button.
  virtual void ShowMessage(const QString& text) = 0;
  // A box with the type's icon and title and the given buttons; the first of Yes/OK is default
  // and Esc answers No or Cancel.
  virtual TModalResult MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons) = 0;
  // The error icon with the text: the default error box for an exception escaping a handler,
  // and "Application Error" at start-up.
  virtual void ShowError(const QString& title, const QString& text) = 0;
};

// The service in use (not owned); the real boxes unless a test installed another.
TDialogService& Dialogs();
void SetDialogs(TDialogService* service);

void ShowMessage(const QString& text);
// The error box, shown through the service and also written to standard error as one line,
// "postdesk: WINDOW: MESSAGE", so that the journal of a desktop session keeps a trace of it. WINDOW is
// the caption of the desk's window the box comes up over, or the box's title over none.
void ShowError(const QString& title, const QString& text);
TModalResult MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext = 0);
