// The Test page: the sample memo, its test files, and the runs of the rules on it. While the
// memo is bound it shows the configuration's stored sample and stores what is typed; "Test" and
// "Scrunch" unbind it first, so their results never become the stored sample, and "Reset"
// binds it again.
#include <QPlainTextEdit>
#include <QToolButton>

#include "controls/ZolBindings.h"
#include "controls/ZolStrings.h"
#include "editor/UnitProperties.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "rules/ScrunchLines.h"
#include "rules/UnitApplyRules.h"
#include "rules/UnitFile.h"

namespace {

// A file dialog that opens in the folder of the test file last used.
tZolFileDialogSettings InFolderOf(tZolFileDialogSettings settings, const QString& fileName) {
  if (!fileName.isEmpty() && settings.InitialDir.isEmpty())
    settings.InitialDir = Q(paths::ExtractFilePath(S(fileName)));
  return settings;
}

}  // namespace

void TFormProperties::SpeedButtonTestLoadClick() {
  const QString path = ZolDialogs().GetOpenFileName(this, InFolderOf(OpenDialogTest, testFileName_));
  if (path.isEmpty()) return;
  testFileName_ = path;
  // While the memo is bound, the text read becomes the stored sample through the binding.
  testMemo_->SetLines(textfile::ReadLines(S(path)));
}

void TFormProperties::SpeedButtonTestSaveClick() {
  if (testFileName_.isEmpty())
    SpeedButtonTestSaveAsClick();
  else
    WriteSample(testFileName_);
}

void TFormProperties::SpeedButtonTestSaveAsClick() {
  const QString path = ZolDialogs().GetSaveFileName(this, InFolderOf(SaveDialogTest, testFileName_));
  if (path.isEmpty()) return;
  testFileName_ = path;
  WriteSample(path);
}

void TFormProperties::WriteSample(const QString& path) { textfile::WriteLines(S(path), testMemo_->Lines()); }

void TFormProperties::SpeedButtonTestClick() {
  // The rules in memory, unsaved edits included.
  RunOnSample([](StringList& lines) { BeautifyLines(EnsureCurrentRuleSet(), lines, lines); });
}

void TFormProperties::SpeedButtonScrunchClick() { RunOnSample(ScrunchLines); }

// A failing step leaves the memo's text as it was, the memo disabled and "Reset" enabled, so
// "Reset" is the way back.
void TFormProperties::RunOnSample(const std::function<void(StringList&)>& step) {
  configuration_.TestFile->BindMemo(nullptr);
  SpeedButtonReset->setEnabled(true);
  StringList lines = testMemo_->Lines();
  step(lines);
  testMemo_->SetLines(lines);
  MemoTest->setEnabled(true);
}

void TFormProperties::SpeedButtonResetClick() {
  configuration_.TestFile->BindMemo(testMemo_.get());
  SpeedButtonReset->setEnabled(false);
}
