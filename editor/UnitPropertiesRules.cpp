// The Rules page: its controls, the section tabs, the section's name and unit indent, and the
// refresh after a rule file was read.
#include "editor/UnitPropertiesRules.h"

#include <algorithm>

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTimer>

#include "controls/ZolGeneralGrid.h"
#include "controls/ZolGuard.h"
#include "controls/ZolImageList.h"
#include "controls/ZolSpinEdit.h"
#include "controls/ZolStrings.h"
#include "editor/RuleExplanations.h"
#include "editor/RuleHistory.h"
#include "editor/UnitPropertiesRuleDetail.h"
#include "platform/Error.h"
#include "rules/UnitFile.h"

namespace {

/// Whether the section's unit indent is value; a stored text that is no number is not.
bool HasUnitIndent(const tBeautifierRuleBlock& section, int value) {
  // GetUnitIndent throws TalvexError for a stored text that is no number, and that counts as a
  // mismatch. For example, a stored "abc" and value 0 give false, so the handler calls
  // SetUnitIndent(0).
  try {
    return section.GetUnitIndent() == value;
  } catch (const TalvexError&) {
    return false;
  }
}

/// The display names of an enumeration's values over its whole range, in ordinal order, as the
/// rule model's enumeration properties show them ("ra_Space_Before" as "Space Before").
template <class T>
QStringList DisplayNames() {
  // As in the detail pane, item i of the list is ordinal GetMinValue() + i of T, read from a
  // throwaway root property.
  const auto property = tZolBaseProperty::MakeRoot<tZolEnum<T>>(String(u"Names"), nullptr);
  QStringList names;
  for (int i = property->GetMinValue(); i <= property->GetMaxValue(); ++i) names << Q(property->IntToDisplayText(i));
  return names;
}

}  // namespace

TRulesPage::TRulesPage(QWidget* parent) : QWidget(parent) {
  RebuildNameLists();  // before the column editors, which take their items when made
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  TabControlRules = new QTabBar(this);
  TabControlRules->setExpanding(false);
  TabControlRules->setDrawBase(false);
  // RebuildTabs, at the end of the constructor, removes this tab and adds one per section.
  TabControlRules->addTab("Global");
  layout->addWidget(TabControlRules);

  // What the tabs select: one pane for every section, as under a tab control.
  auto* pane = new QFrame(this);
  pane->setFrameShape(QFrame::StyledPanel);
  layout->addWidget(pane, 1);
  auto* row = new QHBoxLayout(pane);
  auto* left = new QVBoxLayout;
  left->addWidget(BuildSectionBar(pane));
  // BuildGrid must run before BuildSidePanel, which takes the grid's normal and error fonts for
  // the unit-indent spin edit.
  BuildGrid(pane);
  left->addWidget(ZolGeneralGridRules, 1);
  left->addWidget(ListFound);
  BuildDeleteKey();
  RuleDetail = new TRuleDetailPane(pane);
  // The detail pane gets the rule set at once; its rule stays none until a grid row is selected.
  RuleDetail->ShowRuleSet(&EnsureCurrentRuleSet());
  left->addWidget(RuleDetail);
  row->addLayout(left, 1);
  row->addWidget(BuildSidePanel(pane));

  connect(TabControlRules, &QTabBar::currentChanged, this, [this] { Guarded(this, [this] { TabControlRulesChange(); }); });
  connect(EditBlockName, &QLineEdit::textChanged, this, [this] { Guarded(this, [this] { EditBlockNameChange(); }); });
  // The spin edit reports changes through an OnChange callback rather than a Qt signal, which is
  // why the destructor clears it by hand.
  ZolSpinEditUnitIndent->OnChange = [this](TZolSpinEdit&) { Guarded(this, [this] { ZolSpinEditUnitIndentChange(); }); };
  connect(ComboIncludeSection, &QComboBox::currentIndexChanged, this,
          [this] { Guarded(this, [this] { ComboIncludeSectionChange(); }); });
  connect(ComboThenSection, &QComboBox::currentIndexChanged, this,
          [this] { Guarded(this, [this] { ComboThenSectionChange(); }); });
  // The tab bar and the waste bin must both accept drops and be filtered by the page. Without
  // that, a dragged rule could not be carried to another section or deleted.
  TabControlRules->setAcceptDrops(true);
  TabControlRules->installEventFilter(this);
  ImageWasteBin->setAcceptDrops(true);
  ImageWasteBin->installEventFilter(this);

  // RebuildTabs blocks currentChanged, so the first section is shown by the explicit call that
  // follows, not by the tab signal.
  RebuildTabs();
  Guarded(this, [this] { ShowCurrentSection(); });
}

TRulesPage::~TRulesPage() {
  // The controls go after the page's own part: their events must not reach it any more.
  ZolGeneralGridRules->OnSelectCell = nullptr;
  ZolGeneralGridRules->OnCellEditChange = nullptr;
  ZolGeneralGridRules->OnCellEditStart = nullptr;
  ZolGeneralGridRules->OnCellEditCancel = nullptr;
  ZolSpinEditUnitIndent->OnChange = nullptr;
  disconnect(TabControlRules, nullptr, this, nullptr);
  disconnect(EditBlockName, nullptr, this, nullptr);
  disconnect(ComboIncludeSection, nullptr, this, nullptr);
  disconnect(ComboThenSection, nullptr, this, nullptr);
}

QWidget* TRulesPage::BuildSectionBar(QWidget* parent) {
  auto* bar = new QWidget(parent);
  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel("Section Name", bar);
  EditBlockName = new QLineEdit(bar);
  EditBlockName->setFixedWidth(185);
  label->setBuddy(EditBlockName);
  layout->addWidget(label);
  layout->addWidget(EditBlockName);
  // The section whose rules come first in this one.
  auto* includeLabel = new QLabel("Include Section", bar);
  ComboIncludeSection = new QComboBox(bar);
  // Sized to at least five characters rather than to the longest item, so long section names do
  // not widen the bar.
  ComboIncludeSection->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  ComboIncludeSection->setMinimumContentsLength(5);
  includeLabel->setBuddy(ComboIncludeSection);
  // The label and the drop-down share the explanation, so hovering over either shows it.
  for (QWidget* part : {static_cast<QWidget*>(includeLabel), static_cast<QWidget*>(ComboIncludeSection)})
    part->setToolTip(Explanation(tExplained::IncludeSection));
  layout->addSpacing(12);
  layout->addWidget(includeLabel);
  layout->addWidget(ComboIncludeSection);
  // The section whose rules come after this one's own.
  auto* thenLabel = new QLabel("Then", bar);
  ComboThenSection = new QComboBox(bar);
  ComboThenSection->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  ComboThenSection->setMinimumContentsLength(5);
  thenLabel->setBuddy(ComboThenSection);
  for (QWidget* part : {static_cast<QWidget*>(thenLabel), static_cast<QWidget*>(ComboThenSection)})
    part->setToolTip(Explanation(tExplained::ThenSection));
  layout->addSpacing(6);
  layout->addWidget(thenLabel);
  layout->addWidget(ComboThenSection);
  layout->addSpacing(12);
  // The find box takes all the width left in the bar.
  layout->addWidget(BuildFindBox(bar), 1);
  return bar;
}

QWidget* TRulesPage::BuildSidePanel(QWidget* parent) {
  auto* panel = new QWidget(parent);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);

  auto* unitIndent = new QGroupBox("Unit Indent", panel);
  unitIndent->setToolTip(Explanation(tExplained::UnitIndent));
  auto* box = new QGridLayout(unitIndent);
  ZolSpinEditUnitIndent = new TZolSpinEdit(unitIndent);
  ZolSpinEditUnitIndent->SetMinValue(0);
  ZolSpinEditUnitIndent->SetMaxValue(0);
  // The spin edit takes the grid's fonts, so the grid must already exist here.
  ZolSpinEditUnitIndent->setFont(ZolGeneralGridRules->NormalFont());
  ZolSpinEditUnitIndent->SetNormalFont(&ZolGeneralGridRules->NormalFont());
  ZolSpinEditUnitIndent->SetErrorFont(&ZolGeneralGridRules->ErrorFont());
  // ShowCurrentSection rewrites this text with the global section's indent, and hides it on the
  // first tab.
  LabelGlobalIndent = new QLabel("0 = Global (2)", unitIndent);
  QSizePolicy keepPlace = LabelGlobalIndent->sizePolicy();
  keepPlace.setRetainSizeWhenHidden(true);  // the controls below stay put from tab to tab
  LabelGlobalIndent->setSizePolicy(keepPlace);
  box->addWidget(ZolSpinEditUnitIndent, 0, 0);
  box->addWidget(new QLabel("spaces", unitIndent), 0, 1);
  box->addWidget(LabelGlobalIndent, 1, 0, 1, 2);
  box->setColumnStretch(2, 1);
  layout->addWidget(unitIndent);

  Memo9 = new QPlainTextEdit(panel);
  Memo9->setReadOnly(true);
  Memo9->setPlainText(QStringList{"Click and drag to move rule", "Drag to waste bin to delete", "Ctrl and drag to copy rule",
                                  "Rules can be dragged to ", "other tabs"}
                          .join('\n'));
  QPalette colours = Memo9->palette();
  // The read-only hint takes the window's colour as its base, so it reads as a note rather than as
  // an input.
  colours.setColor(QPalette::Base, palette().color(QPalette::Window));
  Memo9->setPalette(colours);
  Memo9->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo9->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo9->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Tall enough for exactly the five hint lines plus the frame and 10 pixels. Wrapping is off, so
  // no scroll bar is needed.
  Memo9->setFixedHeight(Memo9->fontMetrics().lineSpacing() * 5 + 2 * Memo9->frameWidth() + 10);
  layout->addWidget(Memo9);

  ImageWasteBin = new QLabel(panel);
  ImageWasteBin->setFixedSize(144, 144);
  ImageWasteBin->setPixmap(WasteBinPicture());
  ImageWasteBin->setAttribute(Qt::WA_TranslucentBackground);
  ImageWasteBin->setToolTip("Drop a rule here to delete it");
  layout->addWidget(ImageWasteBin, 0, Qt::AlignRight);
  layout->addStretch(1);
  // The panel keeps its natural width, but never less than 190 pixels.
  panel->setFixedWidth(std::max(panel->sizeHint().width(), 190));
  return panel;
}

// ---- tabs and the section fields

QString TRulesPage::TabCaption(const QString& name) { return QString(name).replace('&', "&&"); }

tBeautifierRuleBlock* TRulesPage::CurrentSection() const {
  const tBeautifierFile& rules = EnsureCurrentRuleSet();
  const int tab = TabControlRules->currentIndex();
  // The tab index doubles as the section index. With no tabs, currentIndex is -1 and no section is
  // returned, as for a tab beyond the rule set's sections.
  return tab >= 0 && tab < rules.RuleBlocks->SectionCount() ? &rules.GetSection(tab) : nullptr;
}

void TRulesPage::RebuildNameLists() {
  expressionTypeNames_ = DisplayNames<tExpressionType>();
  ruleActionNames_ = DisplayNames<tRuleActionType>();
  // A drop-down that stands over a cell keeps its items until it is shown again.
  for (tZolGridEditor* editor : {ZolGridEditorExpressionType, ZolGridEditorRuleType})
    if (editor && editor->CurrentRow() < 0) editor->SetItemsList(editor->ItemsList());
}

void TRulesPage::RebuildTabs() {
  const tBeautifierRuleBlockArray& sections = *EnsureCurrentRuleSet().RuleBlocks;
  const QSignalBlocker quiet(TabControlRules);
  // The shown index is clamped into the new tabs: shown 5 with 3 sections gives tab 2, shown -1
  // gives tab 0, and no sections gives -1, no current tab.
  const int shown = TabControlRules->currentIndex();
  while (TabControlRules->count() > 0) TabControlRules->removeTab(TabControlRules->count() - 1);
  for (int i = 0; i < sections.SectionCount(); ++i) TabControlRules->addTab(TabCaption(Q(sections.GetSection(i).GetName())));
  TabControlRules->setCurrentIndex(std::min(std::max(shown, 0), TabControlRules->count() - 1));
}

void TRulesPage::RuleSetLoaded() {
  RuleDetail->ShowRule(nullptr);  // its rule has gone with the rule set read over it
  RuleDetail->ShowRuleSet(&EnsureCurrentRuleSet());
  RebuildNameLists();
  RebuildTabs();
  // The rule file read may have fewer sections and rules: no drag may reach for the old ones.
  DragSourceRow = 0;
  DragSourceTab = 0;
  DragIsCopy = false;
  dragArmed_ = false;
  // An open cell's undo data belongs to the old rule set, so Esc must not restore it.
  cellEdit_ = tCellEdit();
  // The reader resolves the rules' section references after this event: show the page then.
  if (refreshQueued_) return;
  // refreshQueued_ folds several reads before the event loop runs into one refresh. The timer has
  // the page as its context, so it never fires after the page is gone.
  refreshQueued_ = true;
  QTimer::singleShot(0, this, [this] {
    refreshQueued_ = false;
    Guarded(this, [this] { ShowCurrentSection(); });
  });
}

void TRulesPage::TabControlRulesChange() {
  EditBlockName->setFocus(Qt::OtherFocusReason);
  ShowCurrentSection();
}

void TRulesPage::ShowCurrentSection() {
  // What an open cell's edit would undo belongs to the rules shown until now.
  cellEdit_ = tCellEdit();
  const tBeautifierFile& rules = EnsureCurrentRuleSet();
  const int tab = TabControlRules->currentIndex();
  // The note on what 0 means is hidden on tab 0, the global section itself. On every other tab it
  // shows the global section's current indent.
  LabelGlobalIndent->setVisible(tab != 0);
  // GlobalSection is asked only when the rule set has sections.
  if (tab != 0 && rules.RuleBlocks->SectionCount() > 0)
    LabelGlobalIndent->setText("0 = Global (" + QString::number(rules.GlobalSection().GetUnitIndent()) + ")");
  tBeautifierRuleBlock* section = CurrentSection();
  // With no section, every section control and the grid are disabled. The name and indent then
  // keep their last texts, since only a section is ever written into them.
  for (QWidget* control : {static_cast<QWidget*>(EditBlockName), static_cast<QWidget*>(ZolSpinEditUnitIndent),
                           static_cast<QWidget*>(ComboIncludeSection), static_cast<QWidget*>(ComboThenSection),
                           static_cast<QWidget*>(ZolGeneralGridRules)})
    control->setEnabled(section != nullptr);
  if (section) {
    // setText and SetValue fire the change handlers, but those compare before writing, so showing
    // a section leaves the rule set unmodified.
    EditBlockName->setText(Q(section->GetName()));
    ZolSpinEditUnitIndent->SetValue(section->GetUnitIndent());
  }
  FillIncludeChoices(section);
  FillRulesGrid();
}

void TRulesPage::FillIncludeChoices(const tBeautifierRuleBlock* section) {
  const auto fill = [this, section](QComboBox& combo, const tBeautifierRuleBlock* chosen) {
    // Filling is silent, so clearing and refilling the drop-down never calls its change handler
    // and records no history step.
    const QSignalBlocker quiet(&combo);
    combo.clear();
    // Each item's data is its section's index, because the current section itself is skipped. With
    // sections A, B, C and B shown, the items are (none)/-1, A/0, C/2.
    combo.addItem("(none)", -1);
    if (!section) return;
    const tBeautifierRuleBlockArray& sections = *EnsureCurrentRuleSet().RuleBlocks;
    for (int i = 0; i < sections.SectionCount(); ++i) {
      const tBeautifierRuleBlock& other = sections.GetSection(i);
      if (&other == section) continue;
      combo.addItem(Q(other.GetName()), i);
      // A chosen section that is not among the items leaves item 0, "(none)", selected.
      if (&other == chosen) combo.setCurrentIndex(combo.count() - 1);
    }
  };
  fill(*ComboIncludeSection, section ? section->IncludedSection() : nullptr);
  fill(*ComboThenSection, section ? section->ThenSectionTarget() : nullptr);
}

tBeautifierRuleBlock* TRulesPage::ChosenSection(const QComboBox& combo) const {
  // Item data -1 for "(none)", or any index outside the sections, gives no section.
  const int chosen = combo.currentData().toInt();
  const tBeautifierRuleBlockArray& sections = *EnsureCurrentRuleSet().RuleBlocks;
  return chosen >= 0 && chosen < sections.SectionCount() ? &sections.GetSection(chosen) : nullptr;
}

void TRulesPage::ComboIncludeSectionChange() {
  tBeautifierRuleBlock* section = CurrentSection();
  if (!section) return;
  tBeautifierRuleBlock* target = ChosenSection(*ComboIncludeSection);
  // Choosing the section already referenced writes nothing, so no empty history step is recorded.
  if (target == section->IncludedSection()) return;
  // The history takes the reference before it changes, so an undo can bring the old one back.
  if (History) History->RecordSectionReference(*section->IncludeSection);
  section->SetIncludedSection(target);
  FillRulesGrid();  // the marks of rules that an included rule hides
}

void TRulesPage::ComboThenSectionChange() {
  tBeautifierRuleBlock* section = CurrentSection();
  if (!section) return;
  tBeautifierRuleBlock* target = ChosenSection(*ComboThenSection);
  if (target == section->ThenSectionTarget()) return;
  if (History) History->RecordSectionReference(*section->ThenSection);
  section->SetThenSection(target);
}

void TRulesPage::EditBlockNameChange() {
  tBeautifierRuleBlock* section = CurrentSection();
  if (!section) return;
  const String name = S(EditBlockName->text());
  // The name is compared first because showing a section sets the edit's text, which lands here.
  // The caption is updated either way.
  if (section->GetName() != name) section->SetName(name);
  TabControlRules->setTabText(TabControlRules->currentIndex(), TabCaption(Q(name)));
}

void TRulesPage::ZolSpinEditUnitIndentChange() {
  tBeautifierRuleBlock* section = CurrentSection();
  if (!section) return;
  // HasUnitIndent compares the spin value with the stored indent, so a non-numeric stored text is
  // overwritten while a matching number is left alone.
  const int value = ZolSpinEditUnitIndent->Value();
  // Showing a section writes nothing back, so that looking at a rule file never modifies it.
  if (!HasUnitIndent(*section, value)) section->SetUnitIndent(value);
}
