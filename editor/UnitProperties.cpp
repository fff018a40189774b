// The window as a whole: its bars, its pages, its show handler and its life cycle.
#include "editor/UnitProperties.h"

#include <algorithm>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "controls/UnitFileNotSaved.h"
#include "controls/ZolBindings.h"
#include "controls/ZolGuard.h"
#include "controls/ZolRegistry.h"
#include "controls/ZolSaveDialog.h"
#include "editor/RuleHistory.h"
#include "editor/UnitPropertiesLayout.h"
#include "editor/UnitPropertiesRules.h"
#include "rules/UnitFile.h"

// The rule set is remembered as hookedRuleSet_ so the destructor can tell whether it is still the
// current one. Every history change refreshes the undo actions and schedules a preview.
TFormProperties::TFormProperties(tBeautifierCfgFile& configuration, QWidget* parent)
    : QDialog(parent), configuration_(configuration), hookedRuleSet_(&EnsureCurrentRuleSet()) {
  setWindowTitle("Talvex Beautifier Properties");
  setFont(layout::WindowFont());
  resize(1026, 629);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  BuildRuleFileBar();
  BuildPages();
  BuildButtonBar();
  BuildComponents();
  // A reload of the rule file lets the Rules page rebuild its name lists and tabs.
  hookedRuleSet_->OnAfterLoad = [this](tZolFileProperty&, bool&, const String&) { RuleSetLoaded(); };
  history_ = std::make_unique<tRuleHistory>(*hookedRuleSet_);
  BuildActions();
  history_->OnChange = [this] {
    UpdateUndoActions();
    SchedulePreview();
  };
  RulesPage->History = history_.get();
  FitScreen();
}

TFormProperties::~TFormProperties() {
  // If the rule set is still current, destroying the history removes its record handlers from it;
  // if another one replaced it, Detach keeps the history from touching a rule set that is gone.
  // The bindings are cleared here, while the child widgets, which Qt deletes only after this body,
  // still exist.
  RulesPage->History = nullptr;
  // A rule set that went before the window keeps no handler to take back.
  if (CurrentRuleSet() == hookedRuleSet_)
    history_.reset();
  else
    history_->Detach();
  // The history writes itself when the registry component goes, after this.
  Guarded(nullptr, [&] { ZolRegistryMain->AddToHistory(testFileName_); });
  configuration_.RuleFile->BindEdit(nullptr);
  configuration_.TestFile->BindMemo(nullptr);
  if (CurrentRuleSet() == hookedRuleSet_) {
    hookedRuleSet_->Capitalisation->BindMemo(nullptr);
    hookedRuleSet_->Comments->BindMemo(nullptr);
    hookedRuleSet_->OnAfterLoad = nullptr;
  }
}

// Example: an available room of 1024 by 600 gives 1008 by 552, and 1280 by 720 keeps the full 1026
// by 629.
void TFormProperties::FitScreen() {
  const QScreen* shown = screen();
  if (!shown) return;
  const QRect room = shown->availableGeometry();
  // The frame takes a little of the room as well.
  resize(std::min(1026, room.width() - 16), std::min(629, room.height() - 48));
}

void TFormProperties::BuildRuleFileBar() {
  auto* bar = layout::Bar(this, 41);
  auto* row = static_cast<QHBoxLayout*>(bar->layout());
  row->addWidget(new QLabel("Rule File", bar));
  EditTVXfile = new QLineEdit(bar);
  EditTVXfile->setReadOnly(true);
  EditTVXfile->setFocusPolicy(Qt::ClickFocus);  // shown only: Tab passes it by
  layout::TakeParentColour(*EditTVXfile);
  row->addWidget(EditTVXfile, 1);
  SpeedButtonTVXLoad = layout::SpeedButton(bar, QStyle::SP_DialogOpenButton, QString(), "Open a rule file");
  SpeedButtonTVXSave = layout::SpeedButton(bar, QStyle::SP_DialogSaveButton, QString(), "Save the rule file");
  SpeedButtonTVXSaveAs =
      layout::SpeedButton(bar, QStyle::SP_DialogSaveButton, "...", "Save the rule file under another name");
  for (QToolButton* button : {SpeedButtonTVXLoad, SpeedButtonTVXSave, SpeedButtonTVXSaveAs})
    row->addWidget(button);
  OnClick(SpeedButtonTVXLoad, &TFormProperties::SpeedButtonTVXLoadClick);
  OnClick(SpeedButtonTVXSave, &TFormProperties::SpeedButtonTVXSaveClick);
  OnClick(SpeedButtonTVXSaveAs, &TFormProperties::SpeedButtonTVXSaveAsClick);
  this->layout()->addWidget(bar);
}

void TFormProperties::BuildButtonBar() {
  auto* bar = layout::Bar(this, 53);
  auto* row = static_cast<QHBoxLayout*>(bar->layout());
  row->addStretch(1);
  BitBtnOK = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK", bar);
  BitBtnCancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), "Cancel", bar);
  for (QPushButton* button : {BitBtnOK, BitBtnCancel}) {
    button->setAutoDefault(false);
    button->setMinimumWidth(75);
    row->addWidget(button);
  }
  // Enter in a memo is a line break, so no button is the default one; Esc cancels (QDialog).
  connect(BitBtnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  this->layout()->addWidget(bar);
}

void TFormProperties::BuildPages() {
  PageControlProperties = new QTabWidget(this);
  TabSheetTest = BuildTestPage();
  TabSheetRules = BuildRulesPage();
  TabSheetCapitalisation = BuildCapitalisationPage();
  TabSheetNotes = BuildNotesPage();
  TabSheetComments = BuildCommentsPage();
  PageControlProperties->addTab(TabSheetTest, "Test");
  PageControlProperties->addTab(TabSheetRules, "Rules");
  PageControlProperties->addTab(TabSheetCapitalisation, "Capitalisation");
  PageControlProperties->addTab(TabSheetNotes, "Notes");
  PageControlProperties->addTab(TabSheetComments, "Comments");
  // Each tab change runs through Guarded, as the tool buttons do through OnClick.
  connect(PageControlProperties, &QTabWidget::currentChanged, this,
          [this](int index) { Guarded(this, [&] { PageControlPropertiesChange(index); }); });
  static_cast<QVBoxLayout*>(layout())->addWidget(PageControlProperties, 1);
}

void TFormProperties::BuildComponents() {
  ZolRegistryMain = new TZolRegistry(this);
  ZolRegistryMain->SetKey("Talvex Beautifier");

  OpenDialogTest.DefaultExt = "pas";
  OpenDialogTest.Filter =
      "Pascal files (*.pas *.pp *.p *.inc *.dpr *.lpr *.dpk)|*.pas;*.pp;*.p;*.inc;*.dpr;*.lpr;*.dpk|All files (*)|*";
  SaveDialogTest = OpenDialogTest;
  SaveDialogTest.OverwritePrompt = true;

  ZolSaveDialogTVX = new TZolSaveDialog(this);
  ZolSaveDialogTVX->Dialog().DefaultExt = "tvx";
  ZolSaveDialogTVX->Dialog().Filter = "Rule Files (*.tvx)|*.tvx";
  ZolSaveDialogTVX->Dialog().NoDereferenceLinks = true;
  // Saving over a rule file that is there asks first.
  ZolSaveDialogTVX->Dialog().OverwritePrompt = true;
}

// Connects a tool button to a member handler, run inside Guarded with this window.
void TFormProperties::OnClick(QToolButton* button, void (TFormProperties::*handler)()) {
  connect(button, &QToolButton::clicked, this,
          [this, handler] { Guarded(this, [&] { (this->*handler)(); }); });
}

void TFormProperties::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, such as restoring from minimised, so
  // FormShow runs only when the program itself shows the window.
  if (!event->spontaneous()) Guarded(this, [&] { FormShow(); });
}

void TFormProperties::FormShow() {
  PageControlProperties->setCurrentWidget(TabSheetTest);
  // The Qt adapters are made on the first show only; later shows rebind the same adapters.
  if (!capitalisationMemo_) {
    ruleFileEdit_ = std::make_unique<tZolQtEdit>(*EditTVXfile);
    testMemo_ = std::make_unique<tZolQtMemo>(*MemoTest);
    capitalisationMemo_ = std::make_unique<tZolQtMemo>(*MemoCapitalisation);
    commentsMemo_ = std::make_unique<tZolQtMemo>(*MemoComments);
  }
  tBeautifierFile& ruleSet = EnsureCurrentRuleSet();
  ruleSet.Capitalisation->BindMemo(capitalisationMemo_.get());
  configuration_.TestFile->BindMemo(testMemo_.get());
  configuration_.RuleFile->BindEdit(ruleFileEdit_.get());
  ruleSet.Comments->BindMemo(commentsMemo_.get());
  SpeedButtonReset->setEnabled(false);
  MemoTest->setFocus();
  // Kept so HasUnsavedChanges can tell whether the user picked another rule file.
  ruleFileShown_ = configuration_.RuleFile->GetValue();
  SchedulePreview();
}

// The configuration counts by what the user can change in it here, not by its modified flag: a
// first start leaves a configuration that is not written yet, and closing then asks nothing.
bool TFormProperties::HasUnsavedChanges() const {
  return EnsureCurrentRuleSet().Modified() || configuration_.TestFile->Modified() ||
         configuration_.RuleFile->GetValue() != ruleFileShown_;
}

int TFormProperties::AskNotSaved() {
  if (!notSavedPrompt_) notSavedPrompt_ = new TFormFileNotSaved(this);
  return ZolDialogs().AskNotSaved(*notSavedPrompt_);
}

void TFormProperties::done(int result) {
  // Cancel, Esc and closing arrive here as Rejected. Yes turns the close into Accepted, so it goes
  // through the same save as OK.
  if (result != QDialog::Accepted && HasUnsavedChanges()) {
    switch (AskNotSaved()) {
      case mrYes:  // saved as OK saves; a save that fails or is cancelled keeps the window open
        result = QDialog::Accepted;
        break;
      case mrNo:
        break;
      default:  // Cancel: back to the window
        return;
    }
  }
  if (result == QDialog::Accepted && OnAccept) {
    bool accepted = false;
    // The window stays open when Guarded answers false or the save itself answers false.
    if (!Guarded(this, [&] { accepted = OnAccept(); }) || !accepted) return;
  }
  QDialog::done(result);
}

void TFormProperties::RuleSetLoaded() {
  // The Rules page keeps its own name lists and tabs.
  RulesPage->RuleSetLoaded();
}

void TFormProperties::PageControlPropertiesChange(int index) {
  // Only the Rules tab refreshes when it becomes current.
  if (PageControlProperties->widget(index) == TabSheetRules) RulesPage->TabControlRulesChange();
}
