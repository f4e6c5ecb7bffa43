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

// A band element or page element: a name and a box. Created with its owner, which takes
// ownership, like a component created with its form.
class TQRElement {
public:
  TQRElement(TQRElementOwner* owner, QString name, TQRBox box);
  virtual ~TQRElement() = default;
  TQRElement(const TQRElement&) = delete;
  TQRElement& operator=(const TQRElement&) = delete;

  const QString& Name() const { return name_; }
  TQRBox Box;

private:
  QString name_;
};
