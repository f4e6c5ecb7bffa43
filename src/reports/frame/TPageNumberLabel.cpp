#include "TPageNumberLabel.h"

#include <QAccessibleWidget>

namespace {

class PageNumberAccessible : public QAccessibleWidget {
public:
  explicit PageNumberAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::Notification) {}
  QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Name ? static_cast<const QLabel*>(widget())->text()
                                     : QAccessibleWidget::text(kind);
  }
};

QAccessibleInterface* PageNumberFactory(const QString& className, QObject* object) {
  if (className != QLatin1String(TPageNumberLabel::staticMetaObject.className())) return nullptr;
  return new PageNumberAccessible(static_cast<QLabel*>(object));
}

} // namespace

TPageNumberLabel::TPageNumberLabel(QWidget* parent) : QLabel(parent) {
  static const bool installed = (QAccessible::installFactory(PageNumberFactory), true);
  (void)installed;
}

void TPageNumberLabel::SetPage(int page, int count) {
  setText(QString("STRANA %1 OD %2").arg(page).arg(count));
  const bool another = page_ && page != page_;
  page_ = page;
  if (!another || !isVisible()) return;
  QAccessibleEvent hidden(this, QAccessible::ObjectHide);
  QAccessible::updateAccessibility(&hidden);
  QAccessibleEvent shown(this, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}
