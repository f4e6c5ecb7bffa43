#pragma once

#include <QString>
#include <QStringList>
#include <QTest>
#include <memory>

class ServerLink;

// An empty schema of its own on the test server that ./test.sh starts (POSTDESK_TEST_SERVER, the
// key-word connection string of its superuser), dropped with everything in it at destruction.
// The desk finds its tables in the schema the search path names, so a connection through
// ConnectionString() sees a fresh, empty store.
class ServerSchema {
public:
  // Whether a test server is named; tests that need one skip without it.
  static bool Configured();
  ServerSchema();
  ~ServerSchema();
  ServerSchema(const ServerSchema&) = delete;
  ServerSchema& operator=(const ServerSchema&) = delete;

  // "t_<unique>".
  const QString& Name() const { return name_; }
  // The server's string with options='-c search_path=<schema>'.
  QString ConnectionString() const;
  // The same as another role.
  QString ConnectionStringAs(const QString& role) const;
  // Creates a login role "<schema>_<suffix>" without rights, dropped at destruction; its name.
  QString Role(const QString& suffix);
  // The superuser's connection, its search path on the schema.
  ServerLink& Admin() { return *admin_; }

private:
  QString name_;
  std::unique_ptr<ServerLink> admin_;
  QStringList roles_;
};

#define SKIP_WITHOUT_TEST_SERVER()                                                                           \
  do {                                                                                                       \
    if (!ServerSchema::Configured())                                                                         \
      QSKIP("no test server: POSTDESK_TEST_SERVER is not set (./test.sh sets it)");                          \
  } while (false)
