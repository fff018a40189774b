/*
 * Builds the fixed-size not-saved prompt in code: a bold warning label and three buttons. Each
 * button ends the modal loop with its own modal result, so exec on this form returns mrYes, mrNo
 * or mrCancel when a button is clicked.
 */
#include "controls/UnitFileNotSaved.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "controls/ZolDialogs.h"

namespace {

QPushButton* AddButton(TFormFileNotSaved* form, const QString& caption, QStyle::StandardPixmap glyph, int x,
                       int result) {
  auto* button = new QPushButton(form->style()->standardIcon(glyph), caption, form);
  button->setGeometry(x, 75, 75, 25);
  // The result is captured by value, so each button closes the form with the value it was made
  // with; done makes exec return that value.
  QObject::connect(button, &QPushButton::clicked, form, [form, result] { form->done(result); });
  return button;
}

}  // namespace

TFormFileNotSaved::TFormFileNotSaved(QWidget* parent) : QDialog(parent) {
  setWindowTitle("File Not Saved");
  setFixedSize(305, 137);
  QFont tahoma("Tahoma");
  tahoma.setPixelSize(11);
  setFont(tahoma);

  LabelNotSavedWarning = new QLabel("The file has not been save. Save Now?", this);
  QFont bold = LabelNotSavedWarning->font();
  bold.setBold(true);
  LabelNotSavedWarning->setFont(bold);
  LabelNotSavedWarning->move(48, 32);
  LabelNotSavedWarning->adjustSize();

  BitBtnYes = AddButton(this, "&Yes", QStyle::SP_DialogYesButton, 32, mrYes);
  BitBtnNo = AddButton(this, "&No", QStyle::SP_DialogNoButton, 120, mrNo);
  BitBtnCancel = AddButton(this, "Cancel", QStyle::SP_DialogCancelButton, 206, mrCancel);
  // Yes is the default button, so Return answers mrYes.
  BitBtnYes->setDefault(true);
}
