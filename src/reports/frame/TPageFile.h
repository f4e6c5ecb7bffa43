#pragma once

#include "TPreparedDocument.h"

#include <QString>

// Prepared pages saved from a preview and loaded into one. The file starts with a magic and a
// format version, and its contents carry a checksum, so a damaged or foreign file is refused
// as a whole.

// Returns an empty text on success, else what went wrong, for the clerk.
QString SavePreparedDocument(const TPreparedDocument& document, const QString& fileName);
// On failure `document` is left unchanged and the text says why.
QString LoadPreparedDocument(const QString& fileName, TPreparedDocument& document);
