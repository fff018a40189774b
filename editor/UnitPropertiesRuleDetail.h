// UnitPropertiesRuleDetail: the pane under the Rules page's grid that shows and edits the fields
// of the second edition of the rule language for the rule selected in the grid: the conditions
// on the previous and the next text token (type and value patterns), the line position and
// same-line conditions, and the Dispatch Again and Before Comments flags; and, for the whole rule
// set, its "Rule Language" (the second edition's spacing, line ends and order of capitalisation).
//
// The page calls ShowRule whenever the selected rule may have changed (a cell selected, a section
// shown, a rule file read), and ShowRuleSet after every rule file read; showing writes nothing
// back, so that looking at a rule file never modifies it. Every edit goes straight into the rule
// or the rule set, inside the guard (ZolGuard.h).
#pragma once

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class tBeautifierFile;
class tBeautifierRule;

class TRuleDetailPane : public QWidget {
 public:
  explicit TRuleDetailPane(QWidget* parent);
  ~TRuleDetailPane() override;

  /// Shows the fields of rule; none (the new-rule row, no selection): empty and disabled. The
  /// rule must stay alive until the next ShowRule.
  void ShowRule(tBeautifierRule* rule);
  tBeautifierRule* Rule() const { return rule_; }
  /// Shows the rule set's language (none: disabled). The rule set must stay alive until the next
  /// ShowRuleSet.
  void ShowRuleSet(tBeautifierFile* ruleSet);

  /// Display names in ordinal order: token types ("None" sets no condition), line positions and
  /// same-line conditions ("Any" sets none).
  const QStringList& TypeNames() const { return typeNames_; }
  const QStringList& LinePositionNames() const { return linePositionNames_; }
  const QStringList& SameLineNames() const { return sameLineNames_; }

  // The pane's controls ---------------------------------------------------------------------------
  QLabel* LabelRule = nullptr;  ///< which rule the pane shows
  QComboBox* ComboBoxPreviousType = nullptr;
  QLineEdit* EditPreviousValue = nullptr;
  QComboBox* ComboBoxNextType = nullptr;
  QLineEdit* EditNextValue = nullptr;
  QComboBox* ComboBoxLinePosition = nullptr;
  QComboBox* ComboBoxSameLine = nullptr;
  QCheckBox* CheckBoxDispatchAgain = nullptr;
  QCheckBox* CheckBoxBeforeComments = nullptr;
  QCheckBox* CheckBoxRuleLanguage2 = nullptr;  ///< the rule set's "Rule Language = 2"

 private:
  QComboBox* AddComboBox(const QStringList& items);
  void Connect();
  /// The rule's fields into the controls, with their signals blocked.
  void Fill();

  tBeautifierRule* rule_ = nullptr;
  tBeautifierFile* ruleSet_ = nullptr;
  QStringList typeNames_;
  QStringList linePositionNames_;
  QStringList sameLineNames_;
};
