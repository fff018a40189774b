// The capitalisation list as the token model sees it: names ask it for their capitalisation and
// beautifier pragmas hand it list files. The capitalisation layer implements it; a run gives its
// own list to its token list (tSplitList::SetWordList). Without one, names keep their text and
// pragmas do nothing.
#pragma once

#include <cstdint>

#include "platform/Strings.h"

class tWordList {
 public:
  virtual ~tWordList() = default;
  /// The stored form of a known word; otherwise the word itself, which is then stored.
  virtual String CapitaliseWord(StringView word, bool isNew) = 0;
  /// The "private" pragma.
  virtual void UsePrivate(const String& name) = 0;
  /// The "public" pragma.
  virtual void LoadPublic(const String& name, bool priority) = 0;
  /// The list name a "private" pragma without a name stands for: the source file's name.
  virtual String DefaultPrivateName() const = 0;

  /// CapitaliseWord without building a string for every name: the result stays valid until
  /// the next call. A list that holds its words can override it to answer with a view of them.
  virtual StringView CapitaliseWordView(StringView word, bool isNew);
  /// The stored form of a known word, storing nothing; empty for a word the list does not know.
  /// A list that cannot look words up without storing them knows none.
  virtual StringView KnownWordView(StringView word) {
    static_cast<void>(word);
    return {};
  }

  /// For a caller that keeps the answers of CapitaliseWordView and KnownWordView: whether the
  /// list moves the two counts below on whenever an answer may change. Storing a word moves
  /// Stored on; anything else that may change an answer (a stored word respelt, the list
  /// emptied) moves Edits on. An answer about a word the list knew holds while Edits stays, one
  /// about a word it did not know while Stored stays too.
  bool TracksChanges() const { return tracksChanges_; }
  uint64_t Edits() const { return edits_; }
  uint64_t Stored() const { return stored_; }

 protected:
  void TrackChanges() { tracksChanges_ = true; }
  void NoteStored() { ++stored_; }
  void NoteEdited() { ++edits_; }

 private:
  String lastWord_;  // the default CapitaliseWordView's answer
  bool tracksChanges_ = false;
  uint64_t edits_ = 0;
  uint64_t stored_ = 0;
};
