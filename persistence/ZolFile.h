// The property framework: everything the program keeps on disk is a tree of named, typed
// properties, and a file property at its root stores the tree as one text file (the format is
// described in docs/rule-file-format.md; the line parser is ZolParse.h).
//
// Every property keeps its value as text; typed classes interpret it (integer, boolean,
// enumeration identifier). A compound owns its children, in creation order, which is also the
// order in which they are written and matched when read. A root belongs to whoever made it.
//
// Properties are made, never constructed directly: Make<T>(args...) for a property with an
// owner (the owner's children own it), MakeRoot<T>(args...) for a root. Both run the class's
// constructor and then the after-construction step: Clear inside an update bracket, end of
// construction, Modified false. So every new property starts with its class's initial value.
//
//   class tSection : public tZolCompoundProperty {
//    protected:
//     tSection(const String& name, tZolCompoundProperty* owner)
//         : tZolCompoundProperty(name, owner),
//           Title(Make<tZolTextProperty>(u"Title", this)),
//           Rules(Make<tRuleList>(u"Rules", this)) {}
//    public:
//     tZolTextProperty* Title;
//     tRuleList* Rules;
//   };
//
// Constructors are protected; subclasses keep them protected too.
//
// The framework is declared in three parts that this header includes: ZolFileBase.h (the
// property node), ZolFileSimple.h (one-line properties, enumerations) and ZolFileCompound.h
// (compounds, arrays, references, memos); the file property itself is declared here and
// implemented in ZolFileReader.cpp and ZolFileWriter.cpp.
#pragma once

#include "persistence/ZolFileBase.h"
#include "persistence/ZolFileCompound.h"
#include "persistence/ZolFileSimple.h"

/// How deep blocks may nest in a file that is read: the rule file needs five levels. A deeper
/// block ends the load with a tZolReadError.
inline constexpr int kZolMaxNesting = 256;
/// How many items the "Max" lines of one file may make beyond the file's item lines.
inline constexpr int kZolSpareItemsAhead = 1024;

// ---------------------------------------------------------------------------------------------
/// The root of a tree stored as one text file.
class tZolFileProperty : public tZolCompoundProperty {
 public:
  using tFileEvent = std::function<void(tZolFileProperty& file, bool& success, const String& fileName)>;
  static String ClassTypeWord() { return u"File"; }
  String TypeWord() const override { return ClassTypeWord(); }

  /// Empty for a tree never loaded or saved.
  const String& FileName() const { return fileName_; }
  void SetFileName(const String& name) { fileName_ = name; }
  /// The format flag of the last save: block headers without their type word.
  bool ShortFormat() const { return shortFormat_; }

  // Writing ----------------------------------------------------------------------------------
  /// Writes the tree to FileName (nothing reaches the disk when it is empty). Throws the
  /// platform's file error when the file cannot be written.
  bool Save(bool shortFormat = false);
  /// FileName := fileName (when not empty), then Save.
  bool SaveAs(const String& fileName, bool shortFormat = false);
  /// Builds the lines of the whole tree (clearing every Modified flag) and writes them to
  /// fileName (or FileName when empty).
  void WriteFile(bool& success, const String& fileName);
  /// A modified tree is saved without asking (or through the save dialog's prompt). False only
  /// when the dialog's user cancels.
  bool QuerySave(bool shortFormat = false);

  // Reading ----------------------------------------------------------------------------------
  /// New, then reads fileName. A missing or unreadable file leaves the cleared tree and sets
  /// success false; problems go to the attached error list.
  virtual void LoadFromFile(bool& success, const String& fileName);
  /// LoadFromFile inside an update bracket, then resolves the pointers read.
  virtual bool Open(const String& fileName);
  /// Saves a modified tree (QuerySave), then clears the tree and forgets FileName.
  bool New();
  /// Pointers read during the current load, resolved at its end by Open.
  void RegisterPointer(tZolPointer* pointer);
  /// Whether the current load lets an array make count items ahead of their lines (for its
  /// "Max" line), and if so counts them in: all arrays together may make no more than the file
  /// has item lines and kZolSpareItemsAhead, so a "Max" line cannot make memory run out.
  /// Outside a load, always.
  bool TakeItemsAhead(int64_t count);
  /// Why the last load could not read its file (the platform's message); empty when it could.
  const String& ReadFailure() const { return readFailure_; }

  /// Attached error list (not owned): the problems of every load go there.
  tErrorList* Errors() const { return errors_; }
  void SetErrors(tErrorList* errors) { errors_ = errors; }
  /// The lines of the file while it is loaded or saved; none otherwise.
  StringList* LineBuffer() const { return lineBuffer_.get(); }

  // The user interface ------------------------------------------------------------------------
  tZolSaveDialogHook* SaveDialog() const { return saveDialog_; }
  /// The dialog follows the file's modified flag from the moment it is attached.
  void SetSaveDialog(tZolSaveDialogHook* dialog);
  /// "<prefix> - <file name>" (or "<No Name>"), with " *" while modified.
  void UpdateTitle();
  tZolCaptionControl* TitleControl() const { return titleControl_; }
  void SetTitleControl(tZolCaptionControl* control) { titleControl_ = control; }
  const String& TitlePrefix() const { return titlePrefix_; }
  void SetTitlePrefix(const String& prefix) { titlePrefix_ = prefix; }

  void SetModified(bool modified) override;
  tZolFileProperty* AsFile() override { return this; }

  tZolEvent<tFileEvent> OnBeforeSave;  // before the lines are built
  tZolEvent<tFileEvent> OnAfterLoad;   // after a load whose header was accepted

 protected:
  tZolFileProperty(StringView name, tZolCompoundProperty* owner = nullptr);
  ~tZolFileProperty() override;

 private:
  class tBufferScope;
  bool ReadHeader(const StringList& lines, bool& success);
  void ResolvePointers();

  String fileName_;
  tZolSaveDialogHook* saveDialog_ = nullptr;
  std::unique_ptr<StringList> lineBuffer_;
  tErrorList* errors_ = nullptr;
  bool shortFormat_ = false;
  tZolCaptionControl* titleControl_ = nullptr;
  String titlePrefix_;
  std::vector<std::pair<tZolPointer*, std::weak_ptr<const void>>> pointers_;
  String readFailure_;
  int64_t itemsAhead_ = -1;  // what arrays may still make ahead during a load; -1: no load
};

/// The program's configuration: the file property "Cfg", stored beside the program.
class tZolCfgFile : public tZolFileProperty {
 public:
  /// The program's path with its extension replaced by ".cfg" (appended when it has none).
  static String DefaultLocation();
  /// With an empty name: opens DefaultLocation when that file exists, otherwise only takes it
  /// as FileName (and answers true).
  bool Open(const String& fileName) override;

 protected:
  tZolCfgFile();
};
