// The Rules page's detail pane: the second edition's conditions and flags of the selected rule.
#include "tests/editor/RulesPageBench.h"

// The pane under the grid edits the selected rule's conditions and flags, and the rule set's
// language.
class TestRulesPageDetail : public QObject {
  Q_OBJECT
 private slots:
  void DetailPaneEditsTheSelectedRulesConditionsAndFlags();
};

// ---- the second edition's fields, in the pane under the grid

void TestRulesPageDetail::DetailPaneEditsTheSelectedRulesConditionsAndFlags() {
  tPage p;
  ShowActivated(*p.window);
  TRuleDetailPane& pane = *p.page->RuleDetail;
  EnsureCurrentRuleSet().SetModified(false);  // as after a read
  p.Select(2, 1);  // "begin"
  // The pane follows the grid's selection: row 1 is rule 0 of Global.
  QCOMPARE(pane.Rule(), &p.Rule(0, 0));
  QVERIFY(!EnsureCurrentRuleSet().Modified());  // looking changes nothing
  QVERIFY(pane.CheckBoxRuleLanguage2->isEnabled());
  QVERIFY(!pane.CheckBoxRuleLanguage2->isChecked());
  QVERIFY(pane.ComboBoxPreviousType->isEnabled());
  QCOMPARE(pane.ComboBoxPreviousType->currentText(), QString("None"));
  QCOMPARE(pane.ComboBoxLinePosition->currentText(), QString("Any"));
  QCOMPARE(pane.LinePositionNames(), QStringList({"Any", "First", "Not First", "Last", "Not Last"}));
  QCOMPARE(pane.SameLineNames().size(), 6);

  // These drop-downs are indexed by their enum values, so et_Other, lp_Not_First and
  // sl_Not_Previous are set by index.
  pane.ComboBoxPreviousType->setCurrentIndex(et_Other);
  QTest::keyClicks(pane.EditPreviousValue, "; end");
  pane.ComboBoxNextType->setCurrentIndex(et_Name_Or_Label);
  // A next value starting with "not " is read as negated, so the rule's next values do not hold
  // "x*".
  QTest::keyClicks(pane.EditNextValue, "not x\\*");
  pane.ComboBoxLinePosition->setCurrentIndex(lp_Not_First);
  pane.ComboBoxSameLine->setCurrentIndex(sl_Not_Previous);
  QTest::mouseClick(pane.CheckBoxDispatchAgain, Qt::LeftButton);
  QTest::mouseClick(pane.CheckBoxBeforeComments, Qt::LeftButton);

  // Ticking the language box sets the whole rule set to its second edition.
  QTest::mouseClick(pane.CheckBoxRuleLanguage2, Qt::LeftButton);

  QVERIFY(EnsureCurrentRuleSet().Modified());
  QVERIFY(EnsureCurrentRuleSet().SecondEdition());
  const tBeautifierRule& rule = p.Rule(0, 0);
  QCOMPARE(rule.PreviousTypeWanted(), int(et_Other));
  QCOMPARE(Q(rule.PreviousValue->GetValue()), QString("; end"));
  QCOMPARE(rule.NextTypeWanted(), int(et_Name_Or_Label));
  QVERIFY(rule.NextValues().Negated());
  QVERIFY(!rule.NextValues().Holds(u"x*"));
  QCOMPARE(rule.GetLinePosition(), int(lp_Not_First));
  QCOMPARE(rule.GetSameLine(), int(sl_Not_Previous));
  QVERIFY(rule.GetDispatchAgain());
  QVERIFY(rule.GetBeforeComments());

  // Another rule shows its own (unset) fields, and looking at it changes nothing.
  p.Select(2, 2);
  QCOMPARE(pane.Rule(), &p.Rule(0, 1));
  QCOMPARE(pane.ComboBoxNextType->currentText(), QString("None"));
  QVERIFY(pane.EditNextValue->text().isEmpty());
  QVERIFY(!pane.CheckBoxDispatchAgain->isChecked());
  QVERIFY(!p.Rule(0, 1).HasConditions());
  p.Select(2, 4);  // the new-rule row: nothing to edit but the rule set's language
  QCOMPARE(pane.Rule(), nullptr);
  QVERIFY(!pane.ComboBoxPreviousType->isEnabled());
  // The language box stays enabled with no rule selected, since it belongs to the rule set and not
  // to a rule.
  QVERIFY(pane.CheckBoxRuleLanguage2->isEnabled());
  p.Select(2, 1);
  QCOMPARE(pane.EditPreviousValue->text(), QString("; end"));
  QVERIFY(pane.CheckBoxBeforeComments->isChecked());

  // Back to unset: a field at its first value writes no line again.
  pane.ComboBoxSameLine->setCurrentIndex(sl_Any);
  QCOMPARE(p.Rule(0, 0).GetSameLine(), int(sl_Any));

  // The saved file is read back as Latin-1; each field sits on its own line ending in CRLF, with
  // rule fields indented ten spaces.
  QTemporaryDir folder;
  const QString file = folder.filePath("saved.tvx");
  EnsureCurrentRuleSet().SaveAs(S(file));
  QFile saved(file);
  QVERIFY(saved.open(QIODevice::ReadOnly));
  const QString text = QString::fromLatin1(saved.readAll());
  for (const char* line : {"          Previous Type = et_Other\r\n", "          Previous Value = ; end\r\n",
                           "          Next Type = et_Name_Or_Label\r\n", "          Next Value = not x\\*\r\n",
                           "          Line Position = lp_Not_First\r\n", "          Dispatch Again = TRUE\r\n",
                           "          Before Comments = TRUE\r\n", "  Rule Language = 2\r\n"})
    QVERIFY2(text.contains(line), line);
  // Same Line went back to sl_Any, its first value, so it writes no line, and Previous Type is
  // written just once.
  QVERIFY(!text.contains("Same Line"));
  QCOMPARE(text.count("Previous Type"), 1);
  QVERIFY(p.dialogs.Errors.isEmpty());
}

TALVEX_CONTROLS_TEST(TestRulesPageDetail)

#include "RulesPageDetail_test.moc"
