/*
 * Implements the dialog seam with queued answers: each call first records what it was shown, then
 * takes the next scripted answer, falling back to cancel when none is left.
 */
#include "controls/ZolScriptedDialogs.h"

#include <QLabel>
#include <QPushButton>

#include "controls/UnitFileNotSaved.h"

namespace {

// Removes and returns the front answer; returns nullopt when the queue is empty.
template <class T>
std::optional<T> TakeFront(std::deque<T>& answers) {
  if (answers.empty()) return std::nullopt;
  T answer = std::move(answers.front());
  answers.pop_front();
  return answer;
}

}  // namespace

QString tZolScriptedDialogs::GetSaveFileName(QWidget*, const tZolFileDialogSettings& settings) {
  SaveDialogsShown.push_back(settings);
  return TakeFront(SaveFileNames).value_or(QString());
}

QString tZolScriptedDialogs::GetOpenFileName(QWidget*, const tZolFileDialogSettings& settings) {
  OpenDialogsShown.push_back(settings);
  return TakeFront(OpenFileNames).value_or(QString());
}

int tZolScriptedDialogs::AskNotSaved(TFormFileNotSaved& prompt) {
  PromptsShown.push_back({prompt.windowTitle(), prompt.LabelNotSavedWarning->text(), prompt.BitBtnYes->text(),
                          prompt.BitBtnNo->text(), prompt.BitBtnCancel->text()});
  return TakeFront(NotSavedAnswers).value_or(mrCancel);
}

bool tZolScriptedDialogs::InputQuery(QWidget*, const QString& caption, const QString& prompt, QString& value) {
  InputQueriesShown << caption + "|" + prompt;
  // Flattens two levels of optional: no answer left and a scripted nullopt both mean Cancel, and
  // value is written only when an answer exists.
  const std::optional<QString> answer = TakeFront(InputAnswers).value_or(std::nullopt);
  if (answer) value = *answer;
  return answer.has_value();
}

void tZolScriptedDialogs::ShowError(QWidget*, const QString& message) { Errors << message; }
