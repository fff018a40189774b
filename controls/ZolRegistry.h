// TZolRegistry: a history of the last ten file names, kept under a key of the current user's
// settings ("Talvex Beautifier" for the properties window) as the string values "History 0" to
// "History 9". On Windows that is the registry under HKEY_CURRENT_USER; elsewhere Qt's per-user
// settings file named after the key (e.g. ~/.config/Talvex Beautifier.conf).
// The key is opened and read by the first AddToHistory (or LoadHistory); the ten entries are
// written when the component is destroyed, and only when the history was loaded.
#pragma once

#include <array>
#include <memory>

#include <QObject>
#include <QString>

class QSettings;

class TZolRegistry : public QObject {
 public:
  static constexpr int HistoryCount = 10;

  explicit TZolRegistry(QObject* owner = nullptr);
  ~TZolRegistry() override;

  const QString& Key() const { return key_; }
  /// Closes the key without writing, then stores the new key.
  void SetKey(const QString& key);

  /// Entry 0 is the most recent file name; empty entries are empty texts.
  const std::array<QString, HistoryCount>& History() const { return history_; }
  bool HistoryLoaded() const { return settings_ != nullptr; }

  /// Opens the key (creating it when missing) and reads the ten entries, once. A value that
  /// holds no string raises TalvexError "Invalid data type for 'History n'".
  void LoadHistory();
  /// Makes name entry 0; entries in front of its former place move one down, a former
  /// occurrence disappears, and when there was none the last entry is dropped.
  void AddToHistory(const QString& name);
  /// Closes the key without writing; HistoryLoaded becomes false.
  void CloseHistoryKey();

 private:
  QString key_;
  std::array<QString, HistoryCount> history_;
  std::unique_ptr<QSettings> settings_;  // the open key while the history is loaded
};
