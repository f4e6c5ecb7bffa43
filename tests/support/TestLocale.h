#pragma once

// A locale for the span of one test row, as a desk started under LANG=<name> has it where its
// conversions could look: Qt's default locale, and the C library's (which QCoreApplication sets
// from the environment on Unix). QLocale::system() is read once a process and stays the run's C.

#include <QByteArray>
#include <QLocale>
#include <clocale>

class TestLocale {
public:
  // `name` as LANG takes it: "C", "sr_RS.UTF-8", "de_DE.UTF-8".
  explicit TestLocale(const QByteArray& name)
      : previousDefault_(QLocale()), previousC_(std::setlocale(LC_ALL, nullptr)) {
    QLocale::setDefault(QLocale(QString::fromLatin1(name)));
    installed_ = std::setlocale(LC_ALL, name.constData()) != nullptr;
  }
  ~TestLocale() {
    std::setlocale(LC_ALL, previousC_.constData());
    QLocale::setDefault(previousDefault_);
  }
  TestLocale(const TestLocale&) = delete;
  TestLocale& operator=(const TestLocale&) = delete;

  // False when the machine lacks the locale (scripts/install-deps generates the tests' ones).
  bool Installed() const { return installed_; }

private:
  QLocale previousDefault_;
  QByteArray previousC_;
  bool installed_ = false;
};
