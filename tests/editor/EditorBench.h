// A rule editor on a folder of its own: a configuration "talvex.cfg" naming the rule file
// "rules.tvx" and holding a sample text, the configuration opened as the editor opens it, and
// the properties window shown (not modally, so that a test can press its buttons). Modal
// windows are answered by Dialogs.
//   tEditorBench bench(RuleText({{"Global", 2, {{"Other", ";", "Line_After", 1}}}}), {"a;b;"});
//   bench.Window->SpeedButtonTest->click();
#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "controls/ZolScriptedDialogs.h"
#include "controls/ZolStrings.h"
#include "editor/UnitProperties.h"
#include "rules/UnitFile.h"
#include "tests/TempFolder.h"
#include "tests/controls/ControlsTest.h"

/// The configuration's text: the rule file's name and the sample's lines.
inline std::string CfgText(const std::string& ruleFile, const std::vector<std::string>& sample) {
  std::string text = "File Cfg\r\n  Rule File = " + ruleFile + "\r\n  Memo Test File\r\n";
  for (const std::string& line : sample) text += "    // " + line + "\r\n";
  return text + "  End Memo\r\nEnd File\r\n";
}

/// Lines as a file holds them, each followed by CR LF.
inline std::string FileText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

inline QString Q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }
inline String S(const std::filesystem::path& path) { return FromUtf8(path.string()); }

/// A memo's lines, or a memo property's, joined by "|" for a readable comparison.
inline QString Joined(const QPlainTextEdit& memo) { return memo.toPlainText().split(u'\n').join(u'|'); }
inline QString Joined(const tMemoProperty& memo) {
  QStringList lines;
  for (const String& line : memo.GetLines()) lines << Q(line);
  return lines.join(u'|');
}

class tEditorBench {
 public:
  tEditorBench(const std::string& rules, const std::vector<std::string>& sample) : use_(Dialogs) {
    Folder.Write("rules.tvx", rules);
    Folder.Write("talvex.cfg", CfgText("rules.tvx", sample));
    Cfg = tZolBaseProperty::MakeRoot<tBeautifierCfgFile>(S(Folder.File("talvex.cfg")));
    Window = std::make_unique<TFormProperties>(*Cfg);
    Window->OpenConfiguration();
    ShowActivated(*Window);
  }
  ~tEditorBench() {
    Window.reset();
    Cfg.reset();
    SetCurrentRuleSet(nullptr);
  }
  tEditorBench(const tEditorBench&) = delete;
  tEditorBench& operator=(const tEditorBench&) = delete;

  tBeautifierFile& RuleSet() const { return EnsureCurrentRuleSet(); }

  TempFolder Folder;
  tZolScriptedDialogs Dialogs;
  std::unique_ptr<tBeautifierCfgFile> Cfg;
  std::unique_ptr<TFormProperties> Window;

 private:
  tZolDialogsOverride use_;
};
