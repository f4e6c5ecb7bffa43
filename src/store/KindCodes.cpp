/*
 * Keeps the fixed list of kind codes and searches it by exact text; IsKindCode takes an empty name
 * for an unknown code, so every entry needs a name.
 */
#include "KindCodes.h"

const std::vector<KindCode>& KindCodes() {
  static const std::vector<KindCode> codes{
      {"1-VV", "VREDNOSNA PISMA"}, {"2-CC", "PAKETI"},   {"3-RR", "R INO"},
      {"4-PE", "POST EKSPRES"},    {"5-R UPS", "R UPS"},
  };
  return codes;
}

QString KindName(const QString& code) {
  for (const KindCode& kind : KindCodes())
    if (kind.code == code) return kind.name;
  return {};
}

bool IsKindCode(const QString& code) {
  return !KindName(code).isEmpty();
}
