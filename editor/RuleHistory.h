// RuleHistory: undo and redo of the edits of a rule set, built on the property framework's
// change records. The history takes the records that reach the rule set's root (a value's old
// text, an item appended, inserted, deleted or moved, a memo's selection) and groups them into
// steps, one per edit of the user; undoing a step applies its records backwards through the
// framework, whose reverse records make the step that redo applies.
//
// A record names its property by its path from the root (child positions), never by address:
// undoing a deletion makes a new object in the old place, which the older records then reach.
// What the framework's records leave out, the history adds: the rule a deletion took away (to
// put back a copy), and a section reference's old target (RecordSectionReference, since the
// framework records none for it).
//
// Steps: records made while a tStep lives form one step; other records make a step each, but a
// memo's selection records join the text record that follows them, and a typed value merges
// into the step before when that one typed into the same property (a word typed is one step).
// Loading a file (the "history reset" record) empties the history.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/Strings.h"

class tBeautifierFile;
class tBeautifierRule;
class tZolBaseProperty;
class tZolPointer;

class tRuleHistory {
 public:
  /// Takes the records of ruleSet (its root's undo and redo record events) until destroyed.
  explicit tRuleHistory(tBeautifierFile& ruleSet);
  ~tRuleHistory();
  tRuleHistory(const tRuleHistory&) = delete;
  tRuleHistory& operator=(const tRuleHistory&) = delete;

  /// The rule set went first: the history leaves it alone when it goes.
  void Detach() { attached_ = false; }

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  void Undo();
  void Redo();
  void Clear();
  /// The next typed value starts a step of its own.
  void BreakMerge() { mergeable_ = false; }
  /// How many steps undo can go back.
  int StepCount() const { return int(undo_.size()); }
  /// Forgets the steps after the first count, which the caller has already taken back by itself
  /// (an edit cancelled with Esc).
  void ForgetSince(int count);

  /// Before a rule's section reference changes: records its target as it is.
  void RecordSectionReference(tZolPointer& reference);

  /// Records made while a step lives are one step.
  class tStep {
   public:
    explicit tStep(tRuleHistory& history);
    ~tStep();
    tStep(const tStep&) = delete;
    tStep& operator=(const tStep&) = delete;

   private:
    tRuleHistory& history_;
  };

  /// After every record that reached the history (every change of the rule set).
  std::function<void()> OnChange;
  /// The path of the property that the last undo or redo changed last (its first record).
  const std::vector<int>& LastPath() const { return lastPath_; }

  /// A property's child positions from the root, and back (none when the path leads nowhere).
  static std::vector<int> PathOf(const tZolBaseProperty& property);
  static tZolBaseProperty* Resolve(tZolBaseProperty& root, const std::vector<int>& path);

  /// One change record, as the history keeps it.
  struct tRecord {
    std::vector<int> Path;
    int Code = 0;
    String Text;
    std::shared_ptr<tBeautifierRule> Removed;  // a deleted rule, to put back
  };

 private:
  using tStepRecords = std::vector<tRecord>;
  enum class tMode { Recording, Undoing, Redoing };

  void Take(tZolBaseProperty& property, int code, const String& text);
  void Add(tRecord record, bool typed);
  void Apply(std::vector<tStepRecords>& from, std::vector<tStepRecords>& to, tMode mode);
  void ApplyRecord(const tRecord& record, tMode mode, int& moveFrom);

  tBeautifierFile& ruleSet_;
  std::vector<tStepRecords> undo_;
  std::vector<tStepRecords> redo_;
  tStepRecords applied_;  // the reverse records of the step being undone or redone
  tMode mode_ = tMode::Recording;
  int open_ = 0;            // tStep nesting
  bool stepStarted_ = false;  // the open tStep has its step on the stack
  bool joinNext_ = false;   // the last step waits for the record its selection records lead
  bool mergeable_ = false;  // the last step is one typed value
  bool muted_ = false;      // the history's own repairs make no records
  int insertMoves_ = 0;     // the move records that the last insert makes, still to come
  std::vector<int> insertPath_;  // the array of the last insert
  std::vector<int> lastPath_;
  bool attached_ = true;
};
