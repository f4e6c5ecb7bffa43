#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The lines of a statement, as a query stores them. Changing them tells the owner.
class TStrings {
public:
  explicit TStrings(std::function<void()> changed = {}) : changed_(std::move(changed)) {}

  void Clear();
  void Add(const QString& line);
  int Count() const { return lines_.size(); }
  const QString& Strings(int index) const { return lines_.at(index); }
  // The lines joined by line breaks.
  QString Text() const { return lines_.join('\n'); }

private:
  QStringList lines_;
  std::function<void()> changed_;
};
