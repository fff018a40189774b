// Pictures of the rule editor for the documentation and for looking at the layout:
//   talvex_editor_shots RULES.tvx SAMPLE.pas DIR
// opens the editor on a configuration in a temporary folder that names a copy of RULES.tvx and
// holds SAMPLE.pas as its sample, shows the live preview with the rules that acted on a "begin"
// (DIR/editor-test-page.png), one of those rules on the Rules page (DIR/editor-rules-page.png),
// a search across the sections (DIR/editor-rules-find.png) and the other pages
// (DIR/editor-<page>.png), and quits.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <cstdio>

#include "editor/PreviewMemo.h"
#include "editor/UnitProperties.h"
#include "editor/UnitPropertiesRules.h"
#include "platform/TextFile.h"
#include "rules/UnitFile.h"
#include "tests/TempFolder.h"

namespace {

std::string ConfigurationText(const StringList& sample) {
  std::string text = "File Cfg\r\n  Rule File = rules.tvx\r\n  Memo Test File\r\n";
  for (const String& line : sample) text += "    // " + ToUtf8(line) + "\r\n";
  return text + "  End Memo\r\nEnd File\r\n";
}

// Taken once what the step before it queued has run; grab() paints the window itself, so
// nothing waits for the window system to show it.
void Shoot(QWidget& window, const QString& path) {
  QCoreApplication::sendPostedEvents();
  if (!window.grab().save(path)) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QGuiApplication::setApplicationDisplayName("Talvex Beautifier");
  if (argc != 4) {
    std::fputs("usage: talvex_editor_shots RULES.tvx SAMPLE.pas DIR\n", stderr);
    return 2;
  }
  const QDir out(argv[3]);
  TempFolder folder;
  textfile::WriteBytes(FromUtf8(folder.File("rules.tvx").string()), textfile::ReadBytes(FromUtf8(argv[1])));
  folder.Write("talvex.cfg", ConfigurationText(textfile::ReadLines(FromUtf8(argv[2]))));

  auto cfg = tZolBaseProperty::MakeRoot<tBeautifierCfgFile>(FromUtf8(folder.File("talvex.cfg").string()));
  {
    TFormProperties window(*cfg);
    window.OpenConfiguration();
    window.show();
    // The live preview beside the sample, with the rules that acted on the first "begin".
    window.FlushPreview();
    const QTextDocument& preview = *window.MemoPreview->document();
    const QTextCursor begin = preview.find(QRegularExpression("\\bbegin\\b", QRegularExpression::CaseInsensitiveOption));
    if (!begin.isNull()) {
      QTextCursor at(begin);
      at.setPosition(begin.selectionStart() + 1);
      window.MemoPreview->setTextCursor(at);
      window.MemoPreview->centerCursor();
    }
    Shoot(window, out.filePath("editor-test-page.png"));
    // The rule view: the rule the list names, selected, with the counts on the sample.
    window.ListRulesActedDoubleClick(0);
    Shoot(window, out.filePath("editor-rules-page.png"));
    window.RulesPage->EditFind->setText("begin indent");
    Shoot(window, out.filePath("editor-rules-find.png"));
    window.RulesPage->EditFind->clear();
    for (QWidget* page : {window.TabSheetCapitalisation, window.TabSheetNotes, window.TabSheetComments}) {
      window.PageControlProperties->setCurrentWidget(page);
      const QString name = window.PageControlProperties->tabText(window.PageControlProperties->indexOf(page));
      Shoot(window, out.filePath("editor-" + name.toLower() + ".png"));
    }
  }
  cfg.reset();
  SetCurrentRuleSet(nullptr);
  return 0;
}
