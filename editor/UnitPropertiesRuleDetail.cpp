// The second edition's fields of the selected rule, under the Rules page's grid.
#include "editor/UnitPropertiesRuleDetail.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include "controls/ZolGuard.h"
#include "controls/ZolStrings.h"
#include "rules/UnitFile.h"

namespace {

/// The display names of an enumeration, in ordinal order, as its properties show them.
template <class T>
QStringList DisplayNames() {
  // A free-standing enumeration property is made only to read its ordinal range and the display
  // text of each ordinal. Item i of the list is therefore ordinal GetMinValue() + i, and the combo
  // boxes write their index back as that ordinal.
  const auto property = tZolBaseProperty::MakeRoot<tZolEnum<T>>(String(u"Names"), nullptr);
  QStringList names;
  for (int i = property->GetMinValue(); i <= property->GetMaxValue(); ++i) names << Q(property->IntToDisplayText(i));
  return names;
}

/// An optional enumeration's item: 0 for an empty text, -1 (no item) for one that names none.
int ItemOf(const tZolBaseEnumProperty& property) {
  // An empty value is never parsed. It shows item 0, the first display name, and any other text
  // goes through GetAsInteger.
  return property.GetValue().empty() ? 0 : property.GetAsInteger();
}

}  // namespace

// The name lists are built in the initializer list so that they already hold their items when
// AddComboBox copies them into the boxes.
TRuleDetailPane::TRuleDetailPane(QWidget* parent)
    : QWidget(parent),
      typeNames_(DisplayNames<tExpressionType>()),
      linePositionNames_(DisplayNames<tLinePosition>()),
      sameLineNames_(DisplayNames<tSameLine>()) {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 4, 0, 0);
  LabelRule = new QLabel(this);
  // The heading spans all five columns of row 0. Rows 1 to 3 hold the previous-token, next-token
  // and line conditions, with one check box each in column 4.
  grid->addWidget(LabelRule, 0, 0, 1, 5);
  ComboBoxPreviousType = AddComboBox(typeNames_);
  EditPreviousValue = new QLineEdit(this);
  ComboBoxNextType = AddComboBox(typeNames_);
  EditNextValue = new QLineEdit(this);
  ComboBoxLinePosition = AddComboBox(linePositionNames_);
  ComboBoxSameLine = AddComboBox(sameLineNames_);
  CheckBoxDispatchAgain = new QCheckBox("Dispatch Again", this);
  CheckBoxDispatchAgain->setToolTip("After a section action: the token is tried again from the new top section");
  CheckBoxBeforeComments = new QCheckBox("Before Comments", this);
  CheckBoxBeforeComments->setToolTip("A marker before the token goes in front of the comments leading up to it");
  CheckBoxRuleLanguage2 = new QCheckBox("Rule language 2", this);
  CheckBoxRuleLanguage2->setToolTip(
      "For the whole rule set: spacing looks past layout markers, no line ends with blanks, and "
      "rules act before the capitalisation list");
  EditPreviousValue->setToolTip("Patterns separated by blanks; \"not \" first: none of them");
  EditNextValue->setToolTip(EditPreviousValue->toolTip());
  const auto label = [this](const char* text, QWidget* buddy) {
    auto* l = new QLabel(text, this);
    l->setBuddy(buddy);
    return l;
  };
  grid->addWidget(label("Previous Type", ComboBoxPreviousType), 1, 0);
  grid->addWidget(ComboBoxPreviousType, 1, 1);
  grid->addWidget(label("Value", EditPreviousValue), 1, 2);
  grid->addWidget(EditPreviousValue, 1, 3);
  grid->addWidget(label("Next Type", ComboBoxNextType), 2, 0);
  grid->addWidget(ComboBoxNextType, 2, 1);
  grid->addWidget(label("Value", EditNextValue), 2, 2);
  grid->addWidget(EditNextValue, 2, 3);
  grid->addWidget(label("Line Position", ComboBoxLinePosition), 3, 0);
  grid->addWidget(ComboBoxLinePosition, 3, 1);
  grid->addWidget(label("Same Line", ComboBoxSameLine), 3, 2);
  grid->addWidget(ComboBoxSameLine, 3, 3);
  grid->addWidget(CheckBoxDispatchAgain, 1, 4);
  grid->addWidget(CheckBoxBeforeComments, 2, 4);
  grid->addWidget(CheckBoxRuleLanguage2, 3, 4);
  grid->setColumnStretch(3, 1);
  // Connecting before the first fill writes nothing: rule_ and ruleSet_ are still null, so every
  // handler does nothing, and Fill blocks the signals anyway.
  Connect();
  // The pane starts empty and disabled until the page hands it a rule and a rule set.
  ShowRule(nullptr);
  ShowRuleSet(nullptr);
}

TRuleDetailPane::~TRuleDetailPane() {
  // The controls go after the pane's own part: their signals must not reach it any more.
  for (QObject* control : children()) disconnect(control, nullptr, this, nullptr);
}

QComboBox* TRuleDetailPane::AddComboBox(const QStringList& items) {
  auto* box = new QComboBox(this);
  box->addItems(items);
  return box;
}

void TRuleDetailPane::Connect() {
  // field is a pointer to one of the rule's enumeration members, and the chosen index is written
  // as its ordinal: choosing item 2 calls SetAsInteger(2) on that member.
  const auto onType = [this](QComboBox* box, auto field) {
    connect(box, &QComboBox::currentIndexChanged, this, [this, field](int index) {
      Guarded(this, [&] {
        // A box reports index -1 when it has no current item, which is no ordinal, so nothing is
        // written then.
        if (rule_ && index >= 0) (rule_->*field)->SetAsInteger(index);
      });
    });
  };
  onType(ComboBoxPreviousType, &tBeautifierRule::PreviousType);
  onType(ComboBoxNextType, &tBeautifierRule::NextType);
  onType(ComboBoxLinePosition, &tBeautifierRule::LinePosition);
  onType(ComboBoxSameLine, &tBeautifierRule::SameLine);
  const auto onText = [this](QLineEdit* edit, tOptionalText* tBeautifierRule::*field) {
    connect(edit, &QLineEdit::textChanged, this, [this, field](const QString& text) {
      Guarded(this, [&] {
        // The text is stored trimmed on every keystroke: typing " not x " stores "not x", and a
        // text of blanks only stores an empty value.
        if (rule_) (rule_->*field)->SetValue(S(text.trimmed()));
      });
    });
  };
  onText(EditPreviousValue, &tBeautifierRule::PreviousValue);
  onText(EditNextValue, &tBeautifierRule::NextValue);
  const auto onFlag = [this](QCheckBox* box, tOptionalFlag* tBeautifierRule::*field) {
    connect(box, &QCheckBox::toggled, this, [this, field](bool on) {
      Guarded(this, [&] {
        if (rule_) (rule_->*field)->SetAsBoolean(on);
      });
    });
  };
  onFlag(CheckBoxDispatchAgain, &tBeautifierRule::DispatchAgain);
  onFlag(CheckBoxBeforeComments, &tBeautifierRule::BeforeComments);
  // This box edits the rule set, not the rule: checked stores language 2 and unchecked stores 1,
  // whichever rule is shown.
  connect(CheckBoxRuleLanguage2, &QCheckBox::toggled, this, [this](bool on) {
    Guarded(this, [&] {
      if (ruleSet_) ruleSet_->RuleLanguage->SetAsInteger(on ? 2 : 1);
    });
  });
}

void TRuleDetailPane::ShowRuleSet(tBeautifierFile* ruleSet) {
  ruleSet_ = ruleSet;
  // Without the blocker, setChecked would emit toggled and write the shown language back, so
  // merely showing a rule set would modify it.
  const QSignalBlocker blocker(CheckBoxRuleLanguage2);
  CheckBoxRuleLanguage2->setEnabled(ruleSet != nullptr);
  CheckBoxRuleLanguage2->setChecked(ruleSet && ruleSet->SecondEdition());
}

void TRuleDetailPane::ShowRule(tBeautifierRule* rule) {
  rule_ = rule;
  // Every child widget follows whether there is a rule, the buddy labels included. The heading and
  // the rule-language box are the exceptions; ShowRuleSet enables that box instead.
  for (QObject* child : children())
    if (auto* control = qobject_cast<QWidget*>(child); control && control != LabelRule && control != CheckBoxRuleLanguage2)
      control->setEnabled(rule != nullptr);
  Fill();
}

void TRuleDetailPane::Fill() {
  // rule_ already points at the new rule here, so an unblocked signal from any of these eight
  // controls would write the displayed value into it. With the signals blocked, filling never
  // changes the rule.
  const QSignalBlocker b1(ComboBoxPreviousType), b2(EditPreviousValue), b3(ComboBoxNextType), b4(EditNextValue),
      b5(ComboBoxLinePosition), b6(ComboBoxSameLine), b7(CheckBoxDispatchAgain), b8(CheckBoxBeforeComments);
  if (!rule_) {
    // With no rule, every control goes back to its first item, empty text or unchecked state, so
    // nothing of the previous rule stays on show.
    LabelRule->setText("Conditions and flags of the selected rule");
    for (QComboBox* box : {ComboBoxPreviousType, ComboBoxNextType, ComboBoxLinePosition, ComboBoxSameLine})
      box->setCurrentIndex(0);
    EditPreviousValue->clear();
    EditNextValue->clear();
    CheckBoxDispatchAgain->setChecked(false);
    CheckBoxBeforeComments->setChecked(false);
    return;
  }
  LabelRule->setText(QString("Conditions and flags of the rule for \"%1\"").arg(Q(rule_->GetRuleValue())));
  ComboBoxPreviousType->setCurrentIndex(ItemOf(*rule_->PreviousType));
  EditPreviousValue->setText(Q(rule_->PreviousValue->GetValue()));
  ComboBoxNextType->setCurrentIndex(ItemOf(*rule_->NextType));
  EditNextValue->setText(Q(rule_->NextValue->GetValue()));
  ComboBoxLinePosition->setCurrentIndex(ItemOf(*rule_->LinePosition));
  ComboBoxSameLine->setCurrentIndex(ItemOf(*rule_->SameLine));
  CheckBoxDispatchAgain->setChecked(rule_->GetDispatchAgain());
  CheckBoxBeforeComments->setChecked(rule_->GetBeforeComments());
}
