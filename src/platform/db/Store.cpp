#include "Store.h"

#include "Connection.h"

std::shared_ptr<Store> Store::Acquire(const QString& fileName) {
  return Connection::Acquire(fileName);
}
