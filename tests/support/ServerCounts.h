#pragma once

#include <QStringList>

class ServerLink;

// The combinations on which the counts a server store keeps of its items ("PISMA COUNTS")
// disagree with a count of the rows written here independently of the triggers; empty when
// they agree.
QStringList CountsDisagreement(ServerLink& link);
