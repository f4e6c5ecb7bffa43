#pragma once

#include <QString>
#include <stdexcept>

// The one error type of the database layer. Its message is the platform's text, shown as is
// by the application's default error box ("Cannot perform this operation on an empty dataset").
class EDatabaseError : public std::runtime_error {
public:
  explicit EDatabaseError(const QString& message)
      : std::runtime_error(message.toStdString()), message_(message) {}
  const QString& Message() const { return message_; }

private:
  QString message_;
};
