// IZolSaveTarget: what a TZolSaveDialog needs of the document it manages. The file property of
// the persistence layer (tZolFileProperty) is served through an adapter that implements this
// interface over its WriteFile and LoadFromFile, and that keeps the dialog's modified flag equal
// to the file property's own (TZolSaveDialog::SetModified, called from its SetModified).
#pragma once

#include <QString>

class IZolSaveTarget {
 public:
  virtual ~IZolSaveTarget() = default;
  /// Write the document to fileName; set ok false on failure or refusal (ok is true on entry).
  virtual void WriteFile(bool& ok, const QString& fileName) = 0;
  /// Read the document from fileName; set ok false on failure or refusal (ok is true on entry).
  virtual void LoadFromFile(bool& ok, const QString& fileName) = 0;
};
