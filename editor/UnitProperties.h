// UnitProperties: TFormProperties, the rule editor's one window. It edits the current rule set
// and the configuration in place, with nothing copied or restored: a rule-file bar that loads
// and saves rule files, and five pages (Test, Rules, Capitalisation, Notes, Comments). The Test
// page is a test bench: a sample memo on which the current rules run ("Test"), which can first
// be joined into long lines ("Scrunch") and set back to the stored sample ("Reset").
//
// Order of life: the current rule set exists before the window (the configuration makes it);
// the window opens the configuration (OpenConfiguration) and is shown once, modally; it goes
// before the configuration and the rule set, since its memos and its rule-file edit are bound
// to their properties until it goes. Esc, Cancel and the close box ask first when something
// is not saved.
// Every handler runs inside the guard (ZolGuard.h): a failure shows its message and the window
// stays open. Every modal window goes through the dialog seam (ZolDialogs.h).
// Implemented in UnitProperties.cpp (the window, its life), UnitPropertiesPages.cpp (the pages),
// UnitPropertiesRuleFile.cpp (the rule-file bar) and UnitPropertiesTest.cpp (the Test page).
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

#include "controls/ZolDialogs.h"
#include "editor/SampleRun.h"
#include "platform/Strings.h"

class QAction;
class QLabel;
class QLineEdit;
class QTimer;
class QTreeWidget;
class TPreviewMemo;
class tRuleHistory;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class QPushButton;
class QWidget;
class TFormFileNotSaved;
class TZolRegistry;
class TZolSaveDialog;
class TRulesPage;
class tBeautifierCfgFile;
class tBeautifierFile;
class tZolQtEdit;
class tZolQtMemo;

class TFormProperties : public QDialog {
  Q_OBJECT

 public:
  /// Hooks itself onto the current rule set's after-load event, so that every rule file read
  /// from now on rebuilds the Rules page's section tabs.
  explicit TFormProperties(tBeautifierCfgFile& configuration, QWidget* parent = nullptr);
  /// Puts the test file name into the file history, unbinds the controls and unhooks itself.
  ~TFormProperties() override;

  /// Runs when OK is pressed, before the window closes; answering false, or failing, keeps the
  /// window open (so that a save that fails loses nothing). None: OK just closes.
  std::function<bool()> OnAccept;

  /// Opens the configuration, which reads the rule file it names. A rule file that is there but
  /// does not load (what "talvex --lint-rules" calls an error) is not read: its first problem is
  /// shown, and the rule set stays as it was (at start the empty one, read from no file), so that
  /// Save asks for a name rather than write it over the file. A missing rule file reads as the
  /// empty rule set that Save then writes there (a first start).
  void OpenConfiguration();

  /// What closing without OK would lose: edits of the rule set or of the sample not saved, or
  /// another rule file chosen since the window was shown.
  bool HasUnsavedChanges() const;

  /// After a rule file was read: the Rules page rebuilds its tabs and name lists.
  void RuleSetLoaded();

  // Rule-file bar ------------------------------------------------------------------------------
  /// Asks for a rule file and makes it the configuration's rule file, which reads it. A file
  /// that does not load fails with its first problem, and nothing changes.
  void SpeedButtonTVXLoadClick();
  /// Saves the rule set where it was read from (Save As when there is no rule file yet).
  void SpeedButtonTVXSaveClick();
  void SpeedButtonTVXSaveAsClick() { SaveRuleFileAs(); }
  /// Asks for a name, saves the rule set there and makes it the configuration's rule file;
  /// false when the user cancels.
  bool SaveRuleFileAs();

  // Test page ------------------------------------------------------------------------------------
  void SpeedButtonTestLoadClick();
  void SpeedButtonTestSaveClick();
  void SpeedButtonTestSaveAsClick();
  /// Runs the current rules on the sample; the result does not become the stored sample.
  void SpeedButtonTestClick();
  /// Joins the sample's code lines into long lines, like "Test" without storing the result.
  void SpeedButtonScrunchClick();
  /// Shows the stored sample again and stores what is typed from then on.
  void SpeedButtonResetClick();
  /// Full path of the test file last opened or saved; empty until then.
  const QString& TestFileName() const { return testFileName_; }

  // Live preview (UnitPropertiesPreview.cpp) ---------------------------------------------------
  /// Formats the sample again once the edits of the rules, the capitalisation list or the sample
  /// pause for kPreviewPause milliseconds.
  void SchedulePreview();
  /// Whether a preview waits for the pause to end.
  bool PreviewPending() const;
  /// Runs a waiting preview now, as the end of the pause would.
  void FlushPreview();
  /// The last preview's run.
  const tSampleRun& Preview() const { return preview_; }
  /// Lists the rules that acted on the preview's token at line and column (from 0).
  void ShowRulesAt(int line, int column);
  /// Shows, selected on the Rules page, the rule of a row of ListRulesActed.
  void ListRulesActedDoubleClick(int row);
  static constexpr int kPreviewPause = 300;

  // Undo and redo of the rule set's edits ------------------------------------------------------
  void UndoClick();
  void RedoClick();
  tRuleHistory& History() const { return *history_; }

  // The window's controls, named as the product names them --------------------------------------
  QLineEdit* EditTVXfile = nullptr;
  QToolButton* SpeedButtonTVXLoad = nullptr;
  QToolButton* SpeedButtonTVXSave = nullptr;
  QToolButton* SpeedButtonTVXSaveAs = nullptr;
  QPushButton* BitBtnOK = nullptr;
  QPushButton* BitBtnCancel = nullptr;
  QTabWidget* PageControlProperties = nullptr;
  QWidget* TabSheetTest = nullptr;
  QWidget* TabSheetRules = nullptr;
  QWidget* TabSheetCapitalisation = nullptr;
  QWidget* TabSheetNotes = nullptr;
  QWidget* TabSheetComments = nullptr;
  QToolButton* SpeedButtonTestLoad = nullptr;
  QToolButton* SpeedButtonTestSave = nullptr;
  QToolButton* SpeedButtonTestSaveAs = nullptr;
  QToolButton* SpeedButtonTest = nullptr;
  QToolButton* SpeedButtonScrunch = nullptr;
  QToolButton* SpeedButtonReset = nullptr;
  QPlainTextEdit* MemoTest = nullptr;
  /// The sample formatted by the rules in memory, the lines they changed marked.
  TPreviewMemo* MemoPreview = nullptr;
  /// The rules that acted on the token clicked in the preview.
  QTreeWidget* ListRulesActed = nullptr;
  /// What the preview shows: the lines changed, or the message of a run that failed.
  QLabel* LabelPreview = nullptr;
  QAction* ActionUndo = nullptr;     // Ctrl+Z
  QAction* ActionRedo = nullptr;     // Ctrl+Shift+Z, Ctrl+Y
  QAction* ActionTest = nullptr;     // F5
  QAction* ActionSaveRules = nullptr;  // Ctrl+S
  QPlainTextEdit* MemoCapitalisationNotes = nullptr;
  QPlainTextEdit* MemoCapitalisation = nullptr;
  QPlainTextEdit* MemoComments = nullptr;
  /// The Rules page: its section tabs, rules grid and drag and drop.
  TRulesPage* RulesPage = nullptr;
  TZolRegistry* ZolRegistryMain = nullptr;
  TZolSaveDialog* ZolSaveDialogTVX = nullptr;
  tZolFileDialogSettings OpenDialogTest;
  tZolFileDialogSettings SaveDialogTest;

 signals:
  /// The preview shows a new run.
  void PreviewUpdated();

 protected:
  /// The show handler: the Test page comes first and the controls are bound to the properties.
  void showEvent(QShowEvent* event) override;
  /// OK runs OnAccept first. Closing otherwise (Esc, Cancel, the close box) with unsaved
  /// changes asks first: Yes closes as OK does, No closes, Cancel keeps the window open.
  void done(int result) override;

 private:
  void BuildRuleFileBar();
  void BuildButtonBar();
  void BuildPages();
  QWidget* BuildTestPage();
  QWidget* BuildRulesPage();
  QWidget* BuildCapitalisationPage();
  QWidget* BuildNotesPage();
  QWidget* BuildCommentsPage();
  void BuildComponents();
  void BuildActions();
  /// The window's size, 1026 x 629, or the screen's room where that is less (a screen at a
  /// scale factor of 2 has half its pixels' room).
  void FitScreen();
  QWidget* BuildPreview(QWidget* parent);
  void UpdatePreview();
  /// Undo or redo has changed the rule set: the pages show it as it is now.
  void ShowUndone();
  void UpdateUndoActions();
  /// Ctrl+Z in these edits undoes the rule set's edits rather than the edit's own typing.
  void ForwardUndoKeys(QWidget* edit);
  bool eventFilter(QObject* watched, QEvent* event) override;
  /// Connects a button's click to a handler run inside the guard.
  void OnClick(QToolButton* button, void (TFormProperties::*handler)());
  void FormShow();
  void PageControlPropertiesChange(int index);

  /// The dialog settings of the rule-file bar, preset with the rule file's folder and name.
  tZolFileDialogSettings RuleFileDialog() const;
  /// The configuration's "Rule File" := path; a bare name when it is beside the configuration.
  void SetRuleFile(const QString& path);
  /// Unbinds the sample memo, runs step on its lines and shows them; enables "Reset".
  void RunOnSample(const std::function<void(StringList&)>& step);
  void WriteSample(const QString& path);
  /// The not-saved prompt's answer (mrYes, mrNo or mrCancel).
  int AskNotSaved();

  tBeautifierCfgFile& configuration_;
  tBeautifierFile* hookedRuleSet_;  // the rule set whose after-load event runs RuleSetLoaded
  std::unique_ptr<tZolQtEdit> ruleFileEdit_;
  std::unique_ptr<tZolQtMemo> testMemo_;
  std::unique_ptr<tZolQtMemo> capitalisationMemo_;
  std::unique_ptr<tZolQtMemo> commentsMemo_;
  QString testFileName_;
  String ruleFileShown_;  // the configuration's rule file when the window was shown
  TFormFileNotSaved* notSavedPrompt_ = nullptr;  // made on first need, a child of the window
  std::unique_ptr<tRuleHistory> history_;
  QTimer* previewTimer_ = nullptr;
  tSampleRun preview_;
};
