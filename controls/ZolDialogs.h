// The one seam through which the in-house controls open modal windows: the file dialogs, the
// not-saved prompt, the modal text query and the default error box. The Qt implementation runs
// the real windows; a test installs tZolScriptedDialogs (ZolScriptedDialogs.h), which answers in
// advance and records what would have been shown, so no test ever blocks on a modal window.
#pragma once

#include <QString>

class QWidget;
class TFormFileNotSaved;

/// Modal results of the product's windows (the toolkit's values).
enum tZolModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

/// How a file dialog is set up: the toolkit's open and save dialog properties.
struct tZolFileDialogSettings {
  QString Title;
  QString DefaultExt;  ///< without the dot, e.g. "tvx"
  QString Filter;      ///< the product's form: "Rule Files (*.tvx)|*.tvx|All Files|*.*"
  QString InitialDir;
  QString FileName;
  bool OverwritePrompt = false;     ///< a save dialog asks before replacing a file
  bool NoDereferenceLinks = false;  ///< a chosen link is answered as the link, not its target
};

class IZolDialogs {
 public:
  virtual ~IZolDialogs() = default;
  /// Run a save-file or open-file dialog; the chosen full path, or an empty text on cancel.
  virtual QString GetSaveFileName(QWidget* parent, const tZolFileDialogSettings& settings) = 0;
  virtual QString GetOpenFileName(QWidget* parent, const tZolFileDialogSettings& settings) = 0;
  /// Show the not-saved prompt modally; its modal result (tZolModalResult).
  virtual int AskNotSaved(TFormFileNotSaved& prompt) = 0;
  /// The modal text query: true and the entered text on OK, false on Cancel.
  virtual bool InputQuery(QWidget* parent, const QString& caption, const QString& prompt,
                          QString& value) = 0;
  /// The application's default error box.
  virtual void ShowError(QWidget* parent, const QString& message) = 0;
};

/// The seam in force: the Qt implementation unless a tZolDialogsOverride is alive.
IZolDialogs& ZolDialogs();

/// Installs other dialogs for its lifetime (tests), restoring the previous ones after.
class tZolDialogsOverride {
 public:
  explicit tZolDialogsOverride(IZolDialogs& dialogs);
  ~tZolDialogsOverride();
  tZolDialogsOverride(const tZolDialogsOverride&) = delete;
  tZolDialogsOverride& operator=(const tZolDialogsOverride&) = delete;

 private:
  IZolDialogs* previous_;
};

/// The product's filter "Text|*.a;*.b|..." in Qt's form "Text (*.a *.b);;...".
QString ZolQtFilter(const QString& filter);
