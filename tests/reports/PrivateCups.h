#pragma once

// A CUPS scheduler of the test's own, for printing through a real queue: its configuration,
// spool, logs and socket live in a temporary folder; the constructor starts it and sets
// CUPS_SERVER to its socket for this process and its children, the destructor stops it.

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

class PrivateCups {
public:
  PrivateCups();
  ~PrivateCups();
  PrivateCups(const PrivateCups&) = delete;
  PrivateCups& operator=(const PrivateCups&) = delete;

  // Why the scheduler did not start; empty when it runs.
  const QString& Failure() const { return failure_; }

  // Adds a cups-pdf queue whose driver defaults to two-sided printing from its second tray, and
  // whose PDF files go into a folder of the test's own. cups-pdf reads its settings only from
  // /etc/cups, so a settings file named after this process is kept there while the server runs.
  void AddPdfQueue(const QString& name);
  // Waits until no job is pending (up to `seconds`); the PDF files the queue has written.
  QStringList WaitForPrinted(int seconds);
  // For every job so far, its options as the scheduler handed them to the queue's filters.
  QStringList JobOptions() const;

private:
  QString Path(const QString& name) const { return dir_.filePath(name); }
  // Runs a CUPS command-line tool against this server; its standard output.
  QString Run(const QString& program, const QStringList& arguments) const;

  QTemporaryDir dir_;
  QProcess cupsd_;
  QString failure_;
  QString pdfSettings_;
};
