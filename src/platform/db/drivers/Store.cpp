/*
 * Opens a table's store where the desk's setting puts it; a problem in the setting throws first.
 */
#include "Store.h"

#include "FolderStore.h"
#include "ServerStore.h"
#include "platform/db/EDatabaseError.h"
#include "store/StoreSetting.h"

#include <QFileInfo>

std::shared_ptr<Store> Store::Acquire(const QString& fileName) {
  const StoreChoice store = DeskStore();
  if (!store.problem.isEmpty()) throw EDatabaseError(store.problem);
  if (store.kind == StoreKind::Folder) return FolderStore::Acquire(fileName);
  // "PISMA.DB" becomes the table name "PISMA".
  return ServerStore::Acquire(store.server, QFileInfo(fileName).completeBaseName());
}
