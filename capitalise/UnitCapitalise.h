// The capitalisation list of a run: one fixed capitalisation per word, from the rule set's list,
// from list files named by pragmas, or from a word's first occurrence in the source. Words are
// compared ignoring the case of A to Z only, so "Émile" and "émile" are different words.
//
// A run creates the list, tells it the source's folder, fills it with Add, lets the pragmas load
// list files, capitalises every name with CapitaliseWord and, when the run succeeded, takes the
// private list to be written (TakePrivateList). A list never writes on its own. List names come
// from the source, so they are followed only inside the source's folder (and, for lists that come
// with the program, the program's folder); the private list is read and written only in the
// source's folder. The list owns its private list and its folders.
// Implemented in UnitCapitalise.cpp (the list in memory) and CapitaliseFiles.cpp (its list files).
#pragma once

#include <memory>
#include <optional>
#include <type_traits>
#include <typeinfo>

#include "capitalise/BlockList.h"
#include "capitalise/ListFiles.h"
#include "capitalise/PathList.h"
#include "capitalise/WordIndex.h"
#include "platform/Strings.h"
#include "tokenizer/WordList.h"

class tCapitalisation : public tWordList {
 public:
  /// Lookup's answers.
  enum { kUnknown = 0, kSame = 1, kOtherCase = 2, kReplaced = 3 };

  /// An empty list searching the program's own folder.
  tCapitalisation();
  /// Drops the private list without writing it: the run that owned the list may have failed.
  ~tCapitalisation() override;
  tCapitalisation(const tCapitalisation&) = delete;
  tCapitalisation& operator=(const tCapitalisation&) = delete;

  /// CapitaliseWord(word, true); the position of the resulting entry, -1 when none is stored.
  int Add(StringView word);
  /// Copying from a string list (or another capitalisation list): clears the words and adds each
  /// string with CapitaliseWord(s, true). Any other source fails with
  /// "Cannot assign <class name> to tCapitalisation".
  template <typename Source>
  void Assign(const Source& source);
  /// Empties the main list; the private list and the folders stay.
  void Clear();

  /// The stored form of a known word; a new word is stored (and, when isNew, also entered in the
  /// private list) and returned trimmed. Empty words and words starting with a digit are
  /// returned trimmed and never stored.
  String CapitaliseWord(StringView word, bool isNew) override;
  /// CapitaliseWord without a copy: a view of the stored entry, or of word's trimmed text when
  /// nothing is stored. Valid until the list next changes (or word goes away).
  StringView Capitalise(StringView word, bool isNew);
  /// Capitalise for the token model: valid until the next call, whatever becomes of word.
  StringView CapitaliseWordView(StringView word, bool isNew) override;
  /// The stored entry for word, or empty: the list learns nothing.
  StringView KnownWordView(StringView word) override;
  /// Looks word up without adding it: kUnknown, kSame (also for an empty word), kOtherCase, or,
  /// with replace, kReplaced after overwriting the entry with word's capitalisation.
  int Lookup(StringView word, bool replace);
  /// Deletes the first private entry equal to word ignoring case, if any.
  void RemoveFromPrivate(StringView word);

  /// The "public" pragma: adds the words of the named list file that no earlier list knows;
  /// with priority its capitalisation also overrides the known ones. The file is looked for in
  /// the folders; a name that is refused, or a file that is no regular file of at most
  /// kMaxListFileBytes, is skipped with a warning.
  void LoadPublic(const String& name, bool priority) override;
  /// The "private" pragma: the first sets up the private list (with a warning when the text has
  /// no folder to keep it in), later ones load like "public".
  void UsePrivate(const String& name) override;
  /// Sets up the private list from the named file in the source's folder (a source name stands
  /// for its ".cap" file). Without a source folder, or with a name that is refused or a file that
  /// cannot be kept (with a warning), the list starts empty and is never written.
  void LoadPrivate(const String& name);
  /// The private list to write back where it was read from, and drops it from the list; none
  /// when no "private" pragma set one up or its file cannot be kept.
  std::optional<capitalise::tPrivateListFile> TakePrivateList();
  /// TakePrivateList, written at once with the list's warning sink.
  void WritePrivateList();

  /// The list name a "private" pragma without a name stands for.
  String DefaultPrivateName() const override { return sourceFileName_; }
  void SetSourceFileName(String name) { sourceFileName_ = std::move(name); }
  /// The folder of the source, where its lists are found and its private list is kept; searched
  /// after the program's folder. Empty when the text has no file of its own: then only the
  /// program's folder is searched and no private list is kept.
  void SetSourceFolder(const String& folder);

  /// Where the list's warnings go; by default to standard error.
  void SetWarningSink(capitalise::tWarningSink sink) { warn_ = std::move(sink); }

  tPathList& Folders() { return folders_; }
  const tPathList& Folders() const { return folders_; }
  const String& PrivateName() const { return privateName_; }
  /// The private list, or nullptr before the first "private" pragma.
  const tBlockList* PrivateList() const { return privateList_.get(); }

  int Count() const { return static_cast<int>(words_.Count()); }
  const String& operator[](int index) const { return words_[static_cast<size_t>(index)]; }
  StringList Strings() const { return words_.ToStringList(); }

 private:
  void AssignStrings(const StringList& source);
  [[noreturn]] static void FailAssign(const std::type_info& type);
  /// Places a new word in the private list, looking down from lo, its main-list position.
  void InsertPrivate(size_t lo, const String& s);
  void AppendPrivate(const String& s);
  /// The lines of the list file at path, when it is a regular file of a sane size; otherwise
  /// nothing, with a warning about the list name.
  bool ReadListFile(const String& name, const String& path, StringList& lines) const;

  tBlockList words_;                         // ascending by CompareText, no two equal
  tWordIndex index_;                         // the same words, for finding a known one
  std::unique_ptr<tBlockList> privateList_;  // none until the first "private" pragma
  bool privateSorted_ = true;                // whether privateList_ is in ascending order
  String privateName_;
  String privatePath_;  // where the private list is read and written; empty: it is not written
  String sourceFolder_;
  tPathList folders_;
  String sourceFileName_;
  String unstored_;  // CapitaliseWordView's answer for a word that is not stored
  capitalise::tWarningSink warn_ = capitalise::PrintWarning;
};

template <typename Source>
void tCapitalisation::Assign(const Source& source) {
  if constexpr (std::is_convertible_v<const Source&, const StringList&>) {
    AssignStrings(source);
  } else if constexpr (std::is_base_of_v<tCapitalisation, Source>) {
    AssignStrings(source.Strings());
  } else {
    FailAssign(typeid(source));
  }
}
