#pragma once

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// PostgreSQL clusters of a test's own (tests/pg/test-server), for the tests that stop, crash or
// promote their server while the shared test server stays up for the others. Each cluster is a
// folder under one temporary folder.
class OwnClusters {
public:
  OwnClusters() {
    // The clusters' owner (not root, which the server refuses) must reach their folders.
    QFile::setPermissions(parent_.path(), QFile::permissions(parent_.path()) | QFileDevice::ExeOther);
  }

  QString Folder(const QString& name) const { return parent_.filePath(name); }

  // Runs the script: "start DIR", "stop DIR", "halt DIR", "crash DIR", "resume DIR",
  // "standby PRIMARY DIR", "promote DIR". A failure fails the test.
  static void Run(const QStringList& arguments) {
    QProcess script;
    script.start(TEST_SERVER_SCRIPT, arguments);
    QVERIFY(script.waitForFinished(120000));
    QVERIFY2(script.exitCode() == 0, script.readAllStandardError().constData());
  }

  // The connection string of the desk's user on the clusters given (more than one: as an office
  // names a primary and its standby).
  static QString Connection(const QStringList& folders) {
    QString connection = "host=" + folders.join(',') + " port=5432 user=postdesk dbname=postgres";
    if (folders.size() > 1) connection += " target_session_attrs=read-write";
    return connection;
  }

private:
  QTemporaryDir parent_;
};
