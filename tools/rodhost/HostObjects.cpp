/*
 * Builds, holds and reports the arguments the host passes to an exported function. The constructor
 * parses the command-line text for each kind into a number, flag, text, made list or item, or
 * variant array of IDs; for a dataset it keeps only the query text. Open then runs that query on a
 * session, and Close frees it. The destructor frees the objects the host made, and whatever the
 * function left in by-reference variables. Write emits each argument as the call left it, through
 * WriteList, WriteItem or WriteMarkedRows.
 */
#include "tools/rodhost/HostObjects.h"

#include <cstdint>

#include "platform/ora/OraDataSet.h"
#include "platform/rtl/Strings.h"
#include "src/ComUnits/uComFunctions.h"
#include "tools/rodhost/HostArguments.h"

namespace {

constexpr const char* CheckFieldName = "RCHECK";

TDBItem* MakeItem(const TParsedItem& parsed) {
  // An ID item reads only its first value, as a double, and gets an empty name, so Values must not
  // be empty here. Other items get a variant array bounded 0..n-1; three values give bounds 0..2.
  if (parsed.IsID) return TDBItem::Create(parsed.Values.front().AsDouble(), String());
  Variant values = VarArrayCreate(0, static_cast<int>(parsed.Values.size()) - 1, varVariant);
  for (size_t i = 0; i < parsed.Values.size(); ++i)
    values.SetElement(static_cast<int>(i), parsed.Values[i]);
  return TDBItem::Create(values);
}

TDBItemList* MakeList(const TParsedList& parsed) {
  // A nil list gives a null pointer, so the function receives no list and WriteList later writes
  // null.
  if (parsed.Nil) return nullptr;
  TDBItemList* list = TDBItemList::Create();
  for (const TParsedItem& item : parsed.Items) list->AddOrFree(MakeItem(item));
  return list;
}

Variant MakeIDArray(const std::vector<int32_t>& ids) {
  Variant array = VarArrayCreate(0, static_cast<int>(ids.size()) - 1, varVariant);
  for (size_t i = 0; i < ids.size(); ++i) array.SetElement(static_cast<int>(i), Variant(ids[i]));
  return array;
}

// Whatever the host passes for an argument the function does not read.
int64_t IgnoredValue(const String& text) {
  try {
    // Text that does not parse as a 32-bit integer yields 0 instead of a usage error, so any text
    // is accepted for an ignored argument.
    return ParseDecimal(text, INT32_MIN, INT32_MAX);
  } catch (const EUsageError&) {
    return 0;
  }
}

// Frees the object the host made and, when the function left another one in the variable,
// that one too.
template <class T>
void FreeBoth(T* made, T* current) {
  // If the function left the same object, it is freed once; if it set the variable to null, only
  // the made one is freed; null pointers are skipped.
  if (current != made && current) current->Free();
  if (made) made->Free();
}

std::vector<String> FieldNames(const TDataSet* dataSet) {
  std::vector<String> names;
  for (int i = 0; i < dataSet->FieldCount(); ++i)
    names.push_back(dataSet->Fields()->Fields(i)->FieldName());
  return names;
}

void WriteRow(TJsonWriter& json, const TDataSet* dataSet) {
  json.BeginArray();
  // One value per field, in field order, so each row matches "fields" by index.
  for (int i = 0; i < dataSet->FieldCount(); ++i) json.Value(dataSet->Fields()->Fields(i)->Value());
  json.EndArray();
}

}  // namespace

THostArgument::THostArgument(TArgKind kind, const String& text) : Kind(kind) {
  switch (kind) {
    case TArgKind::Ignored:
      Number = IgnoredValue(text);
      break;
    case TArgKind::Byte:
      Number = ParseDecimal(text, 0, UINT8_MAX);
      break;
    case TArgKind::Integer:
      Number = ParseDecimal(text, INT32_MIN, INT32_MAX);
      break;
    case TArgKind::Boolean:
    case TArgKind::VarBoolean:
      Flag = ParseBooleanDigit(text);
      break;
    case TArgKind::Text:
    case TArgKind::VarText:
      Text = text;
      break;
    case TArgKind::List:
    case TArgKind::VarList:
      // Both pointers start on the same list, so the destructor can tell whether the function
      // replaced it.
      List = FMadeList = MakeList(ParseList(text));
      break;
    case TArgKind::Item:
    case TArgKind::VarItem:
      // When ParseItem yields nothing, Item stays null and is written as null.
      if (const std::optional<TParsedItem> parsed = ParseItem(text))
        Item = FMadeItem = MakeItem(*parsed);
      break;
    case TArgKind::DataSet:
      // With no query, FQuery stays empty, Open does nothing, and DataSet stays null.
      FQuery = ParseDataSetQuery(text).value_or(String());
      break;
    case TArgKind::VarIDs:
      IDs = MakeIDArray(ParseIDArray(text));
      break;
  }
}

THostArgument::~THostArgument() {
  FreeBoth(FMadeList, List);
  FreeBoth(FMadeItem, Item);
  // Close is also called by the host before the session goes; resetting DataSet to null makes this
  // second call do nothing.
  Close();
}

void THostArgument::Close() {
  if (DataSet) DataSet->Free();
  DataSet = nullptr;
}

void THostArgument::Open(TOraSession* session) {
  if (Kind != TArgKind::DataSet || FQuery.empty()) return;
  TOraQuery* query = TOraQuery::Create(nullptr);
  // DataSet is set before the query opens, so a query whose Open throws is still freed by Close.
  DataSet = query;
  query->SetSession(session);
  query->SQL()->SetText(FQuery);
  query->SetLocalUpdate(true);  // the marks are the host's, never written back
  query->Open();
}

void THostArgument::Write(TJsonWriter& json) const {
  switch (Kind) {
    case TArgKind::Ignored:
    case TArgKind::Byte:
    case TArgKind::Integer:
      // Byte and 32-bit values fit a double exactly.
      return json.Number(static_cast<double>(Number));
    case TArgKind::Boolean:
    case TArgKind::VarBoolean:
      return json.Boolean(Flag);
    case TArgKind::Text:
    case TArgKind::VarText:
      return json.Text(Text);
    case TArgKind::List:
    case TArgKind::VarList:
      return WriteList(json, List);
    case TArgKind::Item:
    case TArgKind::VarItem:
      return WriteItem(json, Item);
    case TArgKind::DataSet:
      return WriteMarkedRows(json, DataSet);
    case TArgKind::VarIDs:
      return json.Value(IDs);
  }
}

void WriteList(TJsonWriter& json, const TDBItemList* list) {
  if (!list) return json.Null();
  json.BeginObject();
  json.Key("allSelected");
  json.Boolean(list->AllSelected);
  json.Key("fieldNames");
  json.BeginArray();
  // A list without field names gives an empty array.
  for (int i = 0; list->FieldNames && i < list->FieldNames->Count(); ++i)
    json.Text(list->FieldNames->Strings(i));
  json.EndArray();
  json.Key("items");
  json.BeginArray();
  for (int i = 0; i < list->Count(); ++i) WriteItem(json, list->Items(i));
  json.EndArray();
  json.EndObject();
}

void WriteItem(TJsonWriter& json, const TDBItem* item) {
  if (!item) return json.Null();
  json.BeginObject();
  json.Key("values");
  // An array is written as is; a single value is wrapped in a one-element array, and an empty one
  // gives [].
  if (VarIsArray(item->Values)) {
    json.Value(item->Values);
  } else {
    // Only a host's odd item holds a single value, or none.
    json.BeginArray();
    if (!VarIsEmpty(item->Values)) json.Value(item->Values);
    json.EndArray();
  }
  json.Key("name");
  json.Text(item->Name);
  json.Key("text");
  json.Text(item->Text);
  json.Key("excluded");
  json.Boolean(item->Excluded);
  json.EndObject();
}

void WriteMarkedRows(TJsonWriter& json, TDataSet* dataSet) {
  if (!dataSet) return json.Null();
  json.BeginObject();
  json.Key("fields");
  json.Texts(FieldNames(dataSet));
  json.Key("marked");
  json.BeginArray();
  // Without the check field, "marked" stays empty. Otherwise the walk leaves the dataset at Eof.
  if (TField* check = dataSet->FindField(CheckFieldName))
    for (dataSet->First(); !dataSet->Eof(); dataSet->Next())
      if (GetCheckFldValue(check)) WriteRow(json, dataSet);
  json.EndArray();
  json.EndObject();
}
