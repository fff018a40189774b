// The Rules page over a small rule set: what it shows, a rule file read while a later tab is
// shown, and pictures of it on request.
#include "editor/UnitPropertiesRulesColumns.h"
#include "tests/editor/RulesPageBench.h"

class TestRulesPage : public QObject {
  Q_OBJECT
 private slots:
  void ShowsTheSectionOfTheTab();
  void RuleSetLoadedWithFewerSections();
  void RuleFileWithoutSections();
  void IncludeSectionChoices();
  void ThenSectionChoices();
  void Screenshot();
};

// ---- what the page shows

void TestRulesPage::ShowsTheSectionOfTheTab() {
  tPage p;
  QCOMPARE(p.Tabs(), QStringList({"Global", "Uses", "Case"}));
  QCOMPARE(p.page->ExpressionTypeNames().size(), 13);
  QCOMPARE(p.page->ExpressionTypeNames()[6], QString("Name Or Label"));
  QCOMPARE(p.page->RuleActionNames().size(), 26);
  QCOMPARE(p.page->RuleActionNames()[14], QString("Exit Subsection"));
  QCOMPARE(p.page->RuleActionNames()[15], QString("Exit While Section"));
  QCOMPARE(p.page->RuleActionNames()[25], QString("Case"));

  p.ShowTab(0);
  QCOMPARE(p.page->EditBlockName->text(), QString("Global"));
  QCOMPARE(p.page->ZolSpinEditUnitIndent->Value(), 2);
  QVERIFY(p.page->LabelGlobalIndent->isHidden());
  QCOMPARE(p.grid->RowCount(), 5);  // title row, three rules, new-rule row
  QCOMPARE(p.Row(1), QString("Name Or Label|begin|Line After|1|1"));
  QCOMPARE(p.Row(2), QString("Maths Symbol|:=|Space Before|1|0"));
  QCOMPARE(p.Row(3), QString("Name Or Label|uses|Change Section|Uses|1"));
  QCOMPARE(p.Row(4), QString("||||"));
  QCOMPARE(p.grid->GetCellStyle(4, 1), esSpinEdit);
  QCOMPARE(p.grid->GetCellStyle(4, 3), esDropDownList);
  QCOMPARE(p.page->SectionNames(), QStringList({"<New>", "Uses", "Case"}));
  QCOMPARE(p.grid->CellLook(5, 1).Picture, 1);
  QCOMPARE(p.grid->CellLook(5, 2).Picture, 0);
  QCOMPARE(p.grid->CellLook(5, 4).Picture, -1);  // the new-rule row shows no box
  QCOMPARE(p.grid->CellLook(5, 0).Text, QString("Stop"));
  QCOMPARE(p.grid->CellLook(3, 0).Text, QString("Rule"));

  EnsureCurrentRuleSet().GlobalSection().SetUnitIndent(3);
  p.ShowTab(1);
  QCOMPARE(p.page->EditBlockName->text(), QString("Uses"));
  QCOMPARE(p.page->ZolSpinEditUnitIndent->Value(), 4);
  QVERIFY(!p.page->LabelGlobalIndent->isHidden());
  QCOMPARE(p.page->LabelGlobalIndent->text(), QString("0 = Global (3)"));
  QCOMPARE(p.Row(1), QString("Other|;|Exit Subsection|1|1"));
  QCOMPARE(p.Row(2), QString("||||"));

  p.ShowTab(2);  // an empty section: the title row and the new-rule row
  QCOMPARE(p.grid->RowCount(), 2);
  QCOMPARE(p.Row(1), QString("||||"));
}

// ---- a rule file read

void TestRulesPage::RuleSetLoadedWithFewerSections() {
  QTemporaryDir folder;
  const String file = S(folder.filePath("two.tvx"));
  {
    // A rule file of two sections whose rule refers to the second.
    auto two = tZolBaseProperty::MakeRoot<tBeautifierFile>();
    AddSection(*two, u"Then", 6);
    AddRule(two->GetSection(1), et_Name_Or_Label, u"else", ra_Enter_Subsection, 0, u"Then");
    two->SaveAs(file);
  }
  {
    // A unit indent written as "06": showing it must not write "6" back.
    QFile written(Q(file));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QByteArray text = written.readAll().replace("Unit Indent = 6", "Unit Indent = 06");
    written.close();
    QVERIFY(written.open(QIODevice::WriteOnly | QIODevice::Truncate));
    written.write(text);
  }
  tPage p;
  EnsureCurrentRuleSet().OnAfterLoad = [&p](tZolFileProperty&, bool&, const String&) { p.page->RuleSetLoaded(); };
  ShowActivated(*p.window);
  p.ShowTab(2);
  p.page->DragSourceTab = 2;
  p.page->DragSourceRow = 1;

  QVERIFY(EnsureCurrentRuleSet().Open(file));
  RunQueued();  // the page refreshes once the read is over
  QCOMPARE(p.Tabs(), QStringList({"Global", "Then"}));
  QCOMPARE(p.page->TabControlRules->currentIndex(), 1);  // the last tab there is
  QCOMPARE(p.page->EditBlockName->text(), QString("Then"));
  QCOMPARE(p.page->ZolSpinEditUnitIndent->Value(), 6);
  QCOMPARE(p.grid->RowCount(), 3);
  QCOMPARE(p.Row(1), QString("Name Or Label|else|Enter Subsection|Then|1"));  // the reference as read
  QCOMPARE(p.page->SectionNames(), QStringList({"<New>", "Then"}));
  QVERIFY(!p.page->ImageWasteBinDragOver());  // the drag's rule is gone with its file
  QVERIFY(!p.page->ZolGeneralGridRulesDragOver(p.At(1)));
  // Looking at what was read changes nothing.
  p.ShowTab(0);
  p.ShowTab(1);
  QVERIFY(!EnsureCurrentRuleSet().Modified());
  QVERIFY(p.dialogs.Errors.isEmpty());
  EnsureCurrentRuleSet().OnAfterLoad = nullptr;
}

void TestRulesPage::RuleFileWithoutSections() {
  QTemporaryDir folder;
  const QString file = folder.filePath("none.tvx");
  QFile out(file);
  QVERIFY(out.open(QIODevice::WriteOnly));
  out.write("File Beautifier File\r\n  ObjectArray Rule Blocks\r\n    Max = -1\r\n  End ObjectArray\r\nEnd File\r\n");
  out.close();
  tPage p;
  EnsureCurrentRuleSet().OnAfterLoad = [&p](tZolFileProperty&, bool&, const String&) { p.page->RuleSetLoaded(); };
  p.ShowTab(1);
  EnsureCurrentRuleSet().Open(S(file));
  RunQueued();  // the page refreshes once the read is over
  const int sections = EnsureCurrentRuleSet().RuleBlocks->SectionCount();
  QCOMPARE(p.page->TabControlRules->count(), sections);
  if (sections == 0) {  // nothing to show, and nothing to edit
    QVERIFY(!p.grid->isEnabled());
    QVERIFY(!p.page->EditBlockName->isEnabled());
    QCOMPARE(p.grid->RowCount(), 2);
    p.page->ZolGeneralGridRulesCellEditChange(2, 1, "x");
    bool canSelect = true;
    p.page->ZolGeneralGridRulesSelectCell(5, 1, canSelect);
  }
  QVERIFY(p.dialogs.Errors.isEmpty());
  EnsureCurrentRuleSet().OnAfterLoad = nullptr;
}

// The texts a drop-down offers, in order.
static QStringList ComboItems(const QComboBox& combo) {
  QStringList names;
  for (int i = 0; i < combo.count(); ++i) names << combo.itemText(i);
  return names;
}

// ---- the section whose rules come first

void TestRulesPage::IncludeSectionChoices() {
  tPage p;
  QComboBox& combo = *p.page->ComboIncludeSection;
  const auto items = [&combo] { return ComboItems(combo); };
  p.ShowTab(1);
  QCOMPARE(items(), QStringList({"(none)", "Global", "Case"}));  // none, or one of the others
  QCOMPARE(combo.currentIndex(), 0);
  QCOMPARE(p.grid->GetCellText(kColFired, 1), QString());

  // Case takes ";" first and stops it: Uses' own ";" rule can never act any more.
  AddRule(EnsureCurrentRuleSet().GetSection(2), et_Other, u";", ra_None, 0);
  combo.setCurrentIndex(2);
  tBeautifierRuleBlock& uses = EnsureCurrentRuleSet().GetSection(1);
  QCOMPARE(uses.IncludedSection(), &EnsureCurrentRuleSet().GetSection(2));
  QCOMPARE(p.grid->GetCellText(kColFired, 1), QString("hidden by Case 1"));
  QVERIFY(p.page->CellTip(kColFired, 1).contains("of section \"Case\", which this section takes in"));

  p.ShowTab(2);
  QCOMPARE(items(), QStringList({"(none)", "Global", "Uses"}));
  QCOMPARE(combo.currentIndex(), 0);
  p.ShowTab(1);
  QCOMPARE(combo.currentText(), QString("Case"));
  combo.setCurrentIndex(0);
  QCOMPARE(uses.IncludedSection(), nullptr);
  QCOMPARE(p.grid->GetCellText(kColFired, 1), QString());
  QVERIFY(p.dialogs.Errors.isEmpty());
}

// ---- the section whose rules come after

void TestRulesPage::ThenSectionChoices() {
  tPage p;
  QComboBox& combo = *p.page->ComboThenSection;
  const auto items = [&combo] { return ComboItems(combo); };
  p.ShowTab(1);
  QCOMPARE(items(), QStringList({"(none)", "Global", "Case"}));  // none, or one of the others
  QCOMPARE(combo.currentIndex(), 0);
  QVERIFY(combo.isEnabled());

  tBeautifierRuleBlock& uses = EnsureCurrentRuleSet().GetSection(1);
  combo.setCurrentIndex(2);
  QCOMPARE(uses.ThenSectionTarget(), &EnsureCurrentRuleSet().GetSection(2));
  QCOMPARE(uses.IncludedSection(), nullptr);  // the other drop-down's reference stays as it was
  QCOMPARE(p.page->ComboIncludeSection->currentIndex(), 0);

  p.ShowTab(2);
  QCOMPARE(items(), QStringList({"(none)", "Global", "Uses"}));
  QCOMPARE(combo.currentIndex(), 0);
  p.ShowTab(1);
  QCOMPARE(combo.currentText(), QString("Case"));
  combo.setCurrentIndex(0);
  QCOMPARE(uses.ThenSectionTarget(), nullptr);
  QVERIFY(p.dialogs.Errors.isEmpty());
}

// ---- the look

void TestRulesPage::Screenshot() {
  // TALVEX_SHOTS=<folder> saves the page as rulespage.png there, to look at.
  const QString shots = qEnvironmentVariable("TALVEX_SHOTS");
  if (shots.isEmpty()) QSKIP("TALVEX_SHOTS not set");
  tPage p;
  ShowActivated(*p.window);
  p.ShowTab(0);
  p.Select(3, 2);
  QVERIFY(QDir().mkpath(shots));
  QVERIFY(p.window->grab().save(QDir(shots).filePath("rulespage.png")));
  p.Select(4, 3);
  QVERIFY(p.window->grab().save(QDir(shots).filePath("rulespage-section.png")));
  p.ShowTab(1);
  AddRule(EnsureCurrentRuleSet().GetSection(2), et_Other, u";", ra_None, 0);  // hides Uses' own ";"
  p.page->ComboIncludeSection->setCurrentIndex(2);
  QVERIFY(p.window->grab().save(QDir(shots).filePath("rulespage-uses.png")));
}

TALVEX_CONTROLS_TEST(TestRulesPage)

#include "RulesPage_test.moc"
