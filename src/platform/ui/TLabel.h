#pragma once

#include <QLabel>

class TForm;

// A caption on a form. With AutoSize on (the default) it sizes itself to its text.
class TLabel : public QLabel {
public:
  explicit TLabel(TForm* owner);

  QString Caption() const { return text(); }
  void SetCaption(const QString& caption);
  void SetAutoSize(bool on);
  // Keeps the family inherited from the form.
  void SetFontSize(int points, bool bold = false);
  void SetCentered();
  // The control this label names: a screen reader reads the caption as the control's name, and
  // as the name of a combo box's edit too.
  void SetFocusControl(QWidget* control);

private:
  void NameComboBoxEdit();

  bool autoSize_ = true;
};
