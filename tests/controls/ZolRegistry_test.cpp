/*
 * Checks TZolRegistry's file history against QSettings storage kept under a key per test. The
 * helpers seed entries named "History N" and read them back. Each test seeds storage first and
 * then points a registry at the key with SetKey. AddToHistory or LoadHistory loads the stored
 * entries. Destroying a loaded registry writes all entries back, while a registry that never
 * loaded, or whose key changed, writes nothing. A stored value that is not a string makes loading
 * fail with a TalvexError.
 */
#include <memory>

#include <QSettings>
#include <QTest>

#include "ControlsTest.h"
#include "controls/ZolRegistry.h"
#include "platform/Error.h"

namespace {

using History = QStringList;  // entries 0 to 9; missing trailing entries are empty

// The registry always exposes HistoryCount entries, so expectations are padded with empty strings:
// {"A"} becomes "A" followed by nine empty entries.
History Padded(History history) {
  while (history.size() < TZolRegistry::HistoryCount) history << QString();
  return history;
}

// Copies the registry's history into a QStringList so it can be compared with Padded results.
History Entries(const TZolRegistry& registry) {
  return History(registry.History().begin(), registry.History().end());
}

// Each call opens a fresh native, user-scope QSettings for the key, and QSettings writes pending
// changes when destroyed, so values written through one object are seen by the next.
std::unique_ptr<QSettings> Stored(const QString& key) {
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, key);
}

// Clears the key before writing entry i as "History i", so an empty list leaves the key with no
// entries at all.
void Store(const QString& key, const History& history) {
  auto settings = Stored(key);
  settings->clear();
  for (int i = 0; i < history.size(); ++i) settings->setValue(QString("History %1").arg(i), history[i]);
}

}  // namespace

class TestZolRegistry : public QObject {
  Q_OBJECT
 private slots:
  void AddToHistory_data();
  void AddToHistory();
  void WrittenWhenDestroyedAndReadBack();
  void NeverLoadedWritesNothing();
  void ChangingKeyClosesWithoutWriting();
  void ValueThatHoldsNoStringFails();
};

void TestZolRegistry::AddToHistory_data() {
  QTest::addColumn<History>("before");
  QTest::addColumn<QString>("name");
  QTest::addColumn<History>("after");
  // Ten names fill the history, so adding one more must drop the last.
  const History full{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  QTest::newRow("into an empty history") << History{} << "A" << History{"A"};
  QTest::newRow("a name further down moves to the top") << History{"A", "B", "C"} << "B" << History{"B", "A", "C"};
  QTest::newRow("a new name pushes the rest down") << History{"B", "A", "C"} << "D" << History{"D", "B", "A", "C"};
  QTest::newRow("the top name stays") << History{"A", "B"} << "A" << History{"A", "B"};
  // "A" does not match "a", so it is treated as new and pushes both down.
  QTest::newRow("names compare exactly") << History{"a", "B"} << "A" << History{"A", "a", "B"};
  QTest::newRow("a full history drops its last") << full << "new"
                                                 << History{"new", "0", "1", "2", "3", "4", "5", "6", "7", "8"};
  QTest::newRow("the last of a full history comes up") << full << "9"
                                                       << History{"9", "0", "1", "2", "3", "4", "5", "6", "7", "8"};
  QTest::newRow("empty name on an empty top changes nothing") << History{"", "A"} << "" << History{"", "A"};
  // An empty name matches the first empty entry, which moves to the top like any other found name:
  // {"A","B","","C"} plus "" gives {"","A","B","C"}.
  QTest::newRow("empty name takes the first empty entry up") << History{"A", "B", "", "C"} << ""
                                                             << History{"", "A", "B", "C"};
}

void TestZolRegistry::AddToHistory() {
  QFETCH(History, before);
  QFETCH(QString, name);
  QFETCH(History, after);
  // Storage is seeded before SetKey, because AddToHistory loads the stored entries itself before
  // adding.
  Store("Talvex Test Add", before);
  TZolRegistry registry;
  registry.SetKey("Talvex Test Add");
  registry.AddToHistory(name);
  QVERIFY(registry.HistoryLoaded());
  QCOMPARE(Entries(registry), Padded(after));
}

void TestZolRegistry::WrittenWhenDestroyedAndReadBack() {
  Store("Talvex Beautifier", {"/old/one.pas"});
  {
    TZolRegistry registry;
    registry.SetKey("Talvex Beautifier");
    registry.AddToHistory("/work/a, b.pas");  // a comma must not turn the value into a list
    registry.AddToHistory("/work/c.pas");
  }
  auto stored = Stored("Talvex Beautifier");
  QCOMPARE(stored->allKeys().size(), TZolRegistry::HistoryCount);  // all ten, empty ones too
  QCOMPARE(stored->value("History 0").toString(), QString("/work/c.pas"));
  QCOMPARE(stored->value("History 9").toString(), QString());

  // A fresh registry reads back newest first, with the seeded entry moved down to third place.
  TZolRegistry again;
  again.SetKey("Talvex Beautifier");
  again.LoadHistory();
  QCOMPARE(Entries(again), Padded({"/work/c.pas", "/work/a, b.pas", "/old/one.pas"}));
}

void TestZolRegistry::NeverLoadedWritesNothing() {
  Store("Talvex Test Untouched", {});
  { TZolRegistry registry; registry.SetKey("Talvex Test Untouched"); }
  QVERIFY(Stored("Talvex Test Untouched")->allKeys().isEmpty());
}

void TestZolRegistry::ChangingKeyClosesWithoutWriting() {
  Store("Talvex Test First", {"kept"});
  Store("Talvex Test Second", {});
  {
    TZolRegistry registry;
    registry.SetKey("Talvex Test First");
    registry.AddToHistory("not written");
    // Changing the key drops the loaded history unwritten, so "kept" survives under the first key
    // and the second key stays empty.
    registry.SetKey("Talvex Test Second");
    QVERIFY(!registry.HistoryLoaded());
  }
  QCOMPARE(Stored("Talvex Test First")->value("History 0").toString(), QString("kept"));
  QVERIFY(Stored("Talvex Test Second")->allKeys().isEmpty());
}

void TestZolRegistry::ValueThatHoldsNoStringFails() {
  Store("Talvex Test Odd", {});
  // Writes a list where a string is expected, so loading fails on entry 3 before anything is
  // added.
  Stored("Talvex Test Odd")->setValue("History 3", QStringList{"a", "b"});
  TZolRegistry registry;
  registry.SetKey("Talvex Test Odd");
  try {
    registry.AddToHistory("x");
    QFAIL("no error");
  } catch (const TalvexError& e) {
    QCOMPARE(QString::fromStdU16String(e.Message()), QString("Invalid data type for 'History 3'"));
  }
  QVERIFY(!registry.HistoryLoaded());
}

TALVEX_CONTROLS_TEST(TestZolRegistry)
#include "ZolRegistry_test.moc"
