#include "Store.h"

#include "FolderStore.h"
#include "ServerStore.h"
#include "platform/db/EDatabaseError.h"
#include "store/StoreSetting.h"

#include <QFileInfo>

std::shared_ptr<Store> Store::Acquire(const QString& fileName) {
  const StoreChoice store = DeskStore();
  if (!store.problem.isEmpty()) throw EDatabaseError(store.problem);
  switch (store.kind) {
  case StoreKind::Folder:
    return FolderStore::Acquire(fileName);
  case StoreKind::Server:
    return ServerStore::Acquire(store.server, QFileInfo(fileName).completeBaseName());
  }
  return nullptr;
}
