/*
 * Gives screen readers a text interface for line edits that are read-only when Qt asks for their
 * interface. Installing registers a factory with Qt's accessibility; for any other object the
 * factory returns null, and Qt tries its remaining factories. The interface keeps no copy of text,
 * cursor or selection but reads them from the live edit at each call.
 */
#include "ReadOnlyEditAccessible.h"

#include <QAccessibleWidget>
#include <QLineEdit>

namespace {

class ReadOnlyEdit : public QAccessibleWidget, public QAccessibleTextInterface {
public:
  explicit ReadOnlyEdit(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

  QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Value ? Edit()->text() : QAccessibleWidget::text(kind);
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.selectable = true;
    state.selected = Edit()->hasSelectedText();
    return state;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    // The base class does not offer the text interface, so without this cast a screen reader could
    // not reach the text functions. A request for the editable-text interface goes to the base,
    // which has none.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
    // A line edit has at most one selection, index 0; otherwise the range stays 0 to 0.
    if (selectionIndex != 0 || !Edit()->hasSelectedText()) return;
    *startOffset = Edit()->selectionStart();
    *endOffset = Edit()->selectionEnd();
  }
  int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
  void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
  void removeSelection(int) override { Edit()->deselect(); }
  void setSelection(int, int startOffset, int endOffset) override {
    // The end offset is exclusive while QLineEdit takes a length: 2 to 5 selects three characters.
    Edit()->setSelection(startOffset, endOffset - startOffset);
  }
  int cursorPosition() const override { return Edit()->cursorPosition(); }
  void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
  QString text(int startOffset, int endOffset) const override {
    return Edit()->text().mid(startOffset, endOffset - startOffset);
  }
  int characterCount() const override { return int(Edit()->text().size()); }
  // Where the text starts is the edit's own business; a character is placed from its contents'
  // left edge, which is where a short count stands.
  QRect characterRect(int offset) const override {
    const QString text = Edit()->text();
    // The position after the last character, where a cursor may stand, has no rectangle either.
    if (offset < 0 || offset >= text.size()) return {};
    const QFontMetrics metrics(Edit()->font());
    const QRect contents = Edit()->contentsRect().marginsRemoved(Edit()->textMargins());
    const QRect character(contents.left() + metrics.horizontalAdvance(text.left(offset)),
                          contents.center().y() - metrics.height() / 2,
                          metrics.horizontalAdvance(text.at(offset)), metrics.height());
    // Accessibility works in screen coordinates, so offsetAtPoint can compare its point directly.
    return QRect(Edit()->mapToGlobal(character.topLeft()), character.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    for (int offset = 0; offset < characterCount(); ++offset)
      if (characterRect(offset).contains(point)) return offset;
    return -1;
  }
  void scrollToSubstring(int startIndex, int) override { Edit()->setCursorPosition(startIndex); }
  QString attributes(int offset, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = offset;
    return {};
  }

private:
  // The cast holds because the constructor accepts only a QLineEdit.
  QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }
};

QAccessibleInterface* ReadOnlyEditFactory(const QString&, QObject* object) {
  auto* edit = qobject_cast<QLineEdit*>(object);
  return edit && edit->isReadOnly() ? new ReadOnlyEdit(edit) : nullptr;
}

} // namespace

void InstallReadOnlyEditAccessible() {
  // The static's initialiser runs once, so TDBEdit::SetReadOnly can call this every time without
  // registering the factory again.
  static const bool installed = [] {
    QAccessible::installFactory(ReadOnlyEditFactory);
    return true;
  }();
  (void)installed;
}
