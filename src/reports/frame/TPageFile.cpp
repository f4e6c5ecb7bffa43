/*
 * Saves prepared pages to a binary file and reads them back, refusing values out of range. Magic,
 * version and checksum surround a payload that Serialise writes and Deserialise reads; the two
 * must list the same fields in the same order. Loading works from the outside in: identity,
 * version, checksum, then the single values. The caller's document is replaced as the last step.
 */
#include "TPageFile.h"

#include <QDataStream>
#include <QFile>
#include <QSaveFile>

namespace {

constexpr quint32 kMagic = 0x50445250; // "PDRP"
constexpr quint16 kVersion = 1;
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_4;

// The longest side of A0 and the shortest of A10, in tenths of a millimetre: no paper of the
// frame is larger or smaller, and nothing drawn on it lies further out than the longest side.
constexpr double kLongestSide = 11890, kShortestSide = 260;

// False for a value that is not finite or lies outside [low, high].
bool Within(double value, double low, double high) {
  // Comparisons with NaN are false, so NaN fails here without a test of its own.
  return value >= low && value <= high;
}

bool Drawable(const TDrawItem& item) {
  return Within(item.Left, -kLongestSide, kLongestSide) && Within(item.Top, -kLongestSide, kLongestSide) &&
         Within(item.Width, -kLongestSide, kLongestSide) && Within(item.Height, -kLongestSide, kLongestSide);
}

QByteArray Serialise(const TPreparedDocument& document) {
  QByteArray payload;
  QDataStream out(&payload, QIODevice::WriteOnly);
  out.setVersion(kStreamVersion);
  out << document.PaperWidth << document.PaperLength << quint32(document.Fonts.size());
  for (const TFontSpec& font : document.Fonts)
    out << font.Name << font.Size << font.Bold;
  out << quint32(document.Pages.size());
  // From here floating-point values take four bytes instead of eight, so Deserialise has to switch
  // at the same point, right after the page count.
  out.setFloatingPointPrecision(QDataStream::SinglePrecision);
  for (const TPreparedPage& page : document.Pages) {
    out << page.Texts << quint32(page.Items.size());
    for (const TDrawItem& item : page.Items)
      out << item.Left << item.Top << item.Width << item.Height << item.TextStart << item.TextLength
          << quint8(item.ItemKind) << item.FontIndex << item.White;
  }
  return payload;
}

// Reads the payload; false on anything that a saved file cannot hold.
bool Deserialise(const QByteArray& payload, TPreparedDocument& document) {
  QDataStream in(payload);
  in.setVersion(kStreamVersion);
  quint32 fontCount = 0;
  in >> document.PaperWidth >> document.PaperLength >> fontCount;
  if (in.status() != QDataStream::Ok || fontCount > 256 ||
      !Within(document.PaperWidth, kShortestSide, kLongestSide) ||
      !Within(document.PaperLength, kShortestSide, kLongestSide))
    return false;
  for (quint32 i = 0; i < fontCount; ++i) {
    TFontSpec font;
    in >> font.Name >> font.Size >> font.Bold;
    if (!Within(font.Size, 0.1, 1000)) return false; // points
    document.Fonts.push_back(font);
  }
  quint32 pageCount = 0;
  in >> pageCount;
  // Each page takes more than one byte, so a count above the payload's length cannot be true and
  // is refused before the loop.
  if (in.status() != QDataStream::Ok || pageCount == 0 || pageCount > quint32(payload.size())) return false;
  in.setFloatingPointPrecision(QDataStream::SinglePrecision);
  for (quint32 p = 0; p < pageCount; ++p) {
    TPreparedPage page;
    quint32 itemCount = 0;
    in >> page.Texts >> itemCount;
    // Tested before resize, which would otherwise allocate whatever count a damaged payload
    // claims.
    if (in.status() != QDataStream::Ok || itemCount > quint32(payload.size())) return false;
    page.Items.resize(itemCount);
    for (TDrawItem& item : page.Items) {
      quint8 kind = 0;
      in >> item.Left >> item.Top >> item.Width >> item.Height >> item.TextStart >> item.TextLength >> kind >>
          item.FontIndex >> item.White;
      // These limits let the painter look up fonts and text by the stored numbers. Start 5 with
      // length 4, for example, needs at least 9 characters in page.Texts.
      if (kind > TDrawItem::Ellipse || item.FontIndex >= document.Fonts.size() || !Drawable(item) ||
          qsizetype(item.TextStart) + item.TextLength > page.Texts.size())
        return false;
      item.ItemKind = TDrawItem::Kind(kind);
    }
    document.Pages.push_back(std::move(page));
  }
  // A read that ran short in the last page's items shows up here, and so do bytes left over after
  // it.
  return in.status() == QDataStream::Ok && in.atEnd();
}

} // namespace

QString SavePreparedDocument(const TPreparedDocument& document, const QString& fileName) {
  // QSaveFile replaces the target only at commit, so a failed save leaves an earlier file of that
  // name as it was.
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly))
    return QString("NE MOGU DA UPISEM %1: %2").arg(fileName, file.errorString());
  QDataStream out(&file);
  out.setVersion(kStreamVersion);
  const QByteArray payload = Serialise(document);
  out << kMagic << kVersion << payload << quint16(qChecksum(payload));
  if (out.status() != QDataStream::Ok || !file.commit())
    return QString("NE MOGU DA UPISEM %1: %2").arg(fileName, file.errorString());
  return {};
}

QString LoadPreparedDocument(const QString& fileName, TPreparedDocument& document) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    return QString("NE MOGU DA OTVORIM %1: %2").arg(fileName, file.errorString());
  QDataStream in(&file);
  in.setVersion(kStreamVersion);
  quint32 magic = 0;
  quint16 version = 0;
  in >> magic >> version;
  // Tested before the version, so a foreign file is reported as foreign and not with a meaningless
  // version number.
  if (in.status() != QDataStream::Ok || magic != kMagic)
    return QString("%1 NIJE DATOTEKA PRIPREMLJENIH STRANA").arg(fileName);
  if (version != kVersion)
    return QString("%1 IMA VERZIJU FORMATA %2, A PROGRAM CITA VERZIJU %3")
        .arg(fileName)
        .arg(version)
        .arg(kVersion);
  QByteArray payload;
  quint16 checksum = 0;
  in >> payload >> checksum;
  TPreparedDocument loaded;
  // The order matters: the checksum is compared before Deserialise interprets the payload.
  if (in.status() != QDataStream::Ok || !in.atEnd() || checksum != qChecksum(payload) ||
      !Deserialise(payload, loaded))
    return QString("%1 JE OSTECENA").arg(fileName);
  document = std::move(loaded);
  return {};
}
