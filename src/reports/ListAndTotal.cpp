/*
 * Gives two queries new two-line statements, each a first line and a selection taken as SQL text,
 * and leaves both open.
 */
#include "ListAndTotal.h"

void OpenListAndTotal(TQuery& list, const QString& listSelection, TQuery& total, const QString& count,
                      const QString& totalSelection) {
  list.Close();
  total.Close();
  list.SQL()->Clear();
  total.SQL()->Clear();
  list.SQL()->Add("SELECT * FROM PISMA");
  list.SQL()->Add(listSelection);
  total.SQL()->Add(count);
  total.SQL()->Add(totalSelection);
  list.Open();
  total.Open();
}
