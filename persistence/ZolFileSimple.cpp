// One-line properties: simple, text, boolean and integer.
#include "persistence/ZolFile.h"
#include "persistence/ZolFileLines.h"
#include "platform/Error.h"

// Read consumes no further lines, so lineIndex stays where the caller left it, and the property
// counts as unmodified because its value now matches the file.
bool tZolSimpleProperty::Read(const StringList&, int&, tErrorList*) {
  // The value came with the property's own line; there is no body.
  SetModified(false);
  return true;
}

void tZolSimpleProperty::Write(StringList& lines, bool, int indent) {
  // A property that is not stored writes no line and keeps its modified flag.
  if (!Stored()) return;
  String line = zol_lines::Indent(indent) + Name() + zol_lines::IndexPart(*this) + u" = " + GetValue();
  const String comment = GetComment();
  if (!comment.empty()) line += u"// " + comment;
  lines.push_back(std::move(line));
  SetModified(false);
}

// Boolean -------------------------------------------------------------------------------------

bool tZolBooleanProperty::GetAsBoolean() const { return GetValue() == u"TRUE"; }

void tZolBooleanProperty::SetAsBoolean(bool value) {
  SetValue(value ? u"TRUE" : u"FALSE");
  // The box is set from the value read back, so it shows exactly what GetAsBoolean reports.
  if (checkBox_) checkBox_->SetChecked(GetAsBoolean());
}

void tZolBooleanProperty::Clear() { SetAsBoolean(false); }

// Integer -------------------------------------------------------------------------------------

int tZolBaseIntegerProperty::GetAsInteger() const {
  const String value = GetValue();
  // An empty text counts as 0 without reaching StrToInt.
  return value.empty() ? 0 : StrToInt(value);
}

void tZolBaseIntegerProperty::SetAsInteger(int value) { SetValue(IntToStr(value)); }

String tZolBaseIntegerProperty::IntToDisplayText(int value) const { return IntToStr(value); }

// Clear goes through the virtual SetAsInteger, so an override that updates a bound control also
// sees the 0.
void tZolBaseIntegerProperty::Clear() { SetAsInteger(0); }

String tZolIntegerProperty::GetComment() const {
  // An explicit comment wins; otherwise the canonical number is written only when it differs from
  // the stored text: "007" gives "7", "" gives "0", and "7" gives no comment.
  if (!Comment().empty()) return Comment();
  const String display = DisplayValue();
  return display != GetValue() ? display : String();
}
