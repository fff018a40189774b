// TFormFileNotSaved: the small modal window that asks whether a modified document is to be saved
// before it is replaced. It has no code of its own: TZolSaveDialog gives it its texts and reads
// its modal result (mrYes, mrNo, mrCancel).
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class TFormFileNotSaved : public QDialog {
 public:
  explicit TFormFileNotSaved(QWidget* parent = nullptr);

  QLabel* LabelNotSavedWarning;
  QPushButton* BitBtnYes;     ///< modal result mrYes, the default button
  QPushButton* BitBtnNo;      ///< modal result mrNo
  QPushButton* BitBtnCancel;  ///< modal result mrCancel
};
