/*
 * Routes every modal window of the controls through the IZolDialogs seam. ZolDialogs returns the
 * innermost installed override, or else one static Qt implementation that runs QFileDialog, the
 * not-saved prompt, QInputDialog and QMessageBox. Overrides chain through previous_, so they have
 * to be destroyed in the reverse order of their creation. ZolQtFilter converts the product's
 * pipe-separated filter into Qt's name filter form.
 */
#include "controls/ZolDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QStringList>

#include "controls/UnitFileNotSaved.h"

namespace {

// The real windows.
class tZolQtDialogs final : public IZolDialogs {
 public:
  QString GetSaveFileName(QWidget* parent, const tZolFileDialogSettings& settings) override {
    return Run(parent, settings, QFileDialog::AcceptSave);
  }
  QString GetOpenFileName(QWidget* parent, const tZolFileDialogSettings& settings) override {
    return Run(parent, settings, QFileDialog::AcceptOpen);
  }
  int AskNotSaved(TFormFileNotSaved& prompt) override {
    const int result = prompt.exec();
    // A button's done value is 6, 7 or 2, while Escape or the close box gives QDialog::Rejected,
    // 0, which is mapped to mrCancel.
    return result == QDialog::Rejected ? mrCancel : result;  // Escape and the close box cancel
  }
  bool InputQuery(QWidget* parent, const QString& caption, const QString& prompt,
                  QString& value) override {
    bool ok = false;
    const QString text = QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, value, &ok);
    // On Cancel, value keeps what it held.
    if (ok) value = text;
    return ok;
  }
  void ShowError(QWidget* parent, const QString& message) override {
    QMessageBox::critical(parent, QGuiApplication::applicationDisplayName(), message);
  }

 private:
  static QString Run(QWidget* parent, const tZolFileDialogSettings& s, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, s.Title);
    dialog.setAcceptMode(mode);
    // A save dialog accepts a name that does not exist yet; an open dialog accepts only an
    // existing file.
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(s.DefaultExt);
    if (!s.Filter.isEmpty()) dialog.setNameFilter(ZolQtFilter(s.Filter));
    if (!s.InitialDir.isEmpty()) dialog.setDirectory(s.InitialDir);
    if (!s.FileName.isEmpty()) dialog.selectFile(s.FileName);
    // OverwritePrompt is inverted into Qt's DontConfirmOverwrite option.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !s.OverwritePrompt);
    dialog.setOption(QFileDialog::DontResolveSymlinks, s.NoDereferenceLinks);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
  }
};

tZolQtDialogs& QtDialogs() {
  static tZolQtDialogs dialogs;
  return dialogs;
}

IZolDialogs* current = nullptr;

}  // namespace

IZolDialogs& ZolDialogs() { return current ? *current : QtDialogs(); }

tZolDialogsOverride::tZolDialogsOverride(IZolDialogs& dialogs) : previous_(current) { current = &dialogs; }
tZolDialogsOverride::~tZolDialogsOverride() { current = previous_; }

QString ZolQtFilter(const QString& filter) {
  const QStringList parts = filter.split(u'|');
  QStringList filters;
  // Parts come in text and pattern pairs, and a trailing text without a pattern is dropped: "Rule
  // Files (*.tvx)|*.tvx|All Files|*.*" gives "Rule Files (*.tvx);;All Files (*.*)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    // Semicolons between patterns become spaces and empty patterns are skipped: "*.a;;*.b" gives
    // "*.a *.b".
    const QString patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts).join(u' ');
    const QString& text = parts[i];
    // "Rule Files (*.tvx)" already names its patterns; Qt reads them from the parentheses.
    filters << (text.contains(u'(') ? text.left(text.indexOf(u'(')).trimmed() : text) + " (" +
                   patterns + ")";
  }
  return filters.join(";;");
}
