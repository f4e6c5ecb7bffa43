/*
 * Chooses the store by the desk's setting, throwing on its problem before acquiring either kind.
 */
#include "Store.h"

#include "Connection.h"
#include "EDatabaseError.h"
#include "ServerStore.h"
#include "store/StoreSetting.h"

#include <QFileInfo>

std::shared_ptr<Store> Store::Acquire(const QString& fileName) {
  const StoreChoice store = DeskStore();
  if (!store.problem.isEmpty()) throw EDatabaseError(store.problem);
  if (store.kind == StoreKind::Folder) return Connection::Acquire(fileName);
  // Folder and last suffix are dropped: "x/a.b.db" gives "a.b".
  return ServerStore::Acquire(store.server, QFileInfo(fileName).completeBaseName());
}
