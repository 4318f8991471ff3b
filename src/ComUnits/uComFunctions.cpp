/*
 * Gathers form helpers: message boxes with an owner window and a style chosen by a numeric kind,
 * user-break exceptions, file name cleanup, check marks kept in dataset fields, and TKeyedRows, a
 * hash index from key field values to bookmarks. Setting a check mark writes it into the field,
 * posting it when the dataset was browsing. Then, for an Oracle query carrying a ROWID_QUERY field
 * and a GUID_SERVICE macro, it calls a TEMP_SELECT_PACK procedure to insert or delete the row on
 * the server. TKeyedRows scans the dataset once when constructed, and its keys are byte strings
 * built by KeyPart, so Locate must encode looked-up values the same way.
 */
#include "src/ComUnits/uComFunctions.h"

#include <algorithm>
#include <functional>

#include "platform/db/DataSet.h"
#include "platform/ora/OraDataSet.h"
#include "platform/ora/OraPackage.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/ComUnits/uLocalSettings.h"
#include "src/ResourcePack/Ucomlanguages.h"
#include "src/ResourcePack/Ucomresources.h"

namespace {

// Kind 0 warns and kind 1 reports an error, both task-modal, and kind 1 also stays on top. Kind 2
// informs, and any other kind shows an error icon.
uint32_t MessageBoxStyle(int kind) {
  switch (kind) {
    case 0:
      return MB_ICONWARNING | MB_TASKMODAL;
    case 1:
      return MB_ICONERROR | MB_TASKMODAL | MB_TOPMOST;
    case 2:
      return MB_ICONINFORMATION;
    default:
      return MB_ICONERROR;
  }
}

bool KeyNumber(const Variant& value, double& number) {
  if (VarIsStr(value)) {
    const String text = value.AsString();
    // A text value must parse as a number; the second attempt passes '.' explicitly.
    return TryStrToFloat(text, number) || TryStrToFloat(text, number, '.');
  }
  try {
    // A value that cannot be read as a double throws, which here means no key can be made.
    number = value.AsDouble();
    return true;
  } catch (const Exception&) {
    return false;
  }
}

// One text per key value, the same for a row's field and a looked-up value: a tag, then the
// number's bytes or the text's length and text, so that no two keys run into each other.
bool KeyPart(const TField* field, const Variant& value, String& key) {
  // Null and empty both become N, so they match each other.
  if (VarIsNull(value) || VarIsEmpty(value)) {
    key += 'N';
  } else if (field->Is<TNumericField>() || field->Is<TDateTimeField>()) {
    double number = 0;
    if (!KeyNumber(value, number)) return false;
    if (number == 0) number = 0;  // -0 is 0
    key += 'D';
    // The raw bytes of the double make equal numbers give equal keys: an integer field holding 5
    // and a looked-up 5.0 both give D followed by the bytes of 5.0.
    key.append(reinterpret_cast<const char*>(&number), sizeof number);
  } else {
    const String text = value.AsString();
    const uint32_t length = static_cast<uint32_t>(text.size());
    key += 'T';
    // The length prefix keeps ("ab", "c") and ("a", "bc") apart, because each text carries its own
    // length.
    key.append(reinterpret_cast<const char*>(&length), sizeof length);
    key += text;
  }
  return true;
}

HWND BoxOwner(TWinControl* window) {
  // A hidden window is not used as owner. The active form is tried next, and with neither the box
  // gets no owner (0).
  if (window && window->Visible()) return window->Handle();
  TCustomForm* active = Screen ? Screen->ActiveForm() : nullptr;
  return active ? active->Handle() : 0;
}

void ShowBox(TWinControl* window, const String& text, const String& caption, uint32_t style) {
  // Only the caption is translated; the text is shown as given.
  MessageBox(BoxOwner(window), text, TranslateAplText(caption), MB_OK | style);
}

void ShowKindBox(TWinControl* window, const String& text, int kind) {
  switch (kind) {
    case 0:
    case 1:
    case 2:
      ShowBox(window, text,
              kind == 0   ? rstrConfirmation
              : kind == 1 ? rstrError
                          : rstrNotification,
              MessageBoxStyle(kind));
      break;
    // Kind 3 takes the confirmation caption but an information icon, task-modal and on top.
    // Unknown kinds show an error icon with an empty caption.
    case 3:
      ShowBox(window, text, rstrConfirmation, MB_ICONINFORMATION | MB_TASKMODAL | MB_TOPMOST);
      break;
    default:
      ShowBox(window, text, String(), MB_ICONERROR);
  }
}

// Space, carriage return and square brackets are replaced along with the path and wildcard
// characters.
bool IsFileNameForbidden(char c) {
  switch (c) {
    case '\r':
    case ' ':
    case '"':
    case '*':
    case '/':
    case ':':
    case '<':
    case '>':
    case '?':
    case '[':
    case ']':
    case '\\':
    case '|':
      return true;
    default:
      return false;
  }
}

// How a check field holds its mark.
enum class TMarkKind { Text, Integer, Float, Boolean, None };

TMarkKind MarkKindOf(const TField* field) {
  switch (field->DataType()) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
      return TMarkKind::Text;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint:
      return TMarkKind::Integer;
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
      return TMarkKind::Float;
    case ftBoolean:
      return TMarkKind::Boolean;
    default:
      return TMarkKind::None;
  }
}

// The value that holds the mark in the field.
Variant MarkValue(const TField* field, bool value) {
  // Throws for a field type that has no mark form, whereas GetCheckFldValue reads such a field as
  // unmarked.
  switch (MarkKindOf(field)) {
    case TMarkKind::Text:
      return value ? "+" : "-";
    case TMarkKind::Integer:
      return value ? 1 : 0;
    case TMarkKind::Float:
      return value ? 1.0 : 0.0;
    case TMarkKind::Boolean:
      return Variant(value);
    case TMarkKind::None:
      break;
  }
  throw Exception("TBaseForm.SetCheckFldValue: field \"" + field->FieldName() + "\" of type " +
                  FieldTypeName(field->DataType()) + " cannot hold a check mark");
}

// Writes the mark in a browsing dataset: edit, write, post; on any failure the edit is
// cancelled, so the row and the state are as they were.
void EditAndWriteMark(TDataSet* dataSet, TField* field, const Variant& mark) {
  dataSet->Edit();
  try {
    field->SetValue(mark);
    dataSet->Post();
  } catch (...) {
    dataSet->Cancel();
    throw;
  }
}

// The query whose marks go to the server, or nullptr when the dataset does not take part.
TCustomOraQuery* MirroredQuery(TDataSet* dataSet) {
  auto* query =
      dataSet && dataSet->Is<TCustomOraQuery>() ? static_cast<TCustomOraQuery*>(dataSet) : nullptr;
  // Both the ROWID_QUERY field and the GUID_SERVICE macro are needed, because CallMirror passes
  // their values.
  if (!query || !query->FindField("ROWID_QUERY") || !query->FindMacro("GUID_SERVICE"))
    return nullptr;
  return query;
}

String MirrorPackageName(const TCustomOraQuery* query) {
  const TMacro* schema = query->FindMacro("Shema");
  // Example: a Shema macro of " OWNER " gives OWNER.TEMP_SELECT_PACK, and an absent or blank macro
  // leaves the package name unqualified.
  const String owner = schema ? Trim(schema->Value()) : String();
  return owner.empty() ? "TEMP_SELECT_PACK" : owner + ".TEMP_SELECT_PACK";
}

void CallMirror(TCustomOraQuery* query, const String& procedure) {
  // The ROWID_QUERY value is read from the current row, so the dataset must still be on the row
  // that was marked.
  FreeOnExit<TOraPackage> package(TOraPackage::Create(nullptr));
  package->SetSession(query->Session());
  package->SetPackageName(MirrorPackageName(query));
  package->ExecProc(procedure, {query->MacroByName("GUID_SERVICE")->Value(), query->Name(),
                                query->FieldByName("ROWID_QUERY")->Value()});
}

String MirrorErrorText(const String& procedure, const String& message) {
  // The text names the settings file and its StoreSelect entry, so the operator can see which
  // setting is involved.
  return "uComFunctions.Set_ORDER_LINES_REPORT: Error execution TEMP_SELECT_PACK." + procedure +
         ":\r\n" + Trim(message) + "\r\n\"" + SettingsIniName + "\": [COM_SETTINGS] StoreSelect=1";
}

// Calls the mirror procedure for the change; a failure is shown and the mark stays.
void MirrorQueryMark(TCustomOraQuery* query, bool value) {
  const String procedure = value ? "INS_ORDER_LINES_REPORT" : "DEL_ORDER_LINES_REPORT";
  try {
    CallMirror(query, procedure);
  } catch (const Exception& error) {
    // The mark stays in the list: the operator is told why the server did not follow.
    ShowMessageBox(MirrorErrorText(procedure, error.Message()), "Error", 2);
  }
}

}  // namespace

void ShowMessageBox(TWinControl* window, const String& text, const String& caption, int kind) {
  // The kind chooses only the style; the caption is used as given.
  ShowBox(window, text, caption, MessageBoxStyle(kind));
}

void ShowMessageBox(const String& text, const String& caption, int kind) {
  ShowMessageBox(nullptr, text, caption, kind);
}

void ShowKindMessage(TWinControl* window, const String& text, int kind) {
  ShowKindBox(window, text, kind);
}

void ShowKindMessage(const String& text, int kind) { ShowKindBox(nullptr, text, kind); }

void CheckAssigned(const void* object, const String& text) {
  // A null object raises an exception with the given text.
  if (!object) throw Exception(text);
}

void RaiseUserBreak() { throw Exception(UserBreakText); }

bool IsUserBreak(const Exception& error) {
  // Matches the break text without regard to case, or any exception whose class name is
  // ETerminated.
  return SameText(error.Message(), UserBreakText) || String(error.ClassName()) == "ETerminated";
}

String MakeValidFileName(const String& path) {
  // Only the part after the folder is cleaned, so separators and the drive colon stay. Example:
  // C:\a\b:c?.txt becomes C:\a\b_c_.txt.
  const String folder = ExtractFilePath(path);
  String name = path.substr(folder.size());
  for (char& c : name)
    if (IsFileNameForbidden(c)) c = '_';
  return folder + name;
}

// Checked on every call: debug mode is on while Debug.ini exists in the host program folder.
bool IsDebugMode() { return FileExists(HostProgramFolder() + "Debug.ini"); }

String GetModuleFileName() {
  return ModuleFileName(reinterpret_cast<const void*>(&GetModuleFileName));
}

// ---------------------------------------------------------------------------------------------
// Check marks

bool GetCheckFldValue(TField* field) {
  Assert(field != nullptr, "TBaseForm.GetCheckFldValue: pFld=nil");
  // A text mark is "+" and a numeric mark is exactly 1; any other value, and any unsupported type,
  // reads as unmarked.
  switch (MarkKindOf(field)) {
    case TMarkKind::Text:
      return field->AsString() == "+";
    case TMarkKind::Integer:
      return field->AsLargeInt() == 1;
    case TMarkKind::Float:
      return field->AsFloat() == 1.0;
    case TMarkKind::Boolean:
      return field->AsBoolean();
    case TMarkKind::None:
      break;
  }
  return false;
}

void SetCheckFldValue(TField* field, bool value) {
  Assert(field != nullptr, "TBaseForm.SetCheckFldValue: pFld=nil");
  // Nothing is written or mirrored when the field already shows the wanted mark.
  if (GetCheckFldValue(field) == value) return;
  // The mark is built before any edit, so an unsupported field type throws with the dataset
  // untouched.
  const Variant mark = MarkValue(field, value);
  TDataSet* dataSet = field->DataSet();
  CheckAssigned(dataSet, "TBaseForm.SetCheckFldValue: pFld.DataSet=nil");
  // While the dataset is already in edit or insert, the value is only set, and posting is left to
  // whoever started the edit.
  if (dataSet->State() == dsEdit || dataSet->State() == dsInsert) {
    field->SetValue(mark);
  } else {
    // An open dataset with no rows has nothing to mark.
    if (dataSet->Active() && dataSet->IsEmpty()) return;
    EditAndWriteMark(dataSet, field, mark);
  }
  // Most lists take no part in mirroring: the settings file is read only for one that does,
  // so that marking thousands of rows does not read it once per row.
  TCustomOraQuery* query = MirroredQuery(dataSet);
  if (query && ReadStoreSelect()) MirrorQueryMark(query, value);
}

void MirrorMark(TDataSet* dataSet, bool value) {
  // Unlike SetCheckFldValue, this mirrors without reading the StoreSelect setting and writes no
  // field.
  if (TCustomOraQuery* query = MirroredQuery(dataSet)) MirrorQueryMark(query, value);
}

// ---------------------------------------------------------------------------------------------
// TAccessList

RTL_CLASS_IMPL(TAccessList, TObject)

int TAccessList::Count() const { return static_cast<int>(FItems.size()); }

TAccessHandler TAccessList::GetItems(int index) const {
  // Valid indexes run from 0 to Count() - 1.
  if (index < 0 || index >= Count())
    AssertionFailed("uComFunctions;TAccessList.GetItems: Incorrect index: i = " + IntToStr(index));
  return FItems[static_cast<size_t>(index)];
}

void TAccessList::Add(const TAccessHandler& handler) { FItems.push_back(handler); }

// ---------------------------------------------------------------------------------------------
// TKeyedRows

TKeyedRows::TKeyedRows(TDataSet* dataSet, const String& keyFields) : FDataSet(dataSet) {
  // Key field names are split on ';' alone, since the strict delimiter keeps spaces from
  // splitting. Each name is trimmed and must name a field of the dataset.
  TStringList* names = TStringList::Create();
  FreeOnExit freeNames(names);
  names->SetDelimiter(';');
  names->SetStrictDelimiter(true);
  names->SetDelimitedText(keyFields);
  for (int i = 0; i < names->Count(); ++i)
    FFields.push_back(dataSet->FieldByName(Trim(names->Strings(i))));

  // Controls stay disabled for the scan and are re-enabled through enable when the constructor is
  // left, and the current row is restored afterwards if its bookmark is still valid.
  dataSet->DisableControls();
  Finally enable([dataSet] { dataSet->EnableControls(); });
  const TBookmark current = dataSet->GetBookmark();
  // RecordCount may be negative, so it is clamped at 0 before reserving.
  FRows.reserve(static_cast<size_t>(std::max(dataSet->RecordCount(), 0)));
  // The slot count starts at 16 and only ever doubles, so it stays a power of two, which the mask
  // in SlotOf needs.
  Rehash(16);
  for (dataSet->First(); !dataSet->Eof(); dataSet->Next()) Add(RowKey(), dataSet->GetBookmark());
  if (dataSet->BookmarkValid(current)) dataSet->GotoBookmark(current);
}

void TKeyedRows::Add(String key, const TBookmark& row) {
  // The table is kept at most half full, so an empty slot always ends a probe. Example: adding a
  // ninth row to 16 slots gives (8 + 1) * 2 = 18 > 16, so the table first grows to 32.
  if ((FRows.size() + 1) * 2 > FSlots.size()) Rehash(FSlots.size() * 2);
  uint32_t& slot = FSlots[SlotOf(key)];
  // A key already present keeps its first row, and later rows with the same key are not indexed.
  if (slot != 0) return;
  FRows.push_back({std::move(key), row});
  // Slots hold the row index plus one, so 0 can mean an empty slot.
  slot = static_cast<uint32_t>(FRows.size());
}

void TKeyedRows::Rehash(size_t slots) {
  // Every slot is cleared, then each stored row is placed again under the new mask.
  FSlots.assign(slots, 0);
  for (size_t i = 0; i < FRows.size(); ++i)
    FSlots[SlotOf(FRows[i].Key)] = static_cast<uint32_t>(i + 1);
}

size_t TKeyedRows::SlotOf(const String& key) const {
  const size_t mask = FSlots.size() - 1;
  const size_t hash = std::hash<String>{}(key);
  // Linear probing from the hash stops at the slot holding the key, or at the first empty slot,
  // where Add would put it.
  for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const uint32_t row = FSlots[slot];
    if (row == 0 || FRows[row - 1].Key == key) return slot;
  }
}

String TKeyedRows::RowKey() const {
  String key;
  for (const TField* field : FFields) KeyPart(field, field->AsVariant(), key);
  return key;
}

bool TKeyedRows::ValuesKey(const Variant& keyValues, String& key) const {
  // A single value is accepted only for a one-field key. An array needs at least one element per
  // field, counted from its low bound, and any extra elements are ignored.
  if (!VarIsArray(keyValues)) return FFields.size() == 1 && KeyPart(FFields[0], keyValues, key);
  const int low = VarArrayLowBound(keyValues);
  if (VarArrayHighBound(keyValues) - low + 1 < static_cast<int>(FFields.size())) return false;
  for (size_t i = 0; i < FFields.size(); ++i) {
    if (!KeyPart(FFields[i], keyValues.GetElement(low + static_cast<int>(i)), key)) return false;
  }
  return true;
}

bool TKeyedRows::Locate(const Variant& keyValues) {
  String key;
  if (!ValuesKey(keyValues, key)) return false;
  const uint32_t row = FSlots[SlotOf(key)];
  // 0 means that no row has this key.
  if (row == 0) return false;
  FDataSet->GotoBookmark(FRows[row - 1].Row);
  return true;
}
