// A small property tree for the persistence tests, built the way the rule set builds its own:
// compound subclasses that make their children in their constructors, object arrays of them,
// an enumeration over a C++ enum class, a pointer into an array, a memo, and a file root.
//
//   File Test File
//     Label, Count, Flag, Shape
//     ObjectArray Sections        items: Object Item( n ) { Title, Size, ObjectArray Entries }
//                                 entries: Object Item( n ) { Shape, Note, Section -> a section }
//     Memo Notes
#pragma once

#include <memory>
#include <string>

#include "persistence/ZolFile.h"
#include "platform/TextFile.h"
#include "tests/TempFolder.h"

enum class tShape { sh_None, sh_Round_Box, sh_Square, sh_Plain };

template <>
struct tZolEnumInfo<tShape> {
  static constexpr tZolEnumMember<tShape> Members[] = {{tShape::sh_None, u"sh_None"},
                                                       {tShape::sh_Round_Box, u"sh_Round_Box"},
                                                       {tShape::sh_Square, u"sh_Square"},
                                                       {tShape::sh_Plain, u"sh_Plain"}};
};

class tSectionArray;

class tEntry : public tZolCompoundProperty {
 public:
  tZolEnum<tShape>* Shape;
  tZolTextProperty* Note;
  tZolPointer* Section;

 protected:
  tEntry(const String& name, tZolCompoundProperty* owner);
};

class tEntryList : public tZolObjectArray {
 protected:
  tEntryList(const String& name, tZolCompoundProperty* owner)
      : tZolObjectArray(name, tZolItemClass::Of<tEntry>(), owner) {
    SetWriteActiveChild(false);
  }
};

class tSection : public tZolCompoundProperty {
 public:
  tZolTextProperty* Title;
  tZolIntegerProperty* Size;
  tEntryList* Entries;

 protected:
  tSection(const String& name, tZolCompoundProperty* owner)
      : tZolCompoundProperty(name, owner),
        Title(Make<tZolTextProperty>(u"Title", this)),
        Size(Make<tZolIntegerProperty>(u"Size", this)),
        Entries(Make<tEntryList>(u"Entries", this)) {}
};

class tSectionArray : public tZolObjectArray {
 public:
  tSection& Section(int i) const { return ItemAs<tSection>(i); }

 protected:
  tSectionArray(const String& name, tZolCompoundProperty* owner)
      : tZolObjectArray(name, tZolItemClass::Of<tSection>(), owner) {
    SetWriteActiveChild(false);
  }
};

// An entry's pointer looks for its target among the sections of the array it lives in.
inline tEntry::tEntry(const String& name, tZolCompoundProperty* owner)
    : tZolCompoundProperty(name, owner),
      Shape(Make<tZolEnum<tShape>>(u"Shape", this)),
      Note(Make<tZolTextProperty>(u"Note", this)),
      Section(Make<tZolPointer>(u"Section", nullptr, this)) {
  for (tZolCompoundProperty* p = owner; p; p = p->Owner())
    if (auto* sections = dynamic_cast<tSectionArray*>(p)) Section->SetTargetList(&sections->Children());
}

class tTestFile : public tZolFileProperty {
 public:
  tZolTextProperty* Label;
  tZolIntegerProperty* Count;
  tZolBooleanProperty* Flag;
  tZolEnum<tShape>* Shape;
  tSectionArray* Sections;
  tMemoProperty* Notes;

 protected:
  explicit tTestFile(const String& name = u"Test File")
      : tZolFileProperty(name),
        Label(Make<tZolTextProperty>(u"Label", this)),
        Count(Make<tZolIntegerProperty>(u"Count", this)),
        Flag(Make<tZolBooleanProperty>(u"Flag", this)),
        Shape(Make<tZolEnum<tShape>>(u"Shape", this)),
        Sections(Make<tSectionArray>(u"Sections", this)),
        Notes(Make<tMemoProperty>(u"Notes", this)) {}
};

/// A tree with content in every kind of property; its written form is kFilledTreeLines.
inline std::unique_ptr<tTestFile> MakeFilledTree() {
  auto file = tZolBaseProperty::MakeRoot<tTestFile>();
  file->Label->SetValue(u"Hello world");
  file->Count->SetAsInteger(-12);
  file->Flag->SetAsBoolean(true);
  file->Shape->SetAsEnum(tShape::sh_Round_Box);
  file->Sections->SetMaxIndex(1);
  tSection& first = file->Sections->Section(0);
  first.Title->SetValue(u"First");
  first.Size->SetAsInteger(3);
  first.Entries->SetMaxIndex(1);
  auto& entry = first.Entries->ItemAs<tEntry>(0);
  entry.Shape->SetAsEnum(tShape::sh_Square);
  entry.Note->SetValue(u"points at the second section");
  entry.Section->SetTarget(&file->Sections->Section(1));
  first.Entries->ItemAs<tEntry>(1).Note->SetValue(u"no target");
  file->Sections->Section(1).Title->SetValue(u"Second");
  file->Notes->SetLines({u"first line", u"", u"  indented \u00E9"});
  return file;
}

inline const StringList kFilledTreeLines = {
    u"File Test File",
    u"  Label = Hello world",
    u"  Count = -12",
    u"  Flag = TRUE",
    u"  Shape = sh_Round_Box",
    u"  ObjectArray Sections",
    u"    Max = 1",
    u"    Object Item( 0 )",
    u"      Title = First",
    u"      Size = 3",
    u"      ObjectArray Entries",
    u"        Max = 1",
    u"        Object Item( 0 )",
    u"          Shape = sh_Square",
    u"          Note = points at the second section",
    u"          Section = Item( 1 )",
    u"        End Object",
    u"        Object Item( 1 )",
    u"          Shape = sh_None",
    u"          Note = no target",
    u"        End Object",
    u"      End ObjectArray",
    u"    End Object",
    u"    Object Item( 1 )",
    u"      Title = Second",
    u"      Size = 0",
    u"      ObjectArray Entries",
    u"        Max = -1",
    u"      End ObjectArray",
    u"    End Object",
    u"  End ObjectArray",
    u"  Memo Notes",
    u"    // first line",
    u"    // ",
    u"    //   indented \u00E9",
    u"  End Memo",
    u"End File",
};

/// The lines a tree writes.
inline StringList WrittenLines(tZolBaseProperty& property, bool shortFormat = false) {
  StringList lines;
  property.Write(lines, shortFormat, 0);
  return lines;
}

/// The bytes of lines as a file holds them (every line followed by CR LF).
inline std::string FileBytes(const StringList& lines) { return textfile::EncodeLines(lines); }

inline String PathOf(const TempFolder& folder, const std::string& name) {
  return FromUtf8(folder.File(name).string());
}
