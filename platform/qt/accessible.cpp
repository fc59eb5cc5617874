/*
 * Presents the canvas's document to assistive technology as one string, its lines joined by "\n",
 * with positions as offsets into it. Questions about places go through LineOffsets, which keeps
 * the offset at which each block of kBlock lines starts and sums blocks only as far as asked.
 * Caret moves and edits asked for from outside are carried out on the form, as recorded steps. In
 * the other direction, TextChanged has to hear of a text change before offsets are used again,
 * since it corrects the sums and sends the difference; CommandDone then compares caret and
 * selection with those last noted and reports what moved.
 */
#include "platform/qt/accessible.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <climits>
#include <map>
#include <string>

#include "core/frm_main.h"
#include "core/line_store.h"
#include "platform/qt/cp1252.h"
#include "platform/qt/main_window.h"
#include "render/view_geometry.h"

using modSTR::LineCount;
using modSTR::Lines;

namespace accessible {

namespace {

int64_t Length(int32_t y) {
  return static_cast<int64_t>(Lines[y].Text.size());
}

// The canvases' accessible objects that Qt made and still keeps.
std::map<const CanvasWidget*, CanvasAccessible*>& Made() {
  // Keyed by address only. The object's constructor and destructor keep the map in step with what
  // Qt holds, so Listening can reach an existing object without causing one to be made.
  static std::map<const CanvasWidget*, CanvasAccessible*> made;
  return made;
}

QAccessibleInterface* Factory(const QString&, QObject* object) {
  if (auto* canvas = dynamic_cast<CanvasWidget*>(object)) return new CanvasAccessible(canvas);
  return nullptr;
}

// Whether an assistive technology listens, as Qt tells it when that changes.
class Activation : public QAccessible::ActivationObserver {
 public:
  // The observer hears only of changes, so the state at the start has to be asked for.
  bool on = QAccessible::isActive();
  void accessibilityActiveChanged(bool active) override { on = active; }
};

Activation& Active() {
  static Activation active;
  return active;
}

// The canvas's object when something listens; while nothing does, what it
// keeps of the text is forgotten, to be summed again when asked.
CanvasAccessible* Listening(CanvasWidget& canvas) {
  if (!Active().on) {
    // Edits made while nothing listens never reach Changed, so sums kept across them would be
    // stale. Looking in the map, not asking Qt, avoids making an object nobody wants.
    if (const auto at = Made().find(&canvas); at != Made().end()) at->second->Forget();
    return nullptr;
  }
  // The first query makes the object through Factory; its constructor notes caret and selection
  // without sending events.
  return dynamic_cast<CanvasAccessible*>(QAccessible::queryAccessibleInterface(&canvas));
}

// Half the int range leaves room for the sums that QRect and mapToGlobal still make with the
// result, for instance for a character far along a very long line.
int Clamped(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, INT_MIN / 2, INT_MAX / 2));
}

void Send(QAccessibleEvent&& e) {
  QAccessible::updateAccessibility(&e);
}

}  // namespace

// --- where lines start ---

void LineOffsets::Changed(int32_t y, int64_t delta) {
  // A negative y means the whole document was replaced, so no start can be kept.
  if (y < 0) return Reset();
  // The block holding y starts at or before y, so its own start still holds; only the later ones
  // are dropped. A change in block 2 keeps at most entries 0, 1 and 2, hence the + 1.
  valid_ = std::min(valid_, y / kBlock + 1);
  if (count_ >= 0) count_ += delta;
}

// Adds one more block start: the last known start plus the lengths of that block's lines, each
// with its "\n". The vector is not shrunk when starts go out of date; valid_ alone tells how many
// entries count.
void LineOffsets::Extend() {
  if (valid_ == 0) {
    starts_.assign(1, 0);
    valid_ = 1;
    return;
  }
  const int32_t b = valid_ - 1;
  int64_t at = starts_[static_cast<size_t>(b)];
  const int32_t end = std::min((b + 1) * kBlock, LineCount());
  for (int32_t i = b * kBlock; i < end; ++i) at += Length(i) + 1;
  if (starts_.size() <= static_cast<size_t>(valid_))
    starts_.resize(static_cast<size_t>(valid_) + 1);
  starts_[static_cast<size_t>(valid_++)] = at;
}

// Needs at most one block's walk once the block starts are known. y may equal LineCount(), as when
// Changed is told that the last lines were removed; the result is then one past the "\n" that
// would follow the last line.
int64_t LineOffsets::LineStart(int32_t y) {
  const int32_t b = y / kBlock;
  while (valid_ <= b) Extend();
  int64_t at = starts_[static_cast<size_t>(b)];
  for (int32_t i = b * kBlock; i < y; ++i) at += Length(i) + 1;
  return at;
}

std::pair<int32_t, int64_t> LineOffsets::LineAt(int64_t offset) {
  const int32_t n = LineCount();
  if (n == 0) return {0, 0};
  const int32_t last = (n - 1) / kBlock;
  // Sums further only until a start beyond the offset is known, or the last block's start is.
  while (valid_ == 0 || (valid_ <= last && starts_[static_cast<size_t>(valid_ - 1)] <= offset))
    Extend();
  // After lines were removed at the end, a start may still be kept for a block that no longer has
  // lines; the bound at last + 1 leaves it out.
  const auto known = starts_.begin() + std::min(valid_, last + 1);
  const auto b =
      static_cast<int32_t>(std::upper_bound(starts_.begin(), known, offset) - starts_.begin()) - 1;
  int32_t y = std::max(b, 0) * kBlock;
  int64_t at = starts_[static_cast<size_t>(std::max(b, 0))];
  while (y < n - 1 && at + Length(y) + 1 <= offset) at += Length(y++) + 1;
  return {y, at};
}

int64_t LineOffsets::Count() {
  // Negative means not yet counted. The last line has no "\n", so nothing is added after its
  // length.
  if (count_ < 0) {
    const int32_t n = LineCount();
    count_ = n == 0 ? 0 : LineStart(n - 1) + Length(n - 1);
  }
  return count_;
}

// --- the hooks ---

void Install() {
  // The static's initializer runs once, so repeated calls install nothing twice.
  static const bool installed = (QAccessible::installFactory(&Factory),
                                 QAccessible::installActivationObserver(&Active()), true);
  (void)installed;
}

void TextChanged(CanvasWidget& canvas, int32_t y, int32_t removed, int32_t inserted,
                 const std::function<std::string_view(int32_t)>& before) {
  if (CanvasAccessible* a = Listening(canvas)) a->Changed(y, removed, inserted, before);
}

void CommandDone(CanvasWidget& canvas) {
  if (CanvasAccessible* a = Listening(canvas)) a->Moved();
}

// --- the canvas's object ---

CanvasAccessible::CanvasAccessible(CanvasWidget* canvas)
    : QAccessibleWidget(canvas, QAccessible::EditableText), canvas_(canvas) {
  Made()[canvas] = this;
  Moved(false);  // where things stand when first asked is no news
}

// Without this, Listening could call Forget on an object Qt has deleted.
CanvasAccessible::~CanvasAccessible() {
  Made().erase(canvas_);
}

// widget() becomes null when the canvas is destroyed, while canvas_ would still hold the old
// address; callers must therefore expect null.
frmMain* CanvasAccessible::Form() const {
  return widget() ? canvas_->Form() : nullptr;
}

QAccessible::State CanvasAccessible::state() const {
  QAccessible::State s = QAccessibleWidget::state();
  s.editable = true;
  s.multiLine = true;
  s.selectableText = true;
  return s;
}

QString CanvasAccessible::text(QAccessible::Text t) const {
  if (t == QAccessible::Name) return widget()->window()->windowTitle();
  return QAccessibleWidget::text(t);
}

// The casts come before the conversion to void*, because each base class lies at its own address
// within the object.
void* CanvasAccessible::interface_cast(QAccessible::InterfaceType t) {
  if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  if (t == QAccessible::EditableTextInterface)
    return static_cast<QAccessibleEditableTextInterface*>(this);
  return QAccessibleWidget::interface_cast(t);
}

// Places outside the text are brought to the nearest one inside, so a caret or selection end
// beyond a shortened line still gives a valid offset.
int64_t CanvasAccessible::OffsetOf(int32_t x, int32_t y) const {
  const int32_t n = LineCount();
  if (n == 0) return 0;
  y = std::clamp(y, 0, n - 1);
  return offsets_.LineStart(y) + std::clamp<int64_t>(x, 0, Length(y));
}

// Returns column first, then line, the reverse of LineAt's order. An offset on a "\n" gives the
// end of its line, a negative one the start of the text.
std::pair<int32_t, int32_t> CanvasAccessible::PlaceOf(int64_t offset) const {
  const auto [y, start] = offsets_.LineAt(std::max<int64_t>(offset, 0));
  if (LineCount() == 0) return {0, 0};
  return {static_cast<int32_t>(std::clamp<int64_t>(offset - start, 0, Length(y))), y};
}

// --- caret and selection ---

int CanvasAccessible::cursorPosition() const {
  const frmMain* f = Form();
  return f ? static_cast<int>(OffsetOf(f->CurX, f->CurY)) : 0;
}

int CanvasAccessible::selectionCount() const {
  const frmMain* f = Form();
  return f && f->GetSelect() ? 1 : 0;
}

void CanvasAccessible::selection(int index, int* start, int* end) const {
  *start = *end = 0;
  if (index != 0 || selectionCount() == 0) return;
  const frmMain& f = *Form();
  // The selection may have been made backwards, with its end before its start, but the caller is
  // given the lower offset first.
  const int64_t a = OffsetOf(f.SelStartX, f.SelStartY), b = OffsetOf(f.SelEndX, f.SelEndY);
  *start = static_cast<int>(std::min(a, b));
  *end = static_cast<int>(std::max(a, b));
}

// The caret goes to the second end, so from > to makes a backward selection and equal ends
// collapse it. WantX is set along with the caret, as a mouse click does. Form() must not be null,
// and repainting is left to the caller.
void CanvasAccessible::Select(int64_t from, int64_t to) {
  frmMain& f = *Form();
  const auto [fx, fy] = PlaceOf(from);
  const auto [tx, ty] = PlaceOf(to);
  f.SelStartX = fx;
  f.SelStartY = fy;
  f.SelEndX = f.CurX = tx;
  f.SelEndY = f.CurY = ty;
  f.WantX = f.DrawnX(tx, ty);
  f.ShowLine(ty);
}

void CanvasAccessible::Place(int64_t from, int64_t to) {
  frmMain* f = Form();
  if (!f) return;
  f->Recorded(StepKind::Other, [&] {
    Select(from, to);
    f->scOYP = -1;
    f->DrawBOX();
  });
}

void CanvasAccessible::setCursorPosition(int position) {
  Place(position, position);
}

// The form has a single selection, so adding one replaces it.
void CanvasAccessible::addSelection(int start, int end) {
  Place(start, end);
}

void CanvasAccessible::setSelection(int index, int start, int end) {
  if (index == 0) Place(start, end);
}

// Moving the caret to where it already stands collapses the selection onto it.
void CanvasAccessible::removeSelection(int index) {
  if (index == 0 && selectionCount()) setCursorPosition(cursorPosition());
}

// --- the text ---

int CanvasAccessible::characterCount() const {
  return Form() ? static_cast<int>(offsets_.Count()) : 0;
}

QString CanvasAccessible::text(int start, int end) const {
  const int64_t count = characterCount();
  // A negative end means the end of the text. It is settled before start is clamped to it, so a
  // reversed range comes out empty.
  if (end < 0 || end > count) end = static_cast<int>(count);
  start = std::clamp(start, 0, end);
  if (start == end) return QString();
  const auto [x0, y0] = PlaceOf(start);
  const auto [x1, y1] = PlaceOf(end);
  std::string bytes;
  // Takes the tail of the first line, whole lines between and the head of the last: of "ab" and
  // "cd", offsets 1 to 4 give "b\nc".
  for (int32_t y = y0; y <= y1; ++y) {
    const std::string_view line(Lines[y].Text);
    const size_t from = y == y0 ? static_cast<size_t>(x0) : 0;
    const size_t to = y == y1 ? static_cast<size_t>(x1) : line.size();
    bytes.append(line.substr(from, to - from));
    if (y < y1) bytes += '\n';
  }
  return cp1252::ToUnicode(bytes);
}

// Finds the piece around offset as a half-open range. Sentences and paragraphs are taken as lines.
void CanvasAccessible::Segment(int offset, QAccessible::TextBoundaryType boundary, int* start,
                               int* end) const {
  const int64_t count = characterCount();
  offset = std::clamp(offset, 0, static_cast<int>(count));
  const auto [x, y] = PlaceOf(offset);
  const int64_t lineStart = offsets_.LineStart(y), length = Length(y);
  const int64_t lineEnd = lineStart + length + (y < LineCount() - 1 ? 1 : 0);  // with its "\n"
  // One character is the starting answer; at the end of the text it is empty.
  int64_t s = offset, e = std::min<int64_t>(offset + 1, count);
  switch (boundary) {
    case QAccessible::CharBoundary:
      break;
    case QAccessible::WordBoundary:
      // A line break is a piece of its own.
      if (x < length) {
        // Windows-1252 has one byte a character, so the byte column x also serves as the index
        // into the QString.
        const QString line = cp1252::ToUnicode(std::string_view(Lines[y].Text));
        QTextBoundaryFinder words(QTextBoundaryFinder::Word, line);
        words.setPosition(x);
        const qsizetype from = words.isAtBoundary() ? x : words.toPreviousBoundary();
        // toPreviousBoundary may have moved the finder, so it is put back before looking forward.
        // In "ab cd", x = 4 gives 3 and 5.
        words.setPosition(x);
        const qsizetype to = words.toNextBoundary();
        s = lineStart + std::max<qsizetype>(from, 0);
        e = lineStart + (to < 0 ? length : to);
      }
      break;
    case QAccessible::SentenceBoundary:
    case QAccessible::ParagraphBoundary:
    case QAccessible::LineBoundary:
      s = lineStart;
      e = lineEnd;
      break;
    case QAccessible::NoBoundary:
      s = 0;
      e = count;
      break;
  }
  *start = static_cast<int>(s);
  *end = static_cast<int>(std::max(e, s));
}

QString CanvasAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundary,
                                       int* start, int* end) const {
  Segment(offset, boundary, start, end);
  return text(*start, *end);
}

QString CanvasAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary,
                                           int* start, int* end) const {
  Segment(offset, boundary, start, end);
  if (*start == 0) {
    *end = 0;
    return QString();
  }
  // The character just before this piece lies in the previous one, so its own piece is the answer.
  return textAtOffset(*start - 1, boundary, start, end);
}

QString CanvasAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundary,
                                          int* start, int* end) const {
  Segment(offset, boundary, start, end);
  if (*end >= characterCount()) {
    *start = *end = characterCount();
    return QString();
  }
  return textAtOffset(*end, boundary, start, end);
}

QString CanvasAccessible::attributes(int offset, int* start, int* end) const {
  // One look for the whole text: there is no run of its own to tell of.
  (void)offset;
  *start = 0;
  *end = characterCount();
  return QString();
}

// --- on the screen ---

QRect CanvasAccessible::characterRect(int offset) const {
  const frmMain* f = Form();
  if (!f || LineCount() == 0) return QRect();
  const auto [x, y] = PlaceOf(offset);
  const std::string_view line(Lines[y].Text);
  const view::Across across = view::AcrossOf(*f);
  const int64_t d = view::DrawnColumn(line, x);
  // A character may cover several drawn columns, and its rectangle is as wide as all of them. The
  // line's end gets one cell, so that a caret there has a place too.
  const int64_t next = x < static_cast<int64_t>(line.size()) ? view::NextColumn(line[x], d) : d + 1;
  const QPoint at(Clamped(across.X(d)), Clamped((int64_t{y} - f->TopLine) * f->LineHeight));
  return QRect(widget()->mapToGlobal(at), QSize(Clamped((next - d) * f->CharWidth), f->LineHeight));
}

int CanvasAccessible::offsetAtPoint(const QPoint& point) const {
  const frmMain* f = Form();
  const QPoint p = widget()->mapFromGlobal(point);
  // The height is checked before it is used as a divisor.
  if (!f || f->LineHeight <= 0 || !widget()->rect().contains(p)) return -1;
  const view::Across across = view::AcrossOf(*f);
  const int64_t y = f->TopLine + p.y() / f->LineHeight;
  if (p.x() < across.TextLeft() || y >= LineCount()) return -1;
  // The character whose cell holds the point; past the line's end, its end.
  const std::string_view line(Lines[static_cast<int32_t>(y)].Text);
  // Truncated to the cell under the point, where a mouse click takes the nearest gap: at column
  // 2.7 this is the character drawn at 2, not the gap at 3.
  const auto column = static_cast<int64_t>(across.At(p.x()));
  view::Columns columns(line);
  int64_t x = 0;
  while (x < static_cast<int64_t>(line.size()) && columns.At(x + 1) <= column) ++x;
  return static_cast<int>(OffsetOf(static_cast<int32_t>(x), static_cast<int32_t>(y)));
}

void CanvasAccessible::scrollToSubstring(int start, int) {
  frmMain* f = Form();
  if (!f) return;
  const auto [x, y] = PlaceOf(start);
  f->ShowLine(y);
  f->ScrollToColumn(x, y);
  f->scOYP = -1;
  f->DrawBOX();
}

// --- editing ---

void CanvasAccessible::replaceText(int start, int end, const QString& text) {
  frmMain* f = Form();
  if (!f) return;
  // Selecting and editing form one recorded step. An empty range only places the caret, which
  // makes this an insertion; empty text makes it a deletion.
  f->Recorded(StepKind::Other, [&] {
    Select(start, end);
    if (text.isEmpty()) {
      if (f->GetSelect()) f->DeleteSelected();
    } else {
      f->PastText(cp1252::FromUnicode(text), scan::Break::LfOrCrLf);
    }
    f->scOYP = -1;
    f->DrawBOX();
  });
}

void CanvasAccessible::deleteText(int start, int end) {
  replaceText(start, end, QString());
}

void CanvasAccessible::insertText(int offset, const QString& text) {
  replaceText(offset, offset, text);
}

// --- what changed ---

void CanvasAccessible::Changed(int32_t y, int32_t removed, int32_t inserted,
                               const std::function<std::string_view(int32_t)>& before) {
  if (y < 0) {
    offsets_.Reset();
    // No caret offset is negative, so the next Moved is sure to report the caret.
    caret_ = selStart_ = selEnd_ = -1;
    return;
  }
  // The changed lines each with the "\n" that follows it; the text differs
  // only inside them.
  std::string was, now;
  for (int32_t i = 0; i < removed; ++i) (was += before(i)) += '\n';
  for (int32_t i = 0; i < inserted; ++i) (now += std::string_view(Lines[y + i].Text)) += '\n';
  int64_t at = 0;
  // Lines put in or taken away at the end: the last line has no "\n", so the
  // one before the first of them comes and goes instead.
  const bool atEnd = y + inserted == LineCount() && (was.empty() || now.empty());
  if (atEnd) {
    std::string& lines = was.empty() ? now : was;
    if (!lines.empty()) {
      lines.pop_back();
      if (y > 0) {
        lines.insert(0, 1, '\n');
        at = -1;
      }
    }
  }
  // The sizes are taken after the "\n" was shifted, so the count stays exact. This must precede
  // LineStart, which would otherwise use old starts.
  offsets_.Changed(y, static_cast<int64_t>(now.size()) - static_cast<int64_t>(was.size()));
  at += offsets_.LineStart(y);

  size_t p = 0, s = 0;
  while (p < was.size() && p < now.size() && was[p] == now[p]) ++p;
  // The suffix stops where the prefix ended, so the two never overlap: from "aa" to "aaa" the
  // prefix takes two characters and one "a" is reported as inserted.
  while (s < was.size() - p && s < now.size() - p &&
         was[was.size() - 1 - s] == now[now.size() - 1 - s])
    ++s;
  const QString gone = cp1252::ToUnicode(std::string_view(was).substr(p, was.size() - p - s));
  const QString put = cp1252::ToUnicode(std::string_view(now).substr(p, now.size() - p - s));
  const int position = static_cast<int>(at + static_cast<int64_t>(p));
  if (gone.isEmpty() && put.isEmpty()) return;
  if (gone.isEmpty())
    Send(QAccessibleTextInsertEvent(widget(), position, put));
  else if (put.isEmpty())
    Send(QAccessibleTextRemoveEvent(widget(), position, gone));
  else
    Send(QAccessibleTextUpdateEvent(widget(), position, gone, put));
}

// Sends an event only for what differs from the last noted state; with tell false it just notes
// it. Both ends at -1 stand for no selection, so losing one is a change as well.
void CanvasAccessible::Moved(bool tell) {
  const frmMain* f = Form();
  if (!f) return;
  const int64_t caret = OffsetOf(f->CurX, f->CurY);
  int start = -1, end = -1;
  if (f->GetSelect()) selection(0, &start, &end);
  if (caret != caret_) {
    caret_ = caret;
    if (tell) Send(QAccessibleTextCursorEvent(widget(), static_cast<int>(caret)));
  }
  if (start != selStart_ || end != selEnd_) {
    selStart_ = start;
    selEnd_ = end;
    if (tell) Send(QAccessibleTextSelectionEvent(widget(), start, end));
  }
}

}  // namespace accessible
