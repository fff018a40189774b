// Writing a property file: the tree's lines built in memory and saved as a whole; the title
// that follows the file's modified flag.
#include "persistence/ZolFile.h"
#include "persistence/ZolFileLines.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"

tZolFileProperty::tZolFileProperty(StringView name, tZolCompoundProperty* owner)
    : tZolCompoundProperty(name, owner) {}

tZolFileProperty::~tZolFileProperty() = default;

bool tZolFileProperty::Save(bool shortFormat) {
  // WriteFile takes the format from shortFormat_, not from a parameter, so it is stored before any
  // path that may write.
  shortFormat_ = shortFormat;
  // With a save dialog hook, saving is handed to it with the current file name and its result is
  // returned.
  if (saveDialog_) return saveDialog_->SaveFile(fileName_);
  bool success = true;
  WriteFile(success, fileName_);
  return success;
}

bool tZolFileProperty::SaveAs(const String& fileName, bool shortFormat) {
  shortFormat_ = shortFormat;
  // An empty name keeps the current file name.
  if (saveDialog_) return saveDialog_->SaveAs(fileName.empty() ? fileName_ : fileName);
  if (!fileName.empty()) fileName_ = fileName;
  bool success = true;
  WriteFile(success, fileName_);
  return success;
}

void tZolFileProperty::WriteFile(bool& success, const String& fileName) {
  if (!fileName.empty()) fileName_ = fileName;
  tBufferScope buffer(*this);
  // OnBeforeSave gets success by reference and can report failure, but the tree is written either
  // way.
  if (OnBeforeSave) OnBeforeSave(*this, success, fileName_);
  Write(*lineBuffer_, shortFormat_, 0);
  // With no file name the lines are built but nothing is written to disk.
  if (!fileName_.empty()) textfile::WriteLines(fileName_, *lineBuffer_);
}

bool tZolFileProperty::QuerySave(bool shortFormat) {
  // An unmodified file needs no save and counts as success.
  if (!Modified()) return true;
  if (saveDialog_) return saveDialog_->QuerySave();
  // Without a dialog the file is saved at once, and true is returned whatever Save reports.
  Save(shortFormat);
  return true;
}

void tZolFileProperty::SetModified(bool modified) {
  tZolCompoundProperty::SetModified(modified);
  if (saveDialog_) saveDialog_->SetModified(modified);
  UpdateTitle();
}

void tZolFileProperty::SetSaveDialog(tZolSaveDialogHook* dialog) {
  saveDialog_ = dialog;
  // A newly set dialog is told the current modified state at once.
  if (saveDialog_) saveDialog_->SetModified(Modified());
}

void tZolFileProperty::UpdateTitle() {
  if (!titleControl_) return;
  String caption = titlePrefix_ + u" - ";
  // Example: prefix "Editor", file "dir/b.zol" and modified gives "Editor - b.zol *"; with no file
  // name it gives "Editor - <No Name>", translated.
  caption += fileName_.empty() ? u"<" + TranslateText(u"No Name") + u">" : paths::ExtractFileName(fileName_);
  if (Modified()) caption += u" *";
  titleControl_->SetCaption(caption);
}
