/*
 * Picks a table's store: its file while no server is set, else the server table named by its stem.
 */
#include "Store.h"

#include "Connection.h"
#include "ServerStore.h"
#include "store/StoreSetting.h"

#include <QFileInfo>

std::shared_ptr<Store> Store::Acquire(const QString& fileName) {
  const QString server = StoreSettingOnce();
  if (server.isEmpty()) return Connection::Acquire(fileName);
  return ServerStore::Acquire(server, QFileInfo(fileName).completeBaseName());
}
