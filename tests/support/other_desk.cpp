// other_desk STATEMENT: another desk on the same store runs a statement of the dialect as the
// desk's statement objects do (TQuery::ExecSQL), on the tables of its working folder or of the
// server POSTDESK_DATABASE names. Exits 0 when it ran, 1 with the error on standard error.
#include "platform/db/EDatabaseError.h"
#include "platform/db/TQuery.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: other_desk STATEMENT\n");
    return 2;
  }
  try {
    TQuery query("Query1");
    query.SQL()->Add(QString::fromLocal8Bit(argv[1]));
    query.ExecSQL();
  } catch (const EDatabaseError& error) {
    std::fprintf(stderr, "other_desk: %s\n", qPrintable(error.Message()));
    return 1;
  }
  return 0;
}
