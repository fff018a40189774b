// Dialogs answered in advance, for tests: each modal window takes the next scripted answer
// (cancel when none is left) and is recorded, so a test sees what the user would have seen.
//   tZolScriptedDialogs dialogs;
//   tZolDialogsOverride use(dialogs);
//   dialogs.NotSavedAnswers = {mrYes};
#pragma once

#include <deque>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "controls/ZolDialogs.h"

class tZolScriptedDialogs : public IZolDialogs {
 public:
  /// What the not-saved prompt showed: its caption, question and button captions.
  struct tPromptShown {
    QString Caption, Label, Yes, No, Cancel;
  };

  // Answers, taken from the front; an empty path or no answer left means cancel.
  std::deque<QString> SaveFileNames;
  std::deque<QString> OpenFileNames;
  std::deque<int> NotSavedAnswers;
  std::deque<std::optional<QString>> InputAnswers;  ///< nullopt: Cancel

  // What was shown, in order.
  std::vector<tZolFileDialogSettings> SaveDialogsShown;
  std::vector<tZolFileDialogSettings> OpenDialogsShown;
  std::vector<tPromptShown> PromptsShown;
  QStringList InputQueriesShown;  ///< "caption|prompt"
  QStringList Errors;

  QString GetSaveFileName(QWidget* parent, const tZolFileDialogSettings& settings) override;
  QString GetOpenFileName(QWidget* parent, const tZolFileDialogSettings& settings) override;
  int AskNotSaved(TFormFileNotSaved& prompt) override;
  bool InputQuery(QWidget* parent, const QString& caption, const QString& prompt, QString& value) override;
  void ShowError(QWidget* parent, const QString& message) override;
};
