#pragma once

#include <QString>
#include <stdexcept>

// The one error type of the database layer. Its message is the platform's text, shown as is
// by the application's default error box ("Cannot perform this operation on an empty dataset").
// A write through a row read earlier that finds the row no longer as read: nothing is written.
inline const char* const kRecordChanged = "Record changed by another user";
inline const char* const kRecordDeleted = "Record deleted by another user";

class EDatabaseError : public std::runtime_error {
public:
  explicit EDatabaseError(const QString& message)
      : std::runtime_error(message.toStdString()), message_(message) {}
  const QString& Message() const { return message_; }

private:
  QString message_;
};
