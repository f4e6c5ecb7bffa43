/*
 * Adds each new element to its owner's list, whose unique_ptr later deletes it.
 */
#include "TQRElement.h"

TQRElementOwner::~TQRElementOwner() = default;

TQRElement::TQRElement(TQRElementOwner* owner, Kind kind, QString name, TQRBox box)
    : Box(box), kind_(kind), name_(std::move(name)) {
  // Elements must therefore be created with new; appending makes creation order the stored order.
  owner->elements_.emplace_back(this);
}
