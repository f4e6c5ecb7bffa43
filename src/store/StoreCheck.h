#pragma once

#include <QString>
#include <functional>

// What `postdesk --check` reports: which store the settings name (StoreSetting.h) and whether a desk
// can work on it, a line to `print` per step: for a server, where the connection string comes from,
// that it connects (as which role, to which schema), that the tables are there with their fields and
// archive, whether the items' events are kept, and what the role may do on them; for the folder `folder`,
// that both table files are there, sound, with their fields, and whether they can be written. True when a
// desk can work on the store (a supervisor's read-only role included); no line repeats a password.
bool CheckStore(const QString& folder, const std::function<void(const QString&)>& print);
