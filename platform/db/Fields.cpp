/*
 * Implements dataset fields: each TField reads and writes one column of its dataset's current row,
 * and TFields and TFieldDefs list the fields and their definitions. A field's data type decides
 * two things. Its family decides how values convert, and its storage kind decides how the row
 * store holds the cell. Reads go through Cell(), which finds the active row or the calculated row,
 * then convert from the storage kind to the requested type. Writes go through the SetAs* methods,
 * which parse or range-check, then through WritableRow, a Write* method on the edit buffer, and
 * Changed(). Structural setters require the dataset to be inactive, and every failure is thrown as
 * EDatabaseError.
 */
#include "platform/db/Fields.h"

#include <limits>

#include "platform/db/DataSet.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Text.h"

// Always throws. When the component has a non-empty name, the message is prefixed with it, so
// "Duplicate field name 'ID'" on a dataset named Orders reads "Orders: Duplicate field name 'ID'".
void DatabaseError(const String& message, const TComponent* component) {
  if (component && !component->Name().empty())
    throw EDatabaseError(component->Name() + ": " + message);
  throw EDatabaseError(message);
}

// The name is looked up by the enum's ordinal, so the table's order must match TFieldType's
// declaration order. The static_assert only checks that the count matches.
String FieldTypeName(TFieldType type) {
  static const char* const kNames[] = {
      "Unknown", "String",   "SmallInt",  "Integer",    "Word",     "Boolean",
      "Float",   "Currency", "BCD",       "Date",       "Time",     "DateTime",
      "Bytes",   "VarBytes", "AutoInc",   "Blob",       "Memo",     "Graphic",
      "FmtMemo", "Cursor",   "FixedChar", "WideString", "Largeint", "OraBlob",
      "OraClob", "Variant",  "Guid",      "TimeStamp",  "FMTBcd"};
  static_assert(sizeof(kNames) / sizeof(kNames[0]) == ftFMTBcd + 1, "one name per type");
  return kNames[type];
}

// Chooses how the row store physically holds a value, which differs from the field's family.
// Booleans are kept as integers, dates and times as floats, and binary and memo data as text.
TStorageKind StorageKindOf(TFieldType type) {
  switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint:
    case ftBoolean:
      return TStorageKind::Integer;
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp:
      return TStorageKind::Float;
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftGuid:
    case ftBlob:
    case ftMemo:
    case ftGraphic:
    case ftFmtMemo:
    case ftOraBlob:
    case ftOraClob:
    case ftBytes:
    case ftVarBytes:
      return TStorageKind::Text;
    case ftUnknown:
    case ftVariant:
    case ftCursor:
      return TStorageKind::Variant;
  }
  // Reached only if the value lies outside the listed enumerators.
  return TStorageKind::Variant;
}

RTL_CLASS_IMPL_CREATABLE(TField, TComponent)
RTL_CLASS_IMPL_CREATABLE(TStringField, TField)
RTL_CLASS_IMPL_CREATABLE(TWideStringField, TStringField)
RTL_CLASS_IMPL(TNumericField, TField)
RTL_CLASS_IMPL_CREATABLE(TIntegerField, TNumericField)
RTL_CLASS_IMPL_CREATABLE(TSmallintField, TIntegerField)
RTL_CLASS_IMPL_CREATABLE(TWordField, TIntegerField)
RTL_CLASS_IMPL_CREATABLE(TAutoIncField, TIntegerField)
RTL_CLASS_IMPL_CREATABLE(TLargeintField, TNumericField)
RTL_CLASS_IMPL_CREATABLE(TFloatField, TNumericField)
RTL_CLASS_IMPL_CREATABLE(TCurrencyField, TFloatField)
RTL_CLASS_IMPL_CREATABLE(TBCDField, TNumericField)
RTL_CLASS_IMPL_CREATABLE(TFMTBCDField, TNumericField)
RTL_CLASS_IMPL_CREATABLE(TBooleanField, TField)
RTL_CLASS_IMPL_CREATABLE(TDateTimeField, TField)
RTL_CLASS_IMPL_CREATABLE(TDateField, TDateTimeField)
RTL_CLASS_IMPL_CREATABLE(TTimeField, TDateTimeField)
RTL_CLASS_IMPL_CREATABLE(TSQLTimeStampField, TDateTimeField)
RTL_CLASS_IMPL_CREATABLE(TBlobField, TField)
RTL_CLASS_IMPL_CREATABLE(TMemoField, TBlobField)
RTL_CLASS_IMPL_CREATABLE(TVariantField, TField)

TClass DefaultFieldClass(TFieldType type) {
  switch (type) {
    case ftString:
    case ftFixedChar:
    case ftGuid:
      return TStringField::ClassInfo();
    case ftWideString:
      return TWideStringField::ClassInfo();
    case ftSmallint:
      return TSmallintField::ClassInfo();
    case ftInteger:
      return TIntegerField::ClassInfo();
    case ftWord:
      return TWordField::ClassInfo();
    case ftAutoInc:
      return TAutoIncField::ClassInfo();
    case ftLargeint:
      return TLargeintField::ClassInfo();
    case ftBoolean:
      return TBooleanField::ClassInfo();
    case ftFloat:
      return TFloatField::ClassInfo();
    case ftCurrency:
      return TCurrencyField::ClassInfo();
    case ftBCD:
      return TBCDField::ClassInfo();
    case ftFMTBcd:
      return TFMTBCDField::ClassInfo();
    case ftDate:
      return TDateField::ClassInfo();
    case ftTime:
      return TTimeField::ClassInfo();
    case ftDateTime:
      return TDateTimeField::ClassInfo();
    case ftTimeStamp:
      return TSQLTimeStampField::ClassInfo();
    case ftBlob:
    case ftGraphic:
    case ftOraBlob:
    case ftBytes:
    case ftVarBytes:
      return TBlobField::ClassInfo();
    case ftMemo:
    case ftFmtMemo:
    case ftOraClob:
      return TMemoField::ClassInfo();
    case ftUnknown:
    case ftVariant:
      return TVariantField::ClassInfo();
    case ftCursor:
      break;
  }
  return nullptr;
}

// --- TField: structure -------------------------------------------------------------------------

void TField::SetDataSet(TDataSet* dataSet) {
  // Re-assigning the same dataset does nothing, which also skips the inactivity checks.
  if (dataSet == FDataSet) return;
  // Both the old and the new dataset must be closed, and every check runs before anything changes,
  // so a thrown error leaves the field where it was.
  if (FDataSet) FDataSet->CheckInactive();
  if (dataSet) {
    dataSet->CheckInactive();
    // An unnamed field is never treated as a duplicate.
    if (dataSet->FindField(FFieldName) && !FFieldName.empty())
      DatabaseError("Duplicate field name '" + FFieldName + "'", dataSet);
  }
  // Detaching comes before attaching, so the field is in at most one dataset's list at any moment.
  if (FDataSet) FDataSet->DetachField(this);
  if (dataSet) dataSet->AttachField(this);
}

void TField::SetFieldName(const String& name) {
  if (name == FFieldName) return;
  if (FDataSet) {
    FDataSet->CheckInactive();
    // FindField compares case-blind and can return this very field. For example, renaming "id" to
    // "ID" finds the field itself and is allowed.
    const TField* other = FDataSet->FindField(name);
    if (other && other != this) DatabaseError("Duplicate field name '" + name + "'", FDataSet);
  }
  FFieldName = name;
}

void TField::SetFieldKind(TFieldKind kind) {
  if (FDataSet) FDataSet->CheckInactive();
  FFieldKind = kind;
}

void TField::SetSize(int size) {
  if (FDataSet) FDataSet->CheckInactive();
  FSize = size;
}

// Returns -1 for a field with no dataset. The position comes from a linear search of the dataset's
// field list.
int TField::Index() const { return FDataSet ? FDataSet->FFields.IndexOf(this) : -1; }

void TField::SetIndex(int index) {
  if (!FDataSet) return;
  auto& list = FDataSet->FFields.FList;
  const int current = Index();
  // The target is clamped to the list. With three fields, index 7 becomes 2 and index -4 becomes
  // 0. Erasing first and then inserting means the index is the field's final position.
  index = std::max(0, std::min(index, static_cast<int>(list.size()) - 1));
  if (index == current) return;
  list.erase(list.begin() + current);
  list.insert(list.begin() + index, this);
  // Only an open dataset is told about the new column order.
  if (FDataSet->Active()) FDataSet->DataEvent(deLayoutChange);
}

// A free notification is registered on the lookup dataset so that Notification below clears the
// pointer if that dataset is destroyed first.
void TField::SetLookupDataSet(TDataSet* dataSet) {
  if (dataSet == FLookupDataSet) return;
  if (FLookupDataSet) RemoveFreeNotification(FLookupDataSet);
  FLookupDataSet = dataSet;
  if (dataSet) FreeNotification(dataSet);
}

void TField::Notification(TComponent* component, TOperation operation) {
  inherited::Notification(component, operation);
  if (operation == TOperation::opRemove && component == FLookupDataSet) FLookupDataSet = nullptr;
}

void TField::Destroy() {
  // A field that goes while its dataset is open takes the dataset down with it, as the
  // dataset's rows can no longer be read through all of its fields.
  if (TDataSet* dataSet = FDataSet) {
    // When the dataset is itself being destroyed, it is not closed again from here.
    if (!dataSet->HasState(csDestroying)) dataSet->Close();
    dataSet->DetachField(this);
  }
  // Removes the free-notification link before the component goes away.
  SetLookupDataSet(nullptr);
  inherited::Destroy();
}

TField::TFamily TField::Family() const {
  switch (FDataType) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftGuid:
      return TFamily::Text;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint:
      return TFamily::Integer;
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
      return TFamily::Float;
    case ftBoolean:
      return TFamily::Boolean;
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp:
      return TFamily::Date;
    case ftBlob:
    case ftMemo:
    case ftGraphic:
    case ftFmtMemo:
    case ftOraBlob:
    case ftOraClob:
    case ftBytes:
    case ftVarBytes:
      return TFamily::Blob;
    case ftUnknown:
    case ftVariant:
    case ftCursor:
      return TFamily::Variant;
  }
  return TFamily::Variant;
}

// These are display widths in characters. 6 fits "-32768", 11 fits "-2147483648", 5 fits "65535"
// or "False", and every other type falls back to 10.
int TField::DefaultWidth() const {
  switch (FDataType) {
    case ftSmallint:
      return 6;
    case ftInteger:
    case ftAutoInc:
      return 11;
    case ftWord:
      return 5;
    case ftLargeint:
      return 15;
    case ftBoolean:
      return 5;
    case ftDateTime:
    case ftTimeStamp:
      return 18;
    default:
      return 10;
  }
}

// --- TField: reading ---------------------------------------------------------------------------

TField::TCellRef TField::Cell() const {
  // An empty reference (null Row) stands for "no value" here. It happens when there is no dataset,
  // the field has no column, or a data field has no active row.
  if (!FDataSet || FColumn < 0) return {};
  if (FFieldKind == fkData) {
    if (!FDataSet->FActiveRow) return {};
    return {FDataSet->FActiveRow, FDataSet->FStore.get(), FColumn};
  }
  // Calculated and lookup fields live in a one-row calc store that must be filled before it is
  // read, so row 0 is always used.
  FDataSet->EnsureCalculated();
  const TRowStore* calc = FDataSet->FCalcStore.get();
  return {calc->Row(0), calc, FColumn};
}

void TField::AccessError(const char* typeName) const {
  DatabaseError("Cannot access field '" + DisplayName() + "' as type " + typeName);
}

// Converts by storage kind only, ignoring the data type. A text cell is parsed with StrToFloat, so
// non-numeric text throws from there.
double TField::RawNumber(const TCellRef& cell) const {
  switch (FStorage) {
    case TStorageKind::Integer:
      return static_cast<double>(cell.Store->GetInteger(cell.Row, cell.Column));
    case TStorageKind::Float:
      return cell.Store->GetFloat(cell.Row, cell.Column);
    case TStorageKind::Text:
      // Copied into a String because the store hands out a string_view.
      return StrToFloat(String(cell.Store->GetText(cell.Row, cell.Column)));
    case TStorageKind::Variant:
      return cell.Store->GetVariant(cell.Row, cell.Column).AsDouble();
  }
  return 0;
}

String TField::RawText(const TCellRef& cell) const {
  switch (FStorage) {
    case TStorageKind::Integer:
      return IntToStr(cell.Store->GetInteger(cell.Row, cell.Column));
    case TStorageKind::Float:
      return FloatToStr(cell.Store->GetFloat(cell.Row, cell.Column));
    case TStorageKind::Text:
      return String(cell.Store->GetText(cell.Row, cell.Column));
    case TStorageKind::Variant:
      return VarToStr(cell.Store->GetVariant(cell.Row, cell.Column));
  }
  return String();
}

// Returns false and leaves value untouched when the cell is null or absent.
bool TField::NumberValue(double& value) const {
  const TCellRef cell = Cell();
  if (!cell.Row || TRowStore::IsNull(cell.Row, cell.Column)) return false;
  value = RawNumber(cell);
  return true;
}

bool TField::IsNull() const {
  const TCellRef cell = Cell();
  return !cell.Row || TRowStore::IsNull(cell.Row, cell.Column);
}

String TField::AsString() const {
  const TCellRef cell = Cell();
  if (!cell.Row || TRowStore::IsNull(cell.Row, cell.Column)) return String();
  switch (Family()) {
    case TFamily::Text:
    case TFamily::Blob:
    case TFamily::Variant:
    case TFamily::Float:
      return RawText(cell);
    case TFamily::Integer:
      // Going through AsLargeInt means an integer field held in float or variant storage is shown
      // rounded rather than with decimals.
      return IntToStr(AsLargeInt());
    case TFamily::Boolean:
      return AsBoolean() ? "True" : "False";
    // Date-family values are stored as day numbers. The data type picks the date-only, time-only
    // or combined format.
    case TFamily::Date: {
      const double value = RawNumber(cell);
      if (FDataType == ftDate) return DateToStr(value);
      if (FDataType == ftTime) return TimeToStr(value);
      return DateTimeToStr(value);
    }
  }
  return String();
}

std::string_view TField::AsStringView() const {
  const TCellRef cell = Cell();
  // The storage check comes before the null check, so a non-text field throws even when its value
  // is null.
  if (FStorage != TStorageKind::Text) AccessError("String");
  if (!cell.Row || TRowStore::IsNull(cell.Row, cell.Column)) return {};
  return cell.Store->GetText(cell.Row, cell.Column);
}

int64_t TField::AsLargeInt() const {
  const TCellRef cell = Cell();
  // Null or absent reads as 0, as in AsFloat and AsDateTime. Boolean, Date and Blob families fall
  // through to AccessError, which throws.
  if (!cell.Row || TRowStore::IsNull(cell.Row, cell.Column)) return 0;
  switch (Family()) {
    case TFamily::Text:
      return StrToInt64(RawText(cell));
    case TFamily::Integer:
      if (FStorage == TStorageKind::Integer) return cell.Store->GetInteger(cell.Row, cell.Column);
      // An integer-family field not held in integer storage is rounded from its numeric value.
      return Round(RawNumber(cell));
    case TFamily::Float:
      return Round(RawNumber(cell));
    case TFamily::Variant:
      return cell.Store->GetVariant(cell.Row, cell.Column).AsInt64();
    case TFamily::Boolean:
    case TFamily::Date:
    case TFamily::Blob:
      break;
  }
  AccessError("Integer");
}

int32_t TField::AsInteger() const {
  const int64_t value = AsLargeInt();
  // For example, a largeint value of 3000000000 exceeds 2147483647 and throws with the allowed
  // range in the message.
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
    DatabaseError(IntToStr(value) + " is not a valid value for field '" + DisplayName() +
                  "'. The allowed range is " + IntToStr(std::numeric_limits<int32_t>::min()) +
                  " to " + IntToStr(std::numeric_limits<int32_t>::max()));
  return static_cast<int32_t>(value);
}

double TField::AsFloat() const {
  const TCellRef cell = Cell();
  if (!cell.Row || TRowStore::IsNull(cell.Row, cell.Column)) return 0;
  switch (Family()) {
    case TFamily::Text:
      return StrToFloat(RawText(cell));
    case TFamily::Integer:
    case TFamily::Float:
    case TFamily::Date:
    case TFamily::Variant:
      return RawNumber(cell);
    case TFamily::Boolean:
    case TFamily::Blob:
      break;
  }
  AccessError("Float");
}

bool TField::AsBoolean() const {
  const TCellRef cell = Cell();
  // Null reads as false.
  if (!cell.Row || TRowStore::IsNull(cell.Row, cell.Column)) return false;
  switch (Family()) {
    case TFamily::Text: {
      const std::string_view text = FStorage == TStorageKind::Text
                                        ? cell.Store->GetText(cell.Row, cell.Column)
                                        : std::string_view();
      // Only the first character counts. "Yes" and "true" read true, while "No", "0" and "" read
      // false.
      return !text.empty() && String("TtYy").find(text[0]) != String::npos;
    }
    case TFamily::Boolean:
      // Boolean storage is an integer, so any non-zero value counts as true.
      return RawNumber(cell) != 0;
    case TFamily::Variant:
      return cell.Store->GetVariant(cell.Row, cell.Column).AsBoolean();
    case TFamily::Integer:
    case TFamily::Float:
    case TFamily::Date:
    case TFamily::Blob:
      break;
  }
  AccessError("Boolean");
}

TDateTime TField::AsDateTime() const {
  const TCellRef cell = Cell();
  if (!cell.Row || TRowStore::IsNull(cell.Row, cell.Column)) return 0;
  switch (Family()) {
    case TFamily::Text:
      return StrToDateTime(RawText(cell));
    case TFamily::Date:
      return RawNumber(cell);
    case TFamily::Variant:
      return cell.Store->GetVariant(cell.Row, cell.Column).AsDateTime();
    case TFamily::Integer:
    case TFamily::Float:
    case TFamily::Boolean:
    case TFamily::Blob:
      break;
  }
  AccessError("DateTime");
}

Variant TField::Value() const {
  const TCellRef cell = Cell();
  if (!cell.Row || TRowStore::IsNull(cell.Row, cell.Column)) return Null();
  switch (Family()) {
    case TFamily::Text:
    case TFamily::Blob:
      // Wide strings become a full Variant string, while other text and blob data becomes an 8-bit
      // string variant.
      if (FDataType == ftWideString) return Variant(RawText(cell));
      return VarAsString8(RawText(cell));
    case TFamily::Integer:
      if (FDataType == ftLargeint) return Variant(AsLargeInt());
      return Variant(AsInteger());
    case TFamily::Float:
      // BCD is returned as scaled currency with four decimals: 12.34567 becomes Round(123456.7) =
      // 123457, which stands for 12.3457.
      if (FDataType == ftBCD) return VarFromCurrencyScaled(Round(RawNumber(cell) * 10000));
      return Variant(RawNumber(cell));
    case TFamily::Boolean:
      return Variant(AsBoolean());
    case TFamily::Date:
      return VarFromDateTime(RawNumber(cell));
    case TFamily::Variant:
      if (FStorage == TStorageKind::Variant) return cell.Store->GetVariant(cell.Row, cell.Column);
      if (FStorage == TStorageKind::Text) return Variant(RawText(cell));
      // Integer storage is converted through double here.
      if (FStorage == TStorageKind::Integer)
        return Variant(static_cast<long long>(RawNumber(cell)));
      return Variant(RawNumber(cell));
  }
  return Null();
}

String TField::GetText(bool displayText) const {
  // Blobs are never shown as content, only as their type name in parentheses, uppercased when a
  // value is present. A null memo shows "(Memo)" and a filled one shows "(MEMO)".
  if (Family() == TFamily::Blob) {
    const String name = FieldTypeName(FDataType);
    return "(" + (IsNull() ? name : AnsiUpperCase(name)) + ")";
  }
  return AsString();
}

// Null gives an empty string. Currency fields use the currency format for display and plain fixed
// notation for editing, each with the locale's currency decimals.
String TFloatField::GetText(bool displayText) const {
  if (IsNull()) return String();
  const double value = AsFloat();
  if (Currency())
    return FloatToStrF(value, displayText ? TFloatFormat::ffCurrency : TFloatFormat::ffFixed,
                       Precision(), FormatSettings.CurrencyDecimals);
  return FloatToStrF(value, TFloatFormat::ffGeneral, Precision(), 0);
}

String TField::Text() const {
  // A handler, when set, fully replaces the default text. The false flag tells it the text is for
  // editing.
  if (!OnGetText) return GetText(false);
  String text;
  OnGetText(const_cast<TField*>(this), text, false);
  return text;
}

String TField::DisplayText() const {
  if (!OnGetText) return GetText(true);
  String text;
  // Same as Text(), but the flag tells the handler the text is for display.
  OnGetText(const_cast<TField*>(this), text, true);
  return text;
}

// --- TField: writing ---------------------------------------------------------------------------

uint64_t* TField::WritableRow(TRowStore*& store) {
  if (!FDataSet) DatabaseError("Field '" + DisplayName() + "' has no dataset");
  const TDataSetState state = FDataSet->FState;
  // Calculated and lookup fields may also be written while the dataset computes them
  // (dsCalcFields), and FReadOnly is not checked for them. They write into the single calc row.
  if (FFieldKind != fkData) {
    if (state != dsCalcFields && state != dsEdit && state != dsInsert)
      DatabaseError("Dataset not in edit or insert mode", FDataSet);
    FDataSet->EnsureCalculated();
    store = FDataSet->FCalcStore.get();
    return store->Row(0);
  }
  if (state != dsEdit && state != dsInsert)
    DatabaseError("Dataset not in edit or insert mode", FDataSet);
  // Data fields need edit or insert state and a writable field. Writes go to the dataset's edit
  // buffer, not the row being viewed.
  if (FReadOnly) DatabaseError("Field '" + DisplayName() + "' cannot be modified");
  store = FDataSet->FStore.get();
  return FDataSet->FEditRow.data();
}

void TField::Changed() {
  FDataSet->FieldChanged(this);
  // FieldChanged always runs, but OnChange is held back while calculated fields are being filled,
  // so computing a row does not fire user handlers.
  if (OnChange && FDataSet->FState != dsCalcFields) OnChange(this);
}

// Converts the text to the field's storage kind. Integer and Float storage parse it and throw on
// text that is not a number.
void TField::WriteText(std::string_view text) {
  TRowStore* store;
  uint64_t* row = WritableRow(store);
  switch (FStorage) {
    case TStorageKind::Text:
      store->SetText(row, FColumn, text);
      break;
    case TStorageKind::Variant:
      store->SetVariant(
          row, FColumn,
          FDataType == ftWideString ? Variant(String(text)) : VarAsString8(String(text)));
      break;
    case TStorageKind::Integer:
      store->SetInteger(row, FColumn, StrToInt64(String(text)));
      break;
    case TStorageKind::Float:
      store->SetFloat(row, FColumn, StrToFloat(String(text)));
      break;
  }
  Changed();
}

void TField::WriteInteger(int64_t value) {
  TRowStore* store;
  uint64_t* row = WritableRow(store);
  switch (FStorage) {
    case TStorageKind::Integer:
      store->SetInteger(row, FColumn, value);
      break;
    case TStorageKind::Float:
      store->SetFloat(row, FColumn, static_cast<double>(value));
      break;
    case TStorageKind::Text:
      store->SetText(row, FColumn, IntToStr(value));
      break;
    case TStorageKind::Variant:
      // A variant column gets a 64-bit integer variant.
      store->SetVariant(row, FColumn, Variant(static_cast<long long>(value)));
      break;
  }
  Changed();
}

void TField::WriteFloat(double value) {
  TRowStore* store;
  uint64_t* row = WritableRow(store);
  switch (FStorage) {
    case TStorageKind::Float:
      store->SetFloat(row, FColumn, value);
      break;
    case TStorageKind::Integer:
      store->SetInteger(row, FColumn, Round(value));
      break;
    case TStorageKind::Text:
      store->SetText(row, FColumn, FloatToStr(value));
      break;
    case TStorageKind::Variant:
      store->SetVariant(row, FColumn,
                        Family() == TFamily::Date ? VarFromDateTime(value) : Variant(value));
      break;
  }
  Changed();
}

// Only the small integer types are bounded. For example, 70000 into a word field throws "... The
// allowed range is 0 to 65535". Largeint and all other types pass unchecked.
void TField::CheckRange(int64_t value) const {
  int64_t low, high;
  switch (FDataType) {
    case ftSmallint:
      low = std::numeric_limits<int16_t>::min(), high = std::numeric_limits<int16_t>::max();
      break;
    case ftWord:
      low = 0, high = std::numeric_limits<uint16_t>::max();
      break;
    case ftInteger:
    case ftAutoInc:
      low = std::numeric_limits<int32_t>::min(), high = std::numeric_limits<int32_t>::max();
      break;
    default:
      return;
  }
  if (value < low || value > high)
    DatabaseError(IntToStr(value) + " is not a valid value for field '" + DisplayName() +
                  "'. The allowed range is " + IntToStr(low) + " to " + IntToStr(high));
}

namespace {

// The text cut to `size` characters (a size of 0 keeps it whole).
std::string_view CutToSize(const String& text, int size) {
  // The fast path compares byte length with the character limit. When the bytes already fit, the
  // characters do too.
  if (size <= 0 || static_cast<int>(text.size()) <= size) return text;
  size_t pos = 0;
  // Steps over whole UTF-8 characters, so the cut never splits a multi-byte sequence. "abcdef"
  // with size 4 gives "abcd".
  for (int i = 0; i < size && pos < text.size(); ++i) NextUtf8Char(text, pos);
  return std::string_view(text).substr(0, pos);
}

// True when value is a case-blind prefix of text, so "t", "TR" and "true" all match "True", while
// "yes" matches neither word.
bool StartsBooleanText(const String& value, const char* text) {
  return value.size() <= std::strlen(text) && AnsiSameText(value, String(text, value.size()));
}

}  // namespace

void TField::SetAsString(const String& value) {
  const TFamily family = Family();
  // Text fields are silently cut to FSize characters, not rejected. Blob and variant fields take
  // the text whole.
  if (family == TFamily::Text) return WriteText(CutToSize(value, FSize));
  if (family == TFamily::Blob || family == TFamily::Variant) return WriteText(value);
  // For the other families, an empty string means null.
  if (value.empty()) return Clear();
  switch (family) {
    case TFamily::Integer: {
      int64_t number;
      if (!TryStrToInt64(value, number))
        DatabaseError("'" + value + "' is not a valid integer value for field '" + DisplayName() +
                      "'");
      return SetAsLargeInt(number);
    }
    case TFamily::Float: {
      double number;
      if (!TryStrToFloat(value, number))
        DatabaseError("'" + value + "' is not a valid floating point value for field '" +
                      DisplayName() + "'");
      return SetAsFloat(number);
    }
    case TFamily::Boolean:
      if (StartsBooleanText(value, "False")) return SetAsBoolean(false);
      if (StartsBooleanText(value, "True")) return SetAsBoolean(true);
      // DatabaseError throws, so control never leaves this case.
      DatabaseError("'" + value + "' is not a valid boolean value for field '" + DisplayName() +
                    "'");
    case TFamily::Date:
      // Unparsable date text throws from StrToDateTime.
      return SetAsDateTime(StrToDateTime(value));
    default:
      return;
  }
}

void TField::SetAsLargeInt(int64_t value) {
  switch (Family()) {
    case TFamily::Text:
      // Going through SetAsString applies the size cut: 1234567 into a size-4 string field stores
      // "1234".
      return SetAsString(IntToStr(value));
    case TFamily::Integer:
      // The range check runs before anything is written, so a value out of range leaves the buffer
      // unchanged.
      CheckRange(value);
      return WriteInteger(value);
    case TFamily::Float:
      return WriteFloat(static_cast<double>(value));
    case TFamily::Variant:
      // Variant fields take the integer with no range check.
      return WriteInteger(value);
    case TFamily::Boolean:
    case TFamily::Date:
    case TFamily::Blob:
      break;
  }
  AccessError("Integer");
}

void TField::SetAsFloat(double value) {
  switch (Family()) {
    case TFamily::Text:
      return SetAsString(FloatToStr(value));
    case TFamily::Integer:
      // Rounded first, then range-checked as an integer. For example, 40000.4 into a smallint
      // field becomes 40000 and throws.
      return SetAsLargeInt(Round(value));
    case TFamily::Float:
    case TFamily::Date:
    case TFamily::Variant:
      return WriteFloat(value);
    case TFamily::Boolean:
    case TFamily::Blob:
      break;
  }
  AccessError("Float");
}

void TField::SetAsBoolean(bool value) {
  switch (Family()) {
    case TFamily::Text:
      // Written as "T"/"F", which AsBoolean reads back through its first-character test.
      return SetAsString(value ? "T" : "F");
    case TFamily::Boolean:
      return WriteInteger(value ? 1 : 0);
    case TFamily::Variant: {
      TRowStore* store;
      // Writes directly so the variant keeps its boolean type instead of passing through
      // WriteInteger.
      uint64_t* row = WritableRow(store);
      store->SetVariant(row, FColumn, Variant(value));
      return Changed();
    }
    case TFamily::Integer:
    case TFamily::Float:
    case TFamily::Date:
    case TFamily::Blob:
      break;
  }
  AccessError("Boolean");
}

void TField::SetAsDateTime(TDateTime value) {
  switch (Family()) {
    case TFamily::Text:
      return SetAsString(DateTimeToStr(value));
    case TFamily::Date:
      return WriteFloat(value);
    case TFamily::Variant: {
      TRowStore* store;
      uint64_t* row = WritableRow(store);
      store->SetVariant(row, FColumn, VarFromDateTime(value));
      return Changed();
    }
    case TFamily::Integer:
    case TFamily::Float:
    case TFamily::Boolean:
    case TFamily::Blob:
      break;
  }
  AccessError("DateTime");
}

void TField::SetValue(const Variant& value) {
  // Both null and empty variants clear the field.
  if (VarIsNull(value) || VarIsEmpty(value)) return Clear();
  // A text is read by the field's own rules, with their errors.
  if (VarIsStr(value) && Family() != TFamily::Variant) return SetAsString(value.AsString());
  switch (Family()) {
    case TFamily::Text:
    case TFamily::Blob:
      return SetAsString(value.AsString());
    case TFamily::Integer:
      return SetAsLargeInt(value.AsInt64());
    case TFamily::Float:
      return SetAsFloat(value.AsDouble());
    case TFamily::Boolean:
      return SetAsBoolean(value.AsBoolean());
    case TFamily::Date:
      return SetAsDateTime(value.AsDateTime());
    case TFamily::Variant: {
      // A variant-family field not held in variant storage takes the value as text.
      if (FStorage != TStorageKind::Variant) return SetAsString(value.AsString());
      TRowStore* store;
      uint64_t* row = WritableRow(store);
      store->SetVariant(row, FColumn, value);
      return Changed();
    }
  }
}

void TField::Clear() {
  TRowStore* store;
  uint64_t* row = WritableRow(store);
  // Sets the null state of the cell. It still counts as a change and goes through the same state
  // and read-only checks as any write.
  store->SetNull(row, FColumn);
  Changed();
}

// --- TFields -----------------------------------------------------------------------------------

TField* TFields::Fields(int index) const {
  // Out-of-range indexes throw instead of returning null.
  if (index < 0 || index >= Count()) throw EDatabaseError("Field index out of range");
  return FList[static_cast<size_t>(index)];
}

TField* TFields::FindField(const String& name) const {
  // Names are unique whatever their case, so a field spelt exactly as asked is the one: looking
  // for it first spares a row-by-row caller the case-blind comparisons.
  for (TField* field : FList)
    if (field->FieldName() == name) return field;
  for (TField* field : FList)
    if (AnsiSameText(field->FieldName(), name)) return field;
  return nullptr;
}

// Compares pointers, not names, and returns -1 when the field is not listed.
int TFields::IndexOf(const TField* field) const {
  for (size_t i = 0; i < FList.size(); ++i)
    if (FList[i] == field) return static_cast<int>(i);
  return -1;
}

// --- TFieldDefs --------------------------------------------------------------------------------

const TFieldDef& TFieldDefs::Items(int index) const {
  // Uses the same bounds rule and message as TFields::Fields.
  if (index < 0 || index >= Count()) throw EDatabaseError("Field index out of range");
  return FItems[static_cast<size_t>(index)];
}

int TFieldDefs::Add(const String& name, TFieldType type, int size, bool required) {
  TFieldDef def;
  def.Name = name;
  def.DataType = type;
  def.Size = size;
  def.Required = required;
  return Add(def);
}

int TFieldDefs::Add(const TFieldDef& def) {
  // Name clashes are resolved by appending a number, not by failing. With "ID" taken, the
  // definition becomes "ID_1", or "ID_2" if that is taken too. The suffix always goes on the
  // original name, not onto one already tried.
  TFieldDef unique = def;
  for (int suffix = 1; IndexOf(unique.Name) >= 0; ++suffix)
    unique.Name = def.Name + "_" + std::to_string(suffix);
  FItems.push_back(std::move(unique));
  // The returned position is always the last one, because definitions are only appended.
  return Count() - 1;
}

// Compares case-blind, so "id" and "ID" count as the same name in Add's uniqueness loop.
int TFieldDefs::IndexOf(const String& name) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (AnsiSameText(FItems[i].Name, name)) return static_cast<int>(i);
  return -1;
}
