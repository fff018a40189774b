/*
 * Runs one document's file handling on top of a save-file dialog: saving, opening, asking before a
 * modified document is replaced, and adding each saved or opened path to a history. The actual
 * reading and writing goes through the OnSave and OnLoad handlers, which AttachTarget can bind to
 * an IZolSaveTarget. Every window is requested through ZolDialogs(). The not-saved prompt is
 * created on first need.
 */
#include "controls/ZolSaveDialog.h"

#include <QLabel>
#include <QPushButton>

#include "controls/ZolRegistry.h"
#include "controls/ZolSaveTarget.h"

namespace {

const QString& OrDefault(const QString& text, const QString& fallback) {
  return text.isEmpty() ? fallback : text;
}

const QString DefaultCaption = QStringLiteral("File Not Saved");
const QString DefaultLabel = QStringLiteral("The file has not been save. Save Now?");
const QString DefaultYes = QStringLiteral("&Yes");
const QString DefaultNo = QStringLiteral("&No");
const QString DefaultCancel = QStringLiteral("Cancel");

}  // namespace

TZolSaveDialog::TZolSaveDialog(QWidget* owner) : QObject(owner), owner_(owner) {}

// A QPointer reads null once the prompt has been destroyed elsewhere, and deleting null does
// nothing, so the prompt is deleted at most once.
TZolSaveDialog::~TZolSaveDialog() { delete promptForm_.data(); }

bool TZolSaveDialog::Execute() {
  const QString chosen = ZolDialogs().GetSaveFileName(owner_, dialog_);
  if (chosen.isEmpty()) return false;
  dialog_.FileName = chosen;
  return true;
}

void TZolSaveDialog::AttachTarget(IZolSaveTarget* target) {
  if (!target) {
    OnSave = nullptr;
    OnLoad = nullptr;
    return;
  }
  // The lambdas keep the raw pointer, so the target must outlive these handlers or be detached
  // with AttachTarget(nullptr).
  OnSave = [target](TZolSaveDialog&, bool& ok, const QString& name) { target->WriteFile(ok, name); };
  OnLoad = [target](TZolSaveDialog&, bool& ok, const QString& name) { target->LoadFromFile(ok, name); };
}

void TZolSaveDialog::PresetFileName(const QString& name) {
  fullFileName_ = name;
  // Example: "/docs/a.txt" gives slash 5, folder "/docs/" and file name "a.txt"; with no slash
  // lastIndexOf gives -1, the whole name is the file part and InitialDir keeps its earlier value.
  const qsizetype slash = name.lastIndexOf(u'/');
  const QString folder = name.left(slash + 1);
  for (tZolFileDialogSettings* d : {&dialog_, &loadDialog_}) {
    d->FileName = name.mid(slash + 1);
    if (!folder.isEmpty()) d->InitialDir = folder;
  }
}

void TZolSaveDialog::Record(const QString& name) {
  if (!zolRegistry_) return;
  zolRegistry_->AddToHistory(name);
  if (OnHistoryChange) OnHistoryChange(*this);
}

bool TZolSaveDialog::SaveFile(const QString& name) {
  // The dialog never returns an empty path to ExecuteSave, so SaveAs cannot lead back here with an
  // empty name.
  if (name.isEmpty()) return SaveAs(name);
  // ok starts true, so with no OnSave handler the save counts as done and the name is still
  // recorded.
  bool ok = true;
  if (OnSave) OnSave(*this, ok, name);
  if (ok) Record(name);
  return ok;
}

bool TZolSaveDialog::SaveAs(const QString& name) {
  PresetFileName(name);
  return ExecuteSave();
}

bool TZolSaveDialog::ExecuteSave() { return Execute() && SaveFile(dialog_.FileName); }

bool TZolSaveDialog::QuerySave() {
  if (!modified_) return true;
  // A failed save after Yes, or a result other than the three buttons, shows the prompt again.
  for (;;) {
    if (!promptForm_) promptForm_ = new TFormFileNotSaved(owner_);
    ShowTexts();
    switch (ZolDialogs().AskNotSaved(*promptForm_)) {
      case mrCancel:
        return false;
      case mrYes:
        if (SaveFile(fullFileName_)) return true;
        break;
      case mrNo:
        modified_ = false;
        return true;
      default:
        break;
    }
  }
}

bool TZolSaveDialog::OpenFile(const QString& name) {
  bool ok = true;
  if (OnLoad) OnLoad(*this, ok, name);
  if (ok) Record(name);
  PresetFileName(name);
  return ok;
}

bool TZolSaveDialog::Open() {
  if (!QuerySave()) return false;
  // QuerySave comes first, so cancelling the prompt leaves both dialogs and the document as they
  // were.
  loadDialog_.DefaultExt = dialog_.DefaultExt;
  loadDialog_.Filter = dialog_.Filter;
  const QString chosen = ZolDialogs().GetOpenFileName(owner_, loadDialog_);
  if (chosen.isEmpty()) return false;
  loadDialog_.FileName = chosen;
  OpenFile(chosen);
  return true;
}

void TZolSaveDialog::ShowTexts() {
  // Before the first QuerySave there is no prompt; the stored texts are applied once QuerySave
  // creates it.
  if (!promptForm_) return;
  promptForm_->setWindowTitle(OrDefault(notSavedCaption_, DefaultCaption));
  promptForm_->LabelNotSavedWarning->setText(OrDefault(notSavedLabel_, DefaultLabel));
  promptForm_->LabelNotSavedWarning->adjustSize();
  promptForm_->BitBtnYes->setText(OrDefault(yes_, DefaultYes));
  promptForm_->BitBtnNo->setText(OrDefault(no_, DefaultNo));
  promptForm_->BitBtnCancel->setText(OrDefault(cancel_, DefaultCancel));
}

void TZolSaveDialog::SetNotSavedCaption(const QString& text) {
  notSavedCaption_ = text;
  ShowTexts();
}
void TZolSaveDialog::SetNotSavedLabel(const QString& text) {
  notSavedLabel_ = text;
  ShowTexts();
}
void TZolSaveDialog::Set_Yes(const QString& text) {
  yes_ = text;
  ShowTexts();
}
void TZolSaveDialog::Set_No(const QString& text) {
  no_ = text;
  ShowTexts();
}
void TZolSaveDialog::Set_Cancel(const QString& text) {
  cancel_ = text;
  ShowTexts();
}
