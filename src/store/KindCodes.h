#pragma once

#include <QString>
#include <vector>

// The kind codes stored in PISMA.VRSTA, with the names the entry windows take as captions.
struct KindCode {
  QString code; // "1-VV"
  QString name; // "VREDNOSNA PISMA"
};

// The five codes in the order the kind choosers offer them.
const std::vector<KindCode>& KindCodes();
// The name of a code; empty for a text that is no kind code.
QString KindName(const QString& code);
bool IsKindCode(const QString& code);
