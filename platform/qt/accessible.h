#pragma once
// The canvas for assistive technology (screen readers, magnifiers): an
// editable multi-line text named as the window is. The document it shows is
// the editor's lines joined by "\n"; an offset counts characters of that
// text, one for each Windows-1252 byte, as Unicode has them.
#include <QAccessibleWidget>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

class CanvasWidget;
class frmMain;

namespace accessible {

// Where each line starts in the joined text. Block starts are summed once
// and kept; a change at line y makes only those below y's block stale, so
// that the start of a line near the last change costs at most a block of lines.
class LineOffsets {
 public:
  static constexpr int32_t kBlock = 1024;
  void Reset() { valid_ = 0, count_ = -1; }
  // The text changed from line y on; the character count by delta, when known.
  void Changed(int32_t y, int64_t delta);
  int64_t LineStart(int32_t y);
  // The line holding offset, and its start; the last line for offsets past the end.
  std::pair<int32_t, int64_t> LineAt(int64_t offset);
  int64_t Count();

 private:
  void Extend();  // one more block start
  std::vector<int64_t> starts_;
  int32_t valid_ = 0;   // block starts known
  int64_t count_ = -1;  // characters, -1 until counted
};

// Makes the canvas's accessible object the one below; once, before any query.
void Install();

// What the editor reports, passed on as the events of the canvas's text:
// nothing runs while no assistive technology listens.
void TextChanged(CanvasWidget& canvas, int32_t y, int32_t removed, int32_t inserted,
                 const std::function<std::string_view(int32_t)>& before);
void CommandDone(CanvasWidget& canvas);

class CanvasAccessible : public QAccessibleWidget,
                         public QAccessibleTextInterface,
                         public QAccessibleEditableTextInterface {
 public:
  explicit CanvasAccessible(CanvasWidget* canvas);
  ~CanvasAccessible() override;

  QAccessible::Role role() const override { return QAccessible::EditableText; }
  QAccessible::State state() const override;
  QString text(QAccessible::Text t) const override;
  void* interface_cast(QAccessible::InterfaceType t) override;

  void selection(int index, int* start, int* end) const override;
  int selectionCount() const override;
  void addSelection(int start, int end) override;
  void removeSelection(int index) override;
  void setSelection(int index, int start, int end) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int start, int end) const override;
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                           int* end) const override;
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                          int* end) const override;
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                       int* end) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int start, int end) override;
  QString attributes(int offset, int* start, int* end) const override;

  void deleteText(int start, int end) override;
  void insertText(int offset, const QString& text) override;
  void replaceText(int start, int end, const QString& text) override;

  // The editor's reports, as events.
  void Changed(int32_t y, int32_t removed, int32_t inserted,
               const std::function<std::string_view(int32_t)>& before);
  void Moved(bool tell = true);
  void Forget() { offsets_.Reset(); }

 private:
  frmMain* Form() const;
  int64_t OffsetOf(int32_t x, int32_t y) const;
  std::pair<int32_t, int32_t> PlaceOf(int64_t offset) const;  // (column, line)
  // The piece of text of the boundary's kind that holds offset.
  void Segment(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const;
  // Puts the caret at to, the selection reaching from `from`, in view; Place
  // as a command of its own, repainted.
  void Select(int64_t from, int64_t to);
  void Place(int64_t from, int64_t to);

  const CanvasWidget* canvas_;  // the key it was made under, even while the widget goes
  mutable LineOffsets offsets_;
  int64_t caret_ = -1, selStart_ = -1, selEnd_ = -1;  // as last told
};

}  // namespace accessible
