#pragma once

#include <QString>

// An item's state is decided by its recipient alone: blank (empty text or no value) means
// outgoing (waiting for dispatch), anything else incoming (waiting for delivery).
inline bool IsOutgoing(const QString& primalac) {
  return primalac.isEmpty();
}
inline bool IsIncoming(const QString& primalac) {
  return !IsOutgoing(primalac);
}
