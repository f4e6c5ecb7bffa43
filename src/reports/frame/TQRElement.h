#pragma once

#include "QRTypes.h"

#include <QString>
#include <memory>
#include <vector>

class TQRElement;

// What holds elements: a band, or the report itself for page elements. It owns them and keeps
// them in their stored (printing) order.
class TQRElementOwner {
public:
  virtual ~TQRElementOwner();
  const std::vector<std::unique_ptr<TQRElement>>& Elements() const { return elements_; }

private:
  friend class TQRElement;
  std::vector<std::unique_ptr<TQRElement>> elements_;
};

// A band element or page element: a kind, a name and a box. Created with its owner, which takes
// ownership, like a component created with its form.
class TQRElement {
public:
  // The closed set of element kinds, one per concrete class. Code that treats elements by kind
  // switches on it without a default, so the compiler names every place a new kind must be
  // handled (-Werror=switch).
  enum class Kind { Label, DBText, SysData, Shape };

  virtual ~TQRElement() = default;
  TQRElement(const TQRElement&) = delete;
  TQRElement& operator=(const TQRElement&) = delete;

  Kind ElementKind() const { return kind_; }
  const QString& Name() const { return name_; }
  TQRBox Box;

private:
  // Only the element classes choose their kind, so that a kind always names its element's class.
  friend class TQRCustomLabel;
  friend class TQRShape;
  TQRElement(TQRElementOwner* owner, Kind kind, QString name, TQRBox box);

  Kind kind_;
  QString name_;
};
