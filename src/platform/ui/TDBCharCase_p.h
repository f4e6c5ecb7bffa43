#pragma once

#include <QValidator>

// Forces letters to capitals in whatever reaches an edit from the keyboard or the clipboard;
// text set from code is left as it is.
class UpperCaseValidator : public QValidator {
public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    input = input.toUpper();
    return Acceptable;
  }
};
