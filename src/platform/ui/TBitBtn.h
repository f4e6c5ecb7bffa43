#pragma once

#include <QPushButton>
#include <functional>
#include <optional>

class TForm;

// The pictures a button can carry: the platform's stock ones or the desk's green check mark.
// bkAll is the double check mark of "all".
enum class TBitBtnKind { bkCustom, bkOK, bkCancel, bkYes, bkAll };
// Where the picture sits beside the caption.
enum class TButtonLayout { blGlyphLeft, blGlyphRight };

// A button with a picture. Enter or Space on the focused button presses it.
class TBitBtn : public QPushButton {
public:
  explicit TBitBtn(TForm* owner);

  QString Caption() const { return text(); }
  void SetCaption(const QString& caption) { setText(caption); }
  void SetKind(TBitBtnKind kind);
  void SetLayout(TButtonLayout layout);
  // The window's default button: Enter in an edit presses it.
  void SetDefault(bool on);
  // The window's cancel button: Esc presses it.
  void SetCancel(bool on);

  std::function<void()> OnClick;

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  void ShowGlyph();

  TForm* owner_;
  // The picture's kind; none until one is set.
  std::optional<TBitBtnKind> kind_;
};
