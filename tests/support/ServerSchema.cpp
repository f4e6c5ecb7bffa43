/*
 * Gives a test a schema with a unique name on the configured server and hands out connection
 * strings whose search path leads there. Short-lived connections create and drop the schema; a
 * lasting one, admin_, serves the test and creates its roles.
 */
#include "ServerSchema.h"

#include "store/ServerLink.h"

#include <QUuid>

namespace {

QString Server() {
  return qEnvironmentVariable("POSTDESK_TEST_SERVER");
}

} // namespace

bool ServerSchema::Configured() {
  return !Server().isEmpty();
}

// Id128 writes the unique part as bare hexadecimal digits, so the name fits into SQL and the
// connection string unquoted.
ServerSchema::ServerSchema() : name_("t_" + QUuid::createUuid().toString(QUuid::Id128)) {
  ServerLink server(Server());
  const ServerResult created = server.RunScript("CREATE SCHEMA " + name_);
  if (!created.Ok())
    qFatal("cannot create the test schema: %s", qPrintable(created.Error() + server.Error()));
  admin_ = std::make_unique<ServerLink>(ConnectionString());
}

ServerSchema::~ServerSchema() {
  // The test's own connection closes first, so that no transaction left open on it can hold up the
  // drop.
  admin_.reset();
  ServerLink server(Server());
  server.RunScript("DROP SCHEMA " + name_ + " CASCADE");
  // A role that still owns objects or holds rights cannot be dropped, hence DROP OWNED first.
  for (const QString& role : roles_)
    server.RunScript(QStringLiteral("DROP OWNED BY %1; DROP ROLE %1").arg(role));
}

QString ServerSchema::ConnectionString() const {
  return Server() + QStringLiteral(" options='-c search_path=%1'").arg(name_);
}

QString ServerSchema::ConnectionStringAs(const QString& role) const {
  return ConnectionString() + " user=" + role;
}

QString ServerSchema::Role(const QString& suffix) {
  const QString role = name_ + '_' + suffix;
  const ServerResult created = admin_->RunScript("CREATE ROLE " + role + " LOGIN");
  if (!created.Ok()) qFatal("cannot create the test role: %s", qPrintable(created.Error()));
  roles_ << role;
  return role;
}
