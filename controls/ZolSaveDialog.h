// TZolSaveDialog: a save-file dialog extended into the file manager of one document. It saves
// and opens through the document's OnSave and OnLoad (or an attached IZolSaveTarget), asks
// before a modified document is replaced (the not-saved prompt, TFormFileNotSaved), remembers
// the document's full file name and records every file saved or opened in a TZolRegistry
// history. Execute alone runs it as an ordinary save-file dialog.
// Every window it shows goes through the dialog seam (ZolDialogs.h).
#pragma once

#include <functional>

#include <QObject>
#include <QPointer>
#include <QString>

#include "controls/UnitFileNotSaved.h"
#include "controls/ZolDialogs.h"
#include "controls/ZolRegistry.h"

class QWidget;
class IZolSaveTarget;

class TZolSaveDialog : public QObject {
 public:
  /// ok is true on entry; the handler sets it false to report failure or refusal.
  using tOnSave = std::function<void(TZolSaveDialog& sender, bool& ok, const QString& fileName)>;
  using tOnLoad = tOnSave;
  using tOnHistoryChange = std::function<void(TZolSaveDialog& sender)>;

  /// owner parents the windows shown (the prompt is centred on it).
  explicit TZolSaveDialog(QWidget* owner = nullptr);
  ~TZolSaveDialog() override;

  // The save-file dialog's own settings; the open-file dialog of Open takes DefaultExt and Filter.
  tZolFileDialogSettings& Dialog() { return dialog_; }
  const QString& FileName() const { return dialog_.FileName; }
  void SetFileName(const QString& name) { dialog_.FileName = name; }
  /// The open-file dialog's settings as PresetFileName and Open leave them.
  const tZolFileDialogSettings& LoadDialog() const { return loadDialog_; }
  /// Runs the save-file dialog alone; on OK, FileName is the chosen path.
  bool Execute();

  TZolRegistry* ZolRegistry() const { return zolRegistry_; }
  void SetZolRegistry(TZolRegistry* registry) { zolRegistry_ = registry; }

  tOnSave OnSave;
  tOnLoad OnLoad;
  tOnHistoryChange OnHistoryChange;
  /// Connects OnSave and OnLoad to the target's WriteFile and LoadFromFile (none: disconnects).
  void AttachTarget(IZolSaveTarget* target);

  // Texts of the prompt; an empty text shows the default. "_Yes", "_No" and "_Cancel" in the
  // product; C++ reserves names that begin with an underscore and a capital letter.
  const QString& NotSavedCaption() const { return notSavedCaption_; }
  void SetNotSavedCaption(const QString& text);
  const QString& NotSavedLabel() const { return notSavedLabel_; }
  void SetNotSavedLabel(const QString& text);
  const QString& Get_Yes() const { return yes_; }
  void Set_Yes(const QString& text);
  const QString& Get_No() const { return no_; }
  void Set_No(const QString& text);
  const QString& Get_Cancel() const { return cancel_; }
  void Set_Cancel(const QString& text);

  /// Full path of the document's file as last preset or opened.
  const QString& FullFileName() const { return fullFileName_; }
  /// Set from outside by the document whenever its modified flag changes.
  bool Modified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }
  /// The prompt window, once a QuerySave has needed it (none before).
  TFormFileNotSaved* PromptForm() const { return promptForm_; }

  /// FullFileName := name; both dialogs take its file-name part and, when it has one, its folder.
  void PresetFileName(const QString& name);
  /// Saves under name through OnSave and records it; an empty name asks for one (SaveAs).
  bool SaveFile(const QString& name);
  /// PresetFileName(name), then ExecuteSave.
  bool SaveAs(const QString& name);
  /// Runs the save-file dialog; on OK, SaveFile(the chosen path); on cancel false.
  bool ExecuteSave();
  /// True at once when not modified; otherwise the not-saved prompt: Yes saves (and asks again
  /// when the save fails), No clears Modified and answers true, Cancel answers false.
  bool QuerySave();
  /// Opens name through OnLoad and records it; presets the name whatever the outcome.
  bool OpenFile(const QString& name);
  /// QuerySave, then the open-file dialog and OpenFile of the chosen path; whether a file was chosen.
  bool Open();

 private:
  void Record(const QString& name);
  void ShowTexts();

  QWidget* owner_;
  tZolFileDialogSettings dialog_;
  tZolFileDialogSettings loadDialog_;
  QPointer<TZolRegistry> zolRegistry_;  // cleared when the history goes first
  QString notSavedCaption_, notSavedLabel_, yes_, no_, cancel_;
  QString fullFileName_;
  bool modified_ = false;
  QPointer<TFormFileNotSaved> promptForm_;  // owned, created on first need
};
