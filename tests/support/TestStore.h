#pragma once

// The store a test runs on: the folder's table files by default, or, when the test is run with
// POSTDESK_TEST_STORE=server, a schema of its own on the test server (POSTDESK_TEST_SERVER, a
// server the test script starts), which the desk is pointed at through POSTDESK_DATABASE. The
// same test bodies run on both; a test of what only the folder has skips on the server.

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

class ServerSchema;

class TestStore {
public:
  // Whether this run is on the server.
  static bool OnServer();
  // Empty tables for one test, in `folder` (the working folder) or in a new schema on the server.
  explicit TestStore(const QString& folder);
  ~TestStore();
  TestStore(const TestStore&) = delete;
  TestStore& operator=(const TestStore&) = delete;

  // Runs SQL written for the folder's SQLite files on the store, with `values` bound in order:
  // on the server its ? placeholders become $1, $2, ... and the table and field names are
  // quoted as the server keeps them. Every result row, its columns as text ("<null>" for none),
  // a DOUBLE PRECISION value as SQLite shows a REAL ("24680.0").
  std::vector<QStringList> Rows(const QString& file, const QString& sql,
                                const QVariantList& values = {}) const;
  // The same on a table file of any folder (`path` absolute, or relative to the working folder).
  static std::vector<QStringList> FileRows(const QString& path, const QString& sql,
                                           const QVariantList& values = {});
  // The connection string of the test's schema; empty on the folder.
  const QString& Server() const { return server_; }

private:
  QString folder_;
  std::unique_ptr<ServerSchema> schema_;
  QString server_;
};

// Runs a statement as another desk on the test's store does, in a process of its own
// (`otherDesk`, the other_desk program); the error it failed with, empty when it ran. With
// `server` it works on that server store instead.
QString RunAsOtherDesk(const QString& otherDesk, const QString& statement, const QString& server = {});
// Registers an outgoing item (number, kind, office 24680) as another desk does, in a process of
// its own; the error it failed with, empty when it did.
QString RegisterAsOtherDesk(const QString& otherDesk, const QString& number, const QString& kind);

// The current test's store, made by DeskFolder or the database fixture; null outside a test.
TestStore* CurrentTestStore();
// Skips the current test on the server: what it checks only the folder's files have.
#define FOLDER_ONLY(why)                                                                                     \
  do {                                                                                                       \
    if (TestStore::OnServer()) QSKIP("folder only: " why);                                                   \
  } while (false)
