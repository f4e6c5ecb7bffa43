/*
 * Makes a label act as an accessibility notification: a factory gives it its own interface, and
 * Announce presents it to assistive technology as newly shown.
 */
#include "TNotice.h"

#include <QAccessibleWidget>

namespace {

class NoticeAccessible : public QAccessibleWidget {
public:
  explicit NoticeAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::Notification) {}
  QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Name ? static_cast<const QLabel*>(widget())->text()
                                     : QAccessibleWidget::text(kind);
  }
};

// Asked for each class of an object's hierarchy, so that it serves the notices' subclasses too.
QAccessibleInterface* NoticeFactory(const QString& className, QObject* object) {
  if (className != QLatin1String(TNotice::staticMetaObject.className())) return nullptr;
  return new NoticeAccessible(static_cast<QLabel*>(object));
}

} // namespace

TNotice::TNotice(QWidget* parent) : QLabel(parent) {
  // The static registers the factory once, with the first notice made.
  static const bool installed = (QAccessible::installFactory(NoticeFactory), true);
  (void)installed;
}

void TNotice::Announce(const QString& text) {
  setText(text);
  if (isHidden()) {
    show();
    return;
  }
  // Inside a parent not yet shown the text is only set; no events go out.
  if (!isVisible()) return;
  // The label stays on screen; only the events say that it went and came back, in that order.
  QAccessibleEvent hidden(this, QAccessible::ObjectHide);
  QAccessible::updateAccessibility(&hidden);
  QAccessibleEvent shown(this, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}
