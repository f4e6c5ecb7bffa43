// other_desk STATEMENT | other_desk --register NUMBER KIND: another desk on the same store runs a
// statement of the dialect as the desk's statement objects do (TQuery::ExecSQL), or registers an
// outgoing item through a table object as the dispatch window does, on the tables of its working
// folder or of the server POSTDESK_DATABASE names. Exits 0 when it ran, 1 with the error on
// standard error.
#include "platform/db/EDatabaseError.h"
#include "platform/db/StoreFields.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "store/Layout.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const QStringList arguments = application.arguments().mid(1);
  const bool registering = arguments.size() == 3 && arguments[0] == "--register";
  if (arguments.size() != 1 && !registering) {
    std::fprintf(stderr, "usage: other_desk STATEMENT | other_desk --register NUMBER KIND\n");
    return 2;
  }
  try {
    if (registering) {
      TTable items("Table1");
      items.SetTableName("PISMA.DB");
      items.SetFieldDefs(FieldDefsOf(PismaLayout()));
      items.Open();
      items.Insert();
      items.FieldByName("BROJPOSILJKE")->SetAsString(arguments[1]);
      items.FieldByName("VRSTA")->SetAsString(arguments[2]);
      items.FieldByName("PRPOSTA")->SetAsString("24680");
      items.Post();
    } else {
      TQuery query("Query1");
      query.SQL()->Add(arguments[0]);
      query.ExecSQL();
    }
  } catch (const EDatabaseError& error) {
    std::fprintf(stderr, "other_desk: %s\n", qPrintable(error.Message()));
    return 1;
  }
  return 0;
}
