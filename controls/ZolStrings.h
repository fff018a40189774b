// Text between the engine and Qt: the engine's String and QString both hold UTF-16, so the
// conversions keep every code unit. The one copy of them for the controls, the editor and their
// tests.
#pragma once

#include <QString>

#include "platform/Strings.h"

/// The engine's text as a QString.
inline QString Q(const String& text) { return QString::fromStdU16String(text); }
/// A QString as the engine's text.
inline String S(const QString& text) { return text.toStdU16String(); }
