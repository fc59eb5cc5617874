#pragma once
// What each command changed in the document, so that it can be undone and
// redone, and where the document stands against its saved state.
//
// A step keeps only the lines a command replaced. While a command runs the
// history watches the store: before the command first writes a line, inserts
// or erases lines, the range it keeps grows to cover them, copying the lines
// it takes in as they were. So a step holds every line its command changed,
// whichever way the command reached them. Afterwards the copies are trimmed to
// the lines that differ. The lines a step put in are not copied: they stay in
// the store and are swapped out when the step is undone, so recording costs
// the same for any document.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/line_store.h"

// The cursor and both ends of the selection at one moment.
struct Caret {
  int32_t CurX = 0, CurY = 0;
  int32_t SelStartX = 0, SelStartY = 0, SelEndX = 0, SelEndY = 0;
  bool operator==(const Caret&) const = default;
};

// Consecutive steps of the same run kind join into one.
enum class StepKind { Other, Typing, Backspace };

class UndoHistory : private LineWatcher {
 public:
  // Steps beyond this many bytes, counted as the memory they take, drop the
  // oldest steps; the newest always stays.
  static constexpr size_t kByteLimit = size_t{64} << 20;

  UndoHistory() = default;
  UndoHistory(const UndoHistory&) = delete;
  UndoHistory& operator=(const UndoHistory&) = delete;
  ~UndoHistory();

  // Around one command. Begin starts watching the store; End turns what
  // changed into a step, or joins it to the run it continues. topLine is the
  // view at the start, shown again when the step is undone.
  void Begin(const Caret& caret, int32_t topLine, StepKind kind);
  void End(const Caret& caret);
  bool Recording() const { return recording_; }
  // The editor's tidying changed line Y's text; before is the text it had.
  void Tidied(int32_t Y, const std::string& before);

  // Swap the last step out, or the next one back in; false when there is none.
  // topLine comes in as the view of now, kept for the way back, and goes out
  // as the view the step was made in. The caret comes out inside its lines.
  // seams gets the lines that now follow lines the step put back, whose
  // colouring may depend on the line above.
  bool Undo(Caret& caret, int32_t& topLine, std::vector<int32_t>& seams);
  bool Redo(Caret& caret, int32_t& topLine, std::vector<int32_t>& seams);

  void Clear();      // a new document: no steps, and this is the saved state
  void MarkSaved();  // the current state is the saved one
  bool Modified() const { return TopId() != savedId_; }

  // Hears each change of the text once it is made, by a command, an undo, a
  // redo or the tidying: from line y on, the lines that were `before` are now
  // the `count` lines there; y is -1 when the whole document was replaced.
  std::function<void(int32_t y, std::span<const LineRec> before, int32_t count)> OnChange;

  size_t Bytes() const { return bytes_; }
  size_t UndoCount() const { return pos_; }
  size_t RedoCount() const { return steps_.size() - pos_; }

 private:
  struct Fixup {
    int32_t Y;
    LineRec rec;  // the other text of the line, with its runs
  };
  struct Step {
    uint64_t id = 0;
    StepKind kind = StepKind::Other;
    int32_t y = 0;               // first line of the range
    int32_t count = 0;           // lines of the range now in the store
    std::vector<LineRec> lines;  // the range's other lines: before while done, after while undone
    std::vector<Fixup> fixups;   // tidying of lines outside the range, after the range changed
    Caret before, after;
    int32_t topBefore = 0, topAfter = 0;
    size_t bytes = 0;
  };
  struct Event {
    int32_t Y;  // the line's index now; -1 once the command erased it
    std::string before, after;
  };

  // What the store tells while a command runs.
  void Writing(int32_t Y) override;
  void Inserting(int32_t Y, int32_t n) override;
  void Erasing(int32_t Y, int32_t n) override;
  void Replacing() override;
  // Grows the kept range to lines lo to hi of now (hi = lo - 1: to the place before lo).
  void Cover(int32_t lo, int32_t hi);
  LineRec Original(int32_t Y) const;
  void Shift(int32_t from, int32_t by);

  uint64_t TopId() const { return pos_ > 0 ? steps_[pos_ - 1].id : baseId_; }
  static bool TidiedOnly(const std::vector<Event>& events, int32_t Y, std::string_view before);
  bool Join(Step& top, Step& next);
  void Amend(Step& s, int32_t Y, const std::string& before);
  void Push(Step&& s);
  void SwapRange(Step& s);
  void SwapFixup(Fixup& f);
  static void Seams(const Step& s, std::vector<int32_t>& seams);
  void Recount(Step& s);
  // Tells OnChange of a step's range and its tidied lines, just done or undone.
  void TellStep(const Step& s, bool undone) const;
  void TellLine(int32_t Y, std::string_view before) const;

  std::deque<Step> steps_;  // [0, pos_) done, [pos_, end) undone
  size_t pos_ = 0;
  uint64_t nextId_ = 1;
  uint64_t baseId_ = 0;  // the state below the oldest step
  uint64_t savedId_ = 0;
  size_t bytes_ = 0;
  bool runOpen_ = false;

  // The command being recorded.
  bool recording_ = false;
  bool abandoned_ = false;  // the document was replaced meanwhile
  StepKind kind_ = StepKind::Other;
  Caret begin_;
  int32_t beginTop_ = 0;
  bool covered_ = false;  // the command changed lines: a_ and copy_ hold the range
  int32_t a_ = 0;         // first line of the range
  int32_t lines0_ = 0;    // line count at the start
  // The range's lines as they were: those it took in above where it began,
  // last first, so that a range growing upwards costs no more than one growing down.
  std::vector<LineRec> above_;
  std::vector<LineRec> copy_;  // from where it began on
  int32_t Kept() const { return static_cast<int32_t>(above_.size() + copy_.size()); }
  // The line after the range, in the store as it is now.
  int32_t RangeEnd() const { return a_ + Kept() + modSTR::LineCount() - lines0_; }
  std::vector<Event> events_;
};
