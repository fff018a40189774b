#include "controls/ZolRegistry.h"

#include <utility>

#include <QSettings>

#include "platform/Error.h"

namespace {

QString ValueName(int index) { return QStringLiteral("History %1").arg(index); }

std::unique_ptr<QSettings> OpenKey(const QString& key) {
#ifdef Q_OS_WIN
  return std::make_unique<QSettings>("HKEY_CURRENT_USER\\" + key, QSettings::NativeFormat);
#else
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, key);
#endif
}

}  // namespace

TZolRegistry::TZolRegistry(QObject* owner) : QObject(owner) {}

TZolRegistry::~TZolRegistry() {
  if (!settings_) return;
  // A key that could not be opened or written keeps the history in memory only: there is no
  // one left to tell at destruction, and losing a file history is no loss of work.
  for (int i = 0; i < HistoryCount; ++i) settings_->setValue(ValueName(i), history_[i]);
  CloseHistoryKey();
}

void TZolRegistry::SetKey(const QString& key) {
  CloseHistoryKey();
  key_ = key;
}

void TZolRegistry::LoadHistory() {
  if (settings_) return;
  auto settings = OpenKey(key_);
  for (int i = 0; i < HistoryCount; ++i) {
    const QVariant value = settings->value(ValueName(i));
    if (value.isValid() && value.typeId() != QMetaType::QString)
      throw TalvexError(("Invalid data type for '" + ValueName(i) + "'").toStdU16String());
    history_[i] = value.toString();
  }
  settings_ = std::move(settings);
}

void TZolRegistry::AddToHistory(const QString& name) {
  LoadHistory();
  QString carry = name;
  for (QString& entry : history_) {
    QString old = std::exchange(entry, carry);
    if (old == name) break;
    carry = std::move(old);
  }
}

void TZolRegistry::CloseHistoryKey() { settings_.reset(); }
