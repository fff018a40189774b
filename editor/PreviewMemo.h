// PreviewMemo: the Test page's read-only view of the formatted sample. A gutter on its left
// marks each line that is not in the sample as it was typed, and those lines are tinted, so
// that what the rules changed stands out. Showing a new result keeps the view where it was.
#pragma once

#include <QPlainTextEdit>
#include <vector>

class TPreviewMemo : public QPlainTextEdit {
 public:
  explicit TPreviewMemo(QWidget* parent);

  /// Shows text with the lines marked that changed[i] says; the scroll position and the cursor
  /// stay where they were, as far as the new text reaches.
  void ShowResult(const QString& text, const std::vector<bool>& changed);
  /// Per line: whether it is marked as changed.
  const std::vector<bool>& ChangedLines() const { return changed_; }
  /// The width of the gutter in pixels.
  int GutterWidth() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  class tGutter;
  void PaintGutter(QPaintEvent* event);
  void MarkChangedLines();

  tGutter* gutter_;
  std::vector<bool> changed_;
};
