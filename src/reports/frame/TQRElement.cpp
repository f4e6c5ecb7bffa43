#include "TQRElement.h"

TQRElementOwner::~TQRElementOwner() = default;

TQRElement::TQRElement(TQRElementOwner* owner, QString name, TQRBox box) : Box(box), name_(std::move(name)) {
  owner->elements_.emplace_back(this);
}
