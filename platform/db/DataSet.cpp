/*
 * An in-memory dataset. TDataLoad collects column definitions and converted cell values into a
 * TRowStore, and TDataSet opens by fetching that store through LoadData, binding persistent or
 * default fields to its columns, and moving a cursor over visible positions. Row order and
 * filtering are layered as index vectors (FOrder, FVisible), each with a flag for the identity
 * case, so an unsorted, unfiltered dataset maps positions straight to store rows. Edits and
 * inserts work on a one-row buffer that Post copies into the store. State changes and moves reach
 * attached data sources through DataEvent, which DisableControls can hold back, and a detail
 * dataset follows its master through TMasterDataLink, refetching only when the master's fetch or
 * key values change.
 */
#include "platform/db/DataSet.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/db/DataSource.h"
#include "platform/db/FilterExpr.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Text.h"

RTL_CLASS_IMPL(TDataSet, TComponent)

std::vector<String> SplitFieldNames(const String& names) {
  // Splits on ';', trimming each name and dropping empty ones, so "ID; ;NAME;" gives ID and NAME.
  // The loop runs while start <= size, so the last piece is read, and an empty string gives an
  // empty list.
  std::vector<String> result;
  size_t start = 0;
  while (start <= names.size()) {
    size_t end = names.find(';', start);
    if (end == String::npos) end = names.size();
    String name = Trim(names.substr(start, end - start));
    if (!name.empty()) result.push_back(std::move(name));
    start = end + 1;
  }
  return result;
}

// The link of a detail dataset to its master's data source: the detail follows every change of
// the master's current row and of the master's key fields.
class TMasterDataLink : public TDataLink {
 public:
  explicit TMasterDataLink(TDataSet* detail) : FDetail(detail) {}

 protected:
  void ActiveChanged() override { FDetail->MasterChanged(); }
  void RecordChanged(TField* field) override {
    // A null field means the whole record changed. Otherwise only a change to one of MasterFields
    // makes the detail follow.
    if (field && !IsMasterField(field)) return;
    FDetail->MasterChanged();
  }
  void CheckBrowseMode() override {
    // Forwarded only when the detail is open, because CheckBrowseMode on a closed dataset fails in
    // CheckActive.
    if (FDetail->Active()) FDetail->CheckBrowseMode();
  }

 private:
  bool IsMasterField(const TField* field) const {
    // Splits MasterFields again on every call and compares names case-insensitively.
    for (const String& name : SplitFieldNames(FDetail->MasterFields()))
      if (AnsiSameText(name, field->FieldName())) return true;
    return false;
  }

  TDataSet* FDetail;
};

// --- TDataLoad ---------------------------------------------------------------------------------

int TDataLoad::AddColumn(const String& name, TFieldType type, int size, int precision, int scale,
                         bool required) {
  // Store() fixes the column kinds when it first creates the store, so every column must be added
  // before the first AppendRow.
  if (FStore) throw EDatabaseError("Columns must be described before the first row");
  TFieldDef def;
  def.Name = name;
  def.DataType = type;
  def.Size = size;
  def.Precision = precision;
  def.Scale = scale;
  def.Required = required;
  return FDefs.Add(def);
}

TRowStore& TDataLoad::Store() {
  if (!FStore) {
    std::vector<TStorageKind> kinds;
    // Each column's storage kind comes from its declared type, in declaration order.
    for (int i = 0; i < FDefs.Count(); ++i) kinds.push_back(StorageKindOf(FDefs[i].DataType));
    FStore = std::make_unique<TRowStore>(std::move(kinds));
  }
  return *FStore;
}

void TDataLoad::AppendRow() {
  TRowStore& store = Store();
  // FRow points into the newest row. Later setters fill that row until the next AppendRow.
  FRow = store.Row(store.AddRow());
}

void TDataLoad::CheckCell(int column) const {
  // Every setter checks first, so a value given before the first row, or for an index outside the
  // defs, throws instead of writing.
  if (!FRow) throw EDatabaseError("No row to set a value in");
  if (column < 0 || column >= FDefs.Count()) throw EDatabaseError("Field index out of range");
}

void TDataLoad::ConversionError(int column, std::string_view text) const {
  // Always throws, with a message naming the text, the column's type and the column's name.
  // Callers use it as their last branch.
  const TFieldDef& def = FDefs[column];
  throw EDatabaseError("'" + String(text) + "' is not a valid " + FieldTypeName(def.DataType) +
                       " value for field '" + def.Name + "'");
}

void TDataLoad::SetNull(int column) {
  CheckCell(column);
  FStore->SetNull(FRow, column);
}

void TDataLoad::SetInteger(int column, int64_t value) {
  CheckCell(column);
  switch (FStore->Kind(column)) {
    case TStorageKind::Integer:
      FStore->SetInteger(FRow, column,
                         FDefs[column].DataType == ftBoolean ? (value != 0 ? 1 : 0) : value);
      break;
    case TStorageKind::Float:
      FStore->SetFloat(FRow, column, static_cast<double>(value));
      break;
    case TStorageKind::Text:
      FStore->SetText(FRow, column, IntToStr(value));
      break;
    case TStorageKind::Variant:
      FStore->SetVariant(FRow, column, Variant(static_cast<long long>(value)));
      break;
  }
}

void TDataLoad::SetFloat(int column, double value) {
  CheckCell(column);
  switch (FStore->Kind(column)) {
    case TStorageKind::Integer:
      // NaN, infinity and magnitudes above 9.2e18, just inside the int64 range, throw. Other
      // values are rounded, for example 2.6 to 3, and any non-zero value becomes 1 in a Boolean
      // column.
      if (!std::isfinite(value) || std::fabs(value) > 9.2e18)
        ConversionError(column, FloatToStr(value));
      SetInteger(column, FDefs[column].DataType == ftBoolean ? (value != 0) : Round(value));
      break;
    case TStorageKind::Float:
      FStore->SetFloat(FRow, column, value);
      break;
    case TStorageKind::Text:
      FStore->SetText(FRow, column, FloatToStr(value));
      break;
    case TStorageKind::Variant:
      FStore->SetVariant(FRow, column, Variant(value));
      break;
  }
}

namespace {

// "YYYY-MM-DD", optionally followed by " " or "T" and "HH:MM[:SS[.fff]]".
bool ParseIsoDateTime(std::string_view text, double& value) {
  // Reads exactly `digits` decimal digits at pos, with no sign. It fails when the text is too
  // short or holds a non-digit.
  auto number = [&](size_t pos, size_t digits, int& out) {
    if (pos + digits > text.size()) return false;
    out = 0;
    for (size_t i = pos; i < pos + digits; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      out = out * 10 + (text[i] - '0');
    }
    return true;
  };
  int year, month, day, hour = 0, minute = 0, second = 0, millisecond = 0;
  // The date part must fill the first ten characters exactly, and anything after it must be a
  // time.
  if (!number(0, 4, year) || text.size() < 10 || text[4] != '-' || !number(5, 2, month) ||
      text[7] != '-' || !number(8, 2, day))
    return false;
  if (text.size() > 10) {
    // A time needs at least hours and minutes, at offsets 11 and 14. Seconds and then a fraction
    // are optional, each only after the one before.
    if ((text[10] != ' ' && text[10] != 'T') || !number(11, 2, hour) || text.size() < 16 ||
        text[13] != ':' || !number(14, 2, minute))
      return false;
    size_t pos = 16;
    if (pos < text.size()) {
      if (text[pos] != ':' || !number(pos + 1, 2, second)) return false;
      pos += 3;
      if (pos < text.size()) {
        if (text[pos] != '.') return false;
        // Up to three fraction digits are scaled to milliseconds: ".5" gives 500 and ".25" gives
        // 250. Any further characters must be digits but are dropped, so ".1239" gives 123.
        const size_t digits = std::min<size_t>(3, text.size() - pos - 1);
        if (digits == 0 || !number(pos + 1, digits, millisecond)) return false;
        for (size_t i = digits; i < 3; ++i) millisecond *= 10;
        for (size_t i = pos + 1 + digits; i < text.size(); ++i)
          if (text[i] < '0' || text[i] > '9') return false;
      }
    }
  }
  TDateTime date, time;
  // The encoders reject out-of-range parts such as month 13 or minute 60, so such text is not a
  // date.
  if (!TryEncodeDate(year, month, day, date) ||
      !TryEncodeTime(hour, minute, second, millisecond, time))
    return false;
  // Before day zero the time is subtracted, so a negative date moves further from zero as the time
  // of day grows.
  value = date + (date >= 0 ? time : -time);
  return true;
}

}  // namespace

void TDataLoad::SetText(int column, std::string_view text) {
  CheckCell(column);
  const TFieldType type = FDefs[column].DataType;
  // Text and variant columns keep the text as it is. Integer columns try an integer, then a '.'
  // decimal, then a leading T/t/Y/y or F/f/N/n in Boolean columns: "Yes" stores 1, and "2.0"
  // stores 2 through SetFloat's rounding.
  switch (FStore->Kind(column)) {
    case TStorageKind::Text:
      FStore->SetText(FRow, column, text);
      return;
    case TStorageKind::Variant:
      FStore->SetVariant(FRow, column, VarAsString8(String(text)));
      return;
    case TStorageKind::Integer: {
      int64_t number;
      double real;
      if (TryStrToInt64(String(text), number)) return SetInteger(column, number);
      if (TryStrToFloat(String(text), real, '.')) return SetFloat(column, real);
      if (type == ftBoolean && !text.empty()) {
        if (String("TtYy").find(text[0]) != String::npos) return SetInteger(column, 1);
        if (String("FfNn").find(text[0]) != String::npos) return SetInteger(column, 0);
      }
      break;
    }
    case TStorageKind::Float: {
      double real;
      const bool isDate =
          type == ftDate || type == ftTime || type == ftDateTime || type == ftTimeStamp;
      // Date columns try the ISO form first, then a plain number, which is stored as the day value
      // itself.
      if (isDate && ParseIsoDateTime(text, real)) return SetFloat(column, real);
      if (TryStrToFloat(String(text), real, '.')) return SetFloat(column, real);
      break;
    }
  }
  // Every case that stored nothing reaches this line, so text that cannot be parsed throws instead
  // of becoming null.
  ConversionError(column, text);
}

void TDataLoad::SetValue(int column, const Variant& value) {
  CheckCell(column);
  // Null and empty clear the cell. A Variant column keeps the value unchanged, and other values go
  // through the typed setter for their variant type, dates as their double day value.
  if (VarIsNull(value) || VarIsEmpty(value)) return SetNull(column);
  if (FStore->Kind(column) == TStorageKind::Variant) return FStore->SetVariant(FRow, column, value);
  if (VarIsOrdinal(value)) return SetInteger(column, value.AsInt64());
  if (VarIsFloat(value) || VarType(value) == varDate) return SetFloat(column, value.AsDouble());
  if (VarIsStr(value)) return SetText(column, value.AsString());
  ConversionError(column, VarTypeAsText(VarType(value)));
}

// --- construction ------------------------------------------------------------------------------

TDataSet::TDataSet() = default;
TDataSet::~TDataSet() = default;

void TDataSet::Destroy() {
  Close();
  while (!FDataSources.empty()) FDataSources.back()->SetDataSet(nullptr);
  FMasterLink.reset();
  // Fields are freed from the back, each first taken out of the list and unlinked from this
  // dataset.
  while (!FFields.FList.empty()) {
    TField* field = FFields.FList.back();
    FFields.FList.pop_back();
    field->FDataSet = nullptr;
    field->Free();
  }
  inherited::Destroy();
}

void TDataSet::Notification(TComponent* component, TOperation operation) {
  inherited::Notification(component, operation);
  // When the master's data source is being removed, the link lets go of it, so the detail keeps no
  // pointer to it.
  if (operation == TOperation::opRemove && FMasterLink && component == FMasterLink->DataSource())
    FMasterLink->SetDataSource(nullptr);
}

void TDataSet::CheckActive() const {
  if (!Active()) Error("Cannot perform this operation on a closed dataset");
}

void TDataSet::CheckInactive() const {
  if (Active()) Error("Cannot perform this operation on an open dataset");
}

// --- opening and closing -----------------------------------------------------------------------

void TDataSet::SetActive(bool value) {
  // Opening runs BeforeOpen, fetch and bind, then the browse state, AfterOpen, and AfterScroll
  // only when a row is current. The state is set after OpenCursor, so a failed open leaves the
  // dataset inactive.
  if (value == Active()) return;
  if (value) {
    DoEvent(BeforeOpen);
    OpenCursor();
    SetState(dsBrowse);
    DoEvent(AfterOpen);
    if (!IsEmpty()) DoEvent(AfterScroll);
    return;
  }
  // A dataset that is being destroyed closes without its events: their handlers may belong to
  // a window that is going too.
  const bool events = !HasState(csDestroying);
  if (events) DoEvent(BeforeClose);
  // The state goes inactive before the rows are freed, so deUpdateState reaches the controls while
  // the store still exists.
  SetState(dsInactive);
  CloseCursor();
  if (events) DoEvent(AfterClose);
}

// LoadData fills a fresh TDataLoad, and its defs and store are handed out. The current store is
// untouched until the caller swaps them in, so a failing load keeps the open rows.
std::unique_ptr<TRowStore> TDataSet::Fetch(TFieldDefs& defs) {
  TDataLoad load;
  LoadData(load);
  load.Store();  // a result without rows still has its columns
  defs = std::move(load.FDefs);
  return std::move(load.FStore);
}

void TDataSet::OpenCursor() {
  // A detail takes its master's key values before LoadData runs.
  if (FMasterLink && FMasterLink->Active() && !FMasterFields.empty())
    TakeMasterValues(MasterValues());
  TFieldDefs defs;
  std::unique_ptr<TRowStore> store = Fetch(defs);
  const bool create = FFields.Count() == 0;
  // Without fields, default ones are made, one per column. Persistent fields are checked against
  // the new columns before anything is replaced, so a mismatch throws with the dataset still
  // closed.
  if (!create) CheckBindable(defs);
  FFieldDefs = std::move(defs);
  FStore = std::move(store);
  try {
    BindFields(FFieldDefs, create);
    SetupCalcStore();
    // The edit buffer is one row of Stride() 64-bit slots. Edit copies a row into it and Post
    // copies it back.
    FEditRow.assign(FStore->Stride(), 0);
    FFilterExpr = FFiltered ? CompileFilter(FFilterText) : nullptr;
    RebuildVisibleRows();
  } catch (...) {
    // A failure while binding, building the calc store or building the visible rows closes the
    // cursor again, leaving no half-bound store.
    CloseCursor();
    throw;
  }
  const int count = VisibleCount();
  // Opens on the first visible row, or on none (-1) when no rows are visible. Bof is true after
  // every open.
  SetCursor(count > 0 ? 0 : -1);
  FBof = true;
  FEof = count == 0;
}

void TDataSet::CloseCursor() {
  FFilterExpr.reset();
  // Default fields belong to the open cursor and go with it. Persistent fields stay, with their
  // column reset to -1 until the next open.
  if (FDefaultFields) DestroyDynamicFields();
  for (TField* field : FFields) field->FColumn = -1;
  FDefaultFields = false;
  FCalcStore.reset();
  FCalcValid = false;
  FStore.reset();
  FEditRow.clear();
  FOrder.clear();
  FOrderIsIdentity = true;
  FVisible.clear();
  FVisibleIsOrder = true;
  FPositions.clear();
  FPositionsValid = false;
  FCursor = -1;
  FActiveRow = nullptr;
  FActiveKey = kNoRow;
  FBof = FEof = true;
}

namespace {

bool IsTextKind(TStorageKind kind) { return kind == TStorageKind::Text; }

// Whether a field of the type can read and write a column held as `kind`.
bool Bindable(TFieldType fieldType, TStorageKind kind) {
  // Text and non-text storage do not mix unless either side is Variant. An integer field over a
  // float column binds, but a string field over it does not.
  const TStorageKind wanted = StorageKindOf(fieldType);
  if (wanted == TStorageKind::Variant || kind == TStorageKind::Variant) return true;
  return IsTextKind(wanted) == IsTextKind(kind);
}

}  // namespace

void TDataSet::CheckBindable(const TFieldDefs& defs) const {
  for (const TField* field : FFields) {
    // Only data fields are checked. Calculated and lookup fields live in the separate calc store.
    if (field->FFieldKind != fkData) continue;
    const int index = defs.IndexOf(field->FFieldName);
    if (index < 0) Error("Field '" + field->FFieldName + "' not found");
    const TFieldDef& def = defs[index];
    if (!Bindable(field->FDataType, StorageKindOf(def.DataType)))
      Error("Type mismatch for field '" + field->DisplayName() + "', expecting: " +
            FieldTypeName(field->FDataType) + " actual: " + FieldTypeName(def.DataType));
  }
}

void TDataSet::BindFields(const TFieldDefs& defs, bool create) {
  FDefaultFields = create;
  if (!create) {
    for (TField* field : FFields) {
      if (field->FFieldKind != fkData) continue;
      // Persistent fields find their column by name. CheckBindable has already made sure each one
      // exists, and the defs[] index below relies on that.
      field->FColumn = defs.IndexOf(field->FFieldName);
      field->FStorage = StorageKindOf(defs[field->FColumn].DataType);
      if (field->FSize == 0) field->FSize = defs[field->FColumn].Size;
    }
    return;
  }
  for (int i = 0; i < defs.Count(); ++i) {
    const TFieldDef& def = defs[i];
    const TClass cls = DefaultFieldClass(def.DataType);
    if (!cls)
      Error("Field '" + def.Name + "' is of an unsupported type " + FieldTypeName(def.DataType));
    auto* field = static_cast<TField*>(TComponent::CreateComponent(cls, this));
    field->FFieldName = def.Name;
    field->FDataType = def.DataType;
    // Only default fields over text columns take a size; other kinds get 0.
    field->FSize = StorageKindOf(def.DataType) == TStorageKind::Text ? def.Size : 0;
    field->FRequired = def.Required;
    field->FColumn = i;
    field->FStorage = StorageKindOf(def.DataType);
    AttachField(field);
  }
}

void TDataSet::DestroyDynamicFields() {
  std::vector<TField*> fields;
  // The list is swapped out first, so FFields is already empty while the fields are freed.
  fields.swap(FFields.FList);
  for (TField* field : fields) {
    field->FDataSet = nullptr;
    field->Free();
  }
}

void TDataSet::SetupCalcStore() {
  std::vector<TStorageKind> kinds;
  for (TField* field : FFields) {
    if (field->FFieldKind == fkData) continue;
    // Non-data fields are numbered among themselves in field order. With fields ID, Calc1, NAME
    // and Calc2, Calc1 gets calc column 0 and Calc2 column 1.
    field->FColumn = static_cast<int>(kinds.size());
    field->FStorage = StorageKindOf(field->FDataType);
    kinds.push_back(field->FStorage);
  }
  FCalcStore.reset();
  FCalcValid = false;
  // With no such fields there is no calc store, and EnsureCalculated returns at once.
  if (kinds.empty()) return;
  FCalcStore = std::make_unique<TRowStore>(std::move(kinds), 0);
  FCalcStore->AddRow();
}

void TDataSet::AttachField(TField* field) {
  field->FDataSet = this;
  FFields.FList.push_back(field);
}

void TDataSet::DetachField(TField* field) {
  auto& list = FFields.FList;
  list.erase(std::remove(list.begin(), list.end(), field), list.end());
  field->FDataSet = nullptr;
}

TField* TDataSet::FieldByName(const String& name) const {
  TField* field = FindField(name);
  if (!field) Error("Field '" + name + "' not found");
  return field;
}

void TDataSet::Refresh() {
  CheckBrowseMode();
  DoEvent(BeforeRefresh);
  const int recNo = RecNo();
  InternalRefresh();
  FCalcValid = false;
  const int count = VisibleCount();
  // Keeps the record number, clamped to the new count. At RecNo 8 with 5 rows left, the cursor
  // lands on position 4, and with no current row it goes to the first.
  SetCursor(count == 0 ? -1 : std::clamp(recNo, 1, count) - 1);
  FBof = FEof = count == 0;
  DataEvent(deDataSetChange);
  DoEvent(AfterRefresh);
}

namespace {

// Compares count, types and case-insensitive names in order. Sizes are not compared.
bool SameColumns(const TFieldDefs& a, const TFieldDefs& b) {
  if (a.Count() != b.Count()) return false;
  for (int i = 0; i < a.Count(); ++i)
    if (a[i].DataType != b[i].DataType || !AnsiSameText(a[i].Name, b[i].Name)) return false;
  return true;
}

}  // namespace

void TDataSet::InternalRefresh() {
  TFieldDefs defs;
  std::unique_ptr<TRowStore> store = Fetch(defs);
  // With unchanged columns the fields keep their bindings. Only a changed layout rebinds them,
  // recreates default fields and sends deLayoutChange.
  const bool sameColumns = SameColumns(defs, FFieldDefs);
  // Persistent fields are checked before the swap, so an incompatible result throws with the old
  // rows still in place.
  if (!sameColumns && !FDefaultFields) CheckBindable(defs);
  std::unique_ptr<TFilterExpr> filter;
  FStore = std::move(store);
  FFieldDefs = std::move(defs);
  FEditRow.assign(FStore->Stride(), 0);
  // A refetch drops any order: the new store's rows start out in identity order.
  FOrder.clear();
  FOrderIsIdentity = true;
  FActiveRow = nullptr;
  FActiveKey = kNoRow;
  FCalcValid = false;
  if (!sameColumns) {
    if (FDefaultFields) DestroyDynamicFields();
    BindFields(FFieldDefs, FDefaultFields);
    SetupCalcStore();
    FFilterExpr = FFiltered ? CompileFilter(FFilterText) : nullptr;
    DataEvent(deLayoutChange);
  }
  RebuildVisibleRows();
}

// --- rows and cursor ---------------------------------------------------------------------------

int TDataSet::VisibleCount() const {
  if (!FStore) return 0;
  // A filtered dataset counts FVisible. Otherwise it counts FOrder, or the store's rows while the
  // order is still identity.
  if (!FVisibleIsOrder) return static_cast<int>(FVisible.size());
  return FOrderIsIdentity ? static_cast<int>(FStore->RowCount()) : static_cast<int>(FOrder.size());
}

uint32_t TDataSet::RowAt(int position) const {
  // Maps a visible position to a store row through the same layers, without a bounds check.
  // Callers keep the position below VisibleCount().
  const auto index = static_cast<size_t>(position);
  if (!FVisibleIsOrder) return FVisible[index];
  return FOrderIsIdentity ? static_cast<uint32_t>(position) : FOrder[index];
}

int TDataSet::PositionOf(uint32_t row) const {
  if (!FStore || row >= FStore->RowCount()) return -1;
  if (FVisibleIsOrder && FOrderIsIdentity) return static_cast<int>(row);
  // The inverse map is rebuilt lazily into FPositions in one pass over the visible rows. Hidden
  // and deleted rows stay -1, and the identity case needs no table.
  if (!FPositionsValid) {
    FPositions.assign(FStore->RowCount(), -1);
    const int count = VisibleCount();
    for (int position = 0; position < count; ++position) FPositions[RowAt(position)] = position;
    FPositionsValid = true;
  }
  return FPositions[row];
}

void TDataSet::MaterializeOrder() {
  // Turns the implicit identity order into an explicit 0..n-1 vector before an insert or delete
  // first changes it.
  if (!FOrderIsIdentity) return;
  FOrder.resize(FStore->RowCount());
  std::iota(FOrder.begin(), FOrder.end(), 0u);
  FOrderIsIdentity = false;
}

void TDataSet::SetCursor(int position) {
  FCursor = position;
  SyncActiveRow();
}

void TDataSet::SyncActiveRow() {
  if (FCursor < 0 || !FStore) {
    FActiveRow = nullptr;
    FActiveKey = kNoRow;
    return;
  }
  // FActiveKey names the store row, and the calculated values are cached under that key.
  const uint32_t row = RowAt(FCursor);
  FActiveRow = FStore->Row(row);
  FActiveKey = row;
}

int TDataSet::RecNo() const {
  // During an insert, the record number is the position the new row will take.
  if (FState == dsInsert) return FInsertPosition + 1;
  return FCursor + 1;
}

void TDataSet::SetRecNo(int value) {
  CheckBrowseMode();
  // Out-of-range values and the current record return at once, without events.
  if (value < 1 || value > VisibleCount() || value == RecNo()) return;
  DoEvent(BeforeScroll);
  SetCursor(value - 1);
  FBof = FEof = false;
  DataEvent(deDataSetChange);
  DoEvent(AfterScroll);
}

int TDataSet::RecordCount() const { return Active() ? VisibleCount() : 0; }

// An insert in progress counts as not empty, even when there are no rows.
bool TDataSet::IsEmpty() const { return FState != dsInsert && VisibleCount() == 0; }

void TDataSet::First() {
  CheckBrowseMode();
  DoEvent(BeforeScroll);
  const int count = VisibleCount();
  SetCursor(count > 0 ? 0 : -1);
  FBof = true;
  FEof = count == 0;
  DataEvent(deDataSetChange);
  DoEvent(AfterScroll);
}

void TDataSet::Last() {
  CheckBrowseMode();
  DoEvent(BeforeScroll);
  const int count = VisibleCount();
  // On an empty dataset count-1 is -1, meaning no current row, with both Bof and Eof true.
  SetCursor(count - 1);
  FEof = true;
  FBof = count == 0;
  DataEvent(deDataSetChange);
  DoEvent(AfterScroll);
}

int TDataSet::MoveBy(int distance) {
  CheckBrowseMode();
  DoEvent(BeforeScroll);
  // BeforeScroll fires even when nothing moves. A move toward an end already reached returns 0,
  // with no data event and no AfterScroll.
  if (distance == 0 || (distance > 0 && FEof) || (distance < 0 && FBof)) return 0;
  const int count = VisibleCount();
  FBof = FEof = false;
  int target = FCursor + distance;
  // The target is clamped to 0..count-1, and the end it hits is flagged. From position 3 of 5,
  // MoveBy(10) lands on 4, sets Eof and returns 1.
  if (target >= count) {
    target = count - 1;
    FEof = true;
  }
  if (target < 0) {
    target = count > 0 ? 0 : -1;
    FBof = true;
  }
  const int moved = target - FCursor;
  SetCursor(target);
  // Reaching an end sends a full change, while a plain move sends deDataSetScroll with the
  // distance moved.
  if (FBof || FEof)
    DataEvent(deDataSetChange);
  else
    DataEvent(deDataSetScroll, moved);
  DoEvent(AfterScroll);
  return moved;
}

// --- states and editing ------------------------------------------------------------------------

void TDataSet::SetState(TDataSetState state) {
  if (state == FState) return;
  FState = state;
  // Each real change of state clears FModified. Setting the same state again does nothing and
  // sends no event.
  FModified = false;
  DataEvent(deUpdateState);
}

void TDataSet::CheckBrowseMode() {
  CheckActive();
  // Controls first flush pending edits into the fields. Then the row is posted if a data field
  // changed, or cancelled otherwise.
  DataEvent(deCheckBrowseMode);
  if (FState != dsEdit && FState != dsInsert) return;
  DataEvent(deUpdateRecord);
  if (FModified)
    Post();
  else
    Cancel();
}

void TDataSet::Edit() {
  if (FState == dsEdit || FState == dsInsert) return;
  CheckActive();
  // On an empty dataset, Edit turns into Insert.
  if (VisibleCount() == 0) return Insert();
  if (!CanModify()) Error("Cannot modify a read-only dataset");
  DoEvent(BeforeEdit);
  std::copy(FActiveRow, FActiveRow + FStore->Stride(), FEditRow.begin());
  // Fields read from the copy, and the store row stays as it was until Post, so Cancel has nothing
  // to restore.
  FActiveRow = FEditRow.data();
  FActiveKey = kEditRow;
  FCalcValid = false;
  SetState(dsEdit);
  DataEvent(deRecordChange);
  DoEvent(AfterEdit);
}

void TDataSet::BeginInsert(bool append) {
  CheckBrowseMode();
  if (!CanModify()) Error("Cannot modify a read-only dataset");
  DoEvent(BeforeInsert);
  DoEvent(BeforeScroll);
  FCursorBeforeInsert = FCursor;
  // Insert places the row at the cursor, or at position 0 when there is no cursor. Append places
  // it at the end, so with 5 visible rows it uses position 5.
  FInsertPosition = append ? VisibleCount() : std::max(FCursor, 0);
  FStore->ClearRow(FEditRow.data());
  FActiveRow = FEditRow.data();
  FActiveKey = kEditRow;
  FCalcValid = false;
  SetState(dsInsert);
  try {
    DoEvent(OnNewRecord);
  } catch (...) {
    // If OnNewRecord throws, the previous cursor and the browse state are restored.
    SetCursor(FCursorBeforeInsert);
    SetState(dsBrowse);
    throw;
  }
  // Values that OnNewRecord sets do not count as changes, so CheckBrowseMode cancels an untouched
  // new row instead of posting it.
  FModified = false;
  DataEvent(deDataSetChange);
  DoEvent(AfterInsert);
  DoEvent(AfterScroll);
}

void TDataSet::Insert() { BeginInsert(false); }
void TDataSet::Append() { BeginInsert(true); }

void TDataSet::Post() {
  CheckActive();
  if (FState != dsEdit && FState != dsInsert) Error("Dataset not in edit or insert mode");
  DataEvent(deUpdateRecord);
  DataEvent(deCheckBrowseMode);
  DoEvent(BeforePost);
  // A required, writable data field that is still null stops the post before any row is written.
  for (const TField* field : FFields)
    if (field->FRequired && !field->FReadOnly && field->FFieldKind == fkData && field->IsNull())
      DatabaseError("Field '" + field->DisplayName() + "' must have a value");
  uint32_t row;
  int position;
  if (FState == dsEdit) {
    position = FCursor;
    row = RowAt(position);
  } else {
    position = FInsertPosition;
    // The new row goes into the order before the row now at its place (or at the end).
    MaterializeOrder();
    row = FStore->AddRow();
    const int count = VisibleCount();
    size_t orderIndex = FOrder.size();
    if (position < count) {
      const uint32_t before = RowAt(position);
      // The search is linear in the row count. With order [2,0,1] and position 1, new row 3 goes
      // before row 0, giving [2,3,0,1].
      orderIndex =
          static_cast<size_t>(std::find(FOrder.begin(), FOrder.end(), before) - FOrder.begin());
    }
    FOrder.insert(FOrder.begin() + static_cast<std::ptrdiff_t>(orderIndex), row);
    if (!FVisibleIsOrder) FVisible.insert(FVisible.begin() + position, row);
    InvalidatePositions();
  }
  // The edit buffer reaches the store only after the order is updated.
  std::copy(FEditRow.begin(), FEditRow.end(), FStore->Row(row));
  AfterPostRow(row, position);
  SetState(dsBrowse);
  DataEvent(deDataSetChange);
  DoEvent(AfterPost);
}

void TDataSet::AfterPostRow(uint32_t row, int position) {
  // A posted row that no longer passes the filter leaves the visible rows; the cursor stays at
  // its place, on the row that follows.
  if (!FVisibleIsOrder && !RowPasses(row)) RemoveVisibleAt(position);
  const int count = VisibleCount();
  // The cursor stays at the posted position, clamped to the rows that are left.
  SetCursor(count == 0 ? -1 : std::min(position, count - 1));
  FBof = FEof = count == 0;
  FCalcValid = false;
}

void TDataSet::RemoveVisibleAt(int position) {
  FVisible.erase(FVisible.begin() + position);
  InvalidatePositions();
}

void TDataSet::Cancel() {
  if (FState != dsEdit && FState != dsInsert) return;
  DataEvent(deCheckBrowseMode);
  DoEvent(BeforeCancel);
  // Cancelling an insert returns to the row that was current before it. For an edit, SetCursor
  // simply points the active row back at the store row.
  if (FState == dsInsert) FCursor = FCursorBeforeInsert;
  const int count = VisibleCount();
  SetCursor(count == 0 ? -1 : std::clamp(FCursor, 0, count - 1));
  FCalcValid = false;
  SetState(dsBrowse);
  DataEvent(deDataSetChange);
  DoEvent(AfterCancel);
}

void TDataSet::Delete() {
  CheckActive();
  // Deleting during an insert only cancels the insert.
  if (FState == dsInsert) return Cancel();
  if (VisibleCount() == 0) Error("Cannot perform this operation on an empty dataset");
  if (!CanModify()) Error("Cannot modify a read-only dataset");
  DataEvent(deCheckBrowseMode);
  DoEvent(BeforeDelete);
  DoEvent(BeforeScroll);
  const int position = FCursor;
  const uint32_t row = RowAt(position);
  MaterializeOrder();
  // Only the order and visible vectors lose the row; the store keeps it. Bookmarks to it then fail
  // in PositionOf.
  FOrder.erase(std::find(FOrder.begin(), FOrder.end(), row));
  if (!FVisibleIsOrder) FVisible.erase(FVisible.begin() + position);
  InvalidatePositions();
  const int count = VisibleCount();
  // The cursor keeps its position, now on the next row, or on the new last row when the last one
  // was deleted.
  SetCursor(count == 0 ? -1 : std::min(position, count - 1));
  FBof = FEof = count == 0;
  FCalcValid = false;
  SetState(dsBrowse);
  DataEvent(deDataSetChange);
  DoEvent(AfterDelete);
  DoEvent(AfterScroll);
}

void TDataSet::InsertOrAppendRecord(std::initializer_list<Variant> values, bool append) {
  BeginInsert(append);
  try {
    int index = 0;
    for (const Variant& value : values) {
      // Values go to the fields in field order. Extra values are ignored, and fields without a
      // value keep the cleared new row's contents. Any failure cancels the insert and rethrows.
      if (index >= FFields.Count()) break;
      FFields[index++]->SetValue(value);
    }
    Post();
  } catch (...) {
    Cancel();
    throw;
  }
}

void TDataSet::AppendRecord(std::initializer_list<Variant> values) {
  InsertOrAppendRecord(values, true);
}

void TDataSet::InsertRecord(std::initializer_list<Variant> values) {
  InsertOrAppendRecord(values, false);
}

void TDataSet::FieldChanged(TField* field) {
  // Only changes to data fields mark the row modified. In dsCalcFields, writes to calculated
  // fields send no deFieldChange.
  if (field->FFieldKind == fkData) {
    FModified = true;
    FCalcValid = false;
  }
  if (FState != dsCalcFields) DataEvent(deFieldChange, reinterpret_cast<intptr_t>(field));
}

// --- calculated fields -------------------------------------------------------------------------

void TDataSet::EnsureCalculated() const {
  if (FCalculating || !FCalcStore) return;
  // Recalculates only when the cached values belong to another row or were invalidated.
  // FCalculating stops a read made during the calculation from starting it again.
  if (FCalcValid && FCalcKey == FActiveKey) return;
  const_cast<TDataSet*>(this)->Calculate();
}

void TDataSet::Calculate() {
  FCalcStore->ResetValues();
  FCalcStore->ClearRow(FCalcStore->Row(0));
  FCalcKey = FActiveKey;
  // The row is marked valid before any work is done, so with no active row the calculated fields
  // keep the cleared values.
  FCalcValid = true;
  if (!FActiveRow) return;
  const TDataSetState saved = FState;
  // dsCalcFields lets the lookups and OnCalcFields write the calculated fields without marking the
  // row modified, which FieldChanged checks.
  FState = dsCalcFields;
  FCalculating = true;
  try {
    for (TField* field : FFields) {
      if (field->FFieldKind != fkLookup || !field->FLookupDataSet ||
          !field->FLookupDataSet->Active())
        continue;
      const std::vector<TField*> keys = FieldList(field->FKeyFields);
      Variant keyValues;
      // One key passes its value as it is. Several keys pass a variant array in FKeyFields order.
      if (keys.size() == 1) {
        keyValues = keys[0]->Value();
      } else {
        keyValues = VarArrayCreate(0, static_cast<int>(keys.size()) - 1, varVariant);
        for (size_t i = 0; i < keys.size(); ++i)
          keyValues.SetElement(static_cast<int>(i), keys[i]->Value());
      }
      field->SetValue(field->FLookupDataSet->Lookup(field->FLookupKeyFields, keyValues,
                                                    field->FLookupResultField));
    }
    DoEvent(OnCalcFields);
  } catch (...) {
    FState = saved;
    FCalculating = false;
    FCalcValid = false;  // calculate again at the next read
    throw;
  }
  FState = saved;
  FCalculating = false;
}

// --- data sources and controls -----------------------------------------------------------------

void TDataSet::AddDataSource(TDataSource* source) { FDataSources.push_back(source); }

void TDataSet::RemoveDataSource(TDataSource* source) {
  FDataSources.erase(std::remove(FDataSources.begin(), FDataSources.end(), source),
                     FDataSources.end());
}

void TDataSet::DataEvent(TDataEvent event, intptr_t info) {
  // While controls are disabled, events are dropped. Only a layout change or a close is
  // remembered, so EnableControls then sends deLayoutChange instead of deDataSetChange.
  if (FDisableCount > 0) {
    if (event == deLayoutChange || (event == deUpdateState && FState == dsInactive))
      FEnableEvent = deLayoutChange;
    return;
  }
  if (FDataSources.empty()) return;
  if (FDataSources.size() == 1) return FDataSources[0]->DataEvent(event, info);
  // A handler may detach sources: tell only those still attached.
  const std::vector<TDataSource*> sources = FDataSources;
  for (TDataSource* source : sources)
    if (std::find(FDataSources.begin(), FDataSources.end(), source) != FDataSources.end())
      source->DataEvent(event, info);
}

void TDataSet::DisableControls() {
  // Calls nest. Only the outermost one records the state and resets the pending event.
  if (FDisableCount == 0) {
    FDisableState = FState;
    FEnableEvent = deDataSetChange;
  }
  ++FDisableCount;
}

void TDataSet::EnableControls() {
  if (FDisableCount == 0) return;
  if (--FDisableCount > 0) return;
  // The last EnableControls reports any state change made in between, then the one pending event,
  // unless the dataset was or is closed.
  if (FDisableState != FState) DataEvent(deUpdateState);
  if (FDisableState != dsInactive && FState != dsInactive) DataEvent(FEnableEvent);
}

// --- bookmarks ---------------------------------------------------------------------------------

TBookmark TDataSet::GetBookmark() const {
  // There is no bookmark without a current stored row, and a row being inserted has none yet.
  if (!Active() || FCursor < 0 || FState == dsInsert) return {};
  // The bookmark holds the store's id and a store row, so it survives reordering and filtering but
  // is valid only while that store is current.
  return {FStore->Id(), RowAt(FCursor)};
}

bool TDataSet::BookmarkValid(const TBookmark& bookmark) const {
  return Active() && !bookmark.Empty() && bookmark.Store == FStore->Id() &&
         PositionOf(bookmark.Row) >= 0;
}

void TDataSet::GotoBookmark(const TBookmark& bookmark) {
  CheckBrowseMode();
  if (!BookmarkValid(bookmark)) Error("Record not found");
  DoEvent(BeforeScroll);
  SetCursor(PositionOf(bookmark.Row));
  FBof = FEof = false;
  DataEvent(deDataSetChange);
  DoEvent(AfterScroll);
}

int TDataSet::CompareBookmarks(const TBookmark& a, const TBookmark& b) const {
  if (a == b) return 0;
  if (a.Empty()) return -1;
  if (b.Empty()) return 1;
  const int pa = BookmarkValid(a) ? PositionOf(a.Row) : -1;
  const int pb = BookmarkValid(b) ? PositionOf(b.Row) : -1;
  // Valid bookmarks compare by visible position. Otherwise they compare by store row, so rows that
  // are now hidden or deleted still get an answer.
  if (pa >= 0 && pb >= 0) return pa < pb ? -1 : 1;
  return a.Row < b.Row ? -1 : (a.Row > b.Row ? 1 : 0);
}

// --- reading other rows ------------------------------------------------------------------------

TDataSet::TActiveRecordScope::TActiveRecordScope(TDataSet* dataSet, int recNo)
    : FDataSet(dataSet), FSavedRow(dataSet->FActiveRow), FSavedKey(dataSet->FActiveKey) {
  const int position = recNo - 1;
  const bool editing = dataSet->FState == dsEdit || dataSet->FState == dsInsert;
  // Points the active row at another record for the scope's lifetime without moving the cursor.
  // The row being edited keeps the unposted values, and a record number out of range gives no row.
  if (editing && position == dataSet->FCursor) return;
  if (position < 0 || position >= dataSet->VisibleCount()) {
    dataSet->FActiveRow = nullptr;
    dataSet->FActiveKey = kNoRow;
    return;
  }
  const uint32_t row = dataSet->RowAt(position);
  dataSet->FActiveRow = dataSet->FStore->Row(row);
  dataSet->FActiveKey = row;
}

TDataSet::TActiveRecordScope::~TActiveRecordScope() {
  // Restores the row and key taken at construction, whatever the scope pointed at.
  FDataSet->FActiveRow = FSavedRow;
  FDataSet->FActiveKey = FSavedKey;
}

size_t TDataSet::BufferMemoryUsed() const {
  size_t bytes = FStore ? FStore->MemoryUsed() : 0;
  if (FCalcStore) bytes += FCalcStore->MemoryUsed();
  // Capacities are counted, not sizes, so reserved but unused room in these vectors is included.
  bytes += (FOrder.capacity() + FVisible.capacity()) * sizeof(uint32_t) +
           FPositions.capacity() * sizeof(int32_t) + FEditRow.capacity() * sizeof(uint64_t);
  return bytes;
}

// --- master/detail -----------------------------------------------------------------------------

TDataSource* TDataSet::MasterSource() const {
  return FMasterLink ? FMasterLink->DataSource() : nullptr;
}

void TDataSet::SetMasterSource(TDataSource* source) {
  if (source == MasterSource()) return;
  // The new master must not follow this dataset, directly or through other masters.
  int guard = 0;
  // Walks the new master's own chain of masters. Finding this dataset, or taking more than 1000
  // steps, refuses the link.
  for (const TDataSet* master = source ? source->DataSet() : nullptr; master;
       master = master->MasterSource() ? master->MasterSource()->DataSet() : nullptr)
    if (master == this || ++guard > 1000) Error("Circular datalinks are not allowed");
  if (TDataSource* old = MasterSource()) RemoveFreeNotification(old);
  if (!FMasterLink) FMasterLink = std::make_unique<TMasterDataLink>(this);
  if (source) FreeNotification(source);
  // Clearing the taken store makes the next MasterChanged fetch again.
  FTakenMasterStore = 0;
  FMasterLink->SetDataSource(source);
}

void TDataSet::SetMasterFields(const String& value) {
  FMasterFields = value;
  FTakenMasterStore = 0;
  MasterChanged();
}

void TDataSet::SetDetailFields(const String& value) {
  FDetailFields = value;
  FTakenMasterStore = 0;
  MasterChanged();
}

std::vector<TMasterValue> TDataSet::MasterValues() const {
  const TDataSet* master = FMasterLink->DataSet();
  // Master and detail names pair up by position. A master name without a partner gets an empty
  // DetailField, and an empty master gives null values.
  const std::vector<String> masterNames = SplitFieldNames(FMasterFields);
  const std::vector<String> detailNames = SplitFieldNames(FDetailFields);
  const bool hasRow = !master->IsEmpty();
  std::vector<TMasterValue> values;
  for (size_t i = 0; i < masterNames.size(); ++i) {
    TMasterValue value;
    value.MasterField = masterNames[i];
    if (i < detailNames.size()) value.DetailField = detailNames[i];
    // FieldByName throws for a master field name the master does not have.
    const TField* field = master->FieldByName(masterNames[i]);
    value.Value = hasRow ? field->Value() : Null();
    values.push_back(std::move(value));
  }
  return values;
}

void TDataSet::TakeMasterValues(const std::vector<TMasterValue>& values) {
  const TDataSet* master = FMasterLink->DataSet();
  // Records which master fetch and which key values the detail's rows belong to, for
  // FollowsMasterAlready.
  FTakenMasterStore = master->FStore ? master->FStore->Id() : 0;
  FTakenMasterValues.clear();
  for (const TMasterValue& value : values) FTakenMasterValues.push_back(value.Value);
  ApplyMasterValues(values);
}

// The rows of the last fetch are still the master's: the same fetch of the master and the same
// key values. Then ticking a group, posting, or scanning the master with its controls disabled
// does not make the detail read all its rows again.
bool TDataSet::FollowsMasterAlready(const std::vector<TMasterValue>& values) const {
  const TDataSet* master = FMasterLink->DataSet();
  // A different master store id, as after the master fetched again, always means fetching again.
  if (!master->FStore || master->FStore->Id() != FTakenMasterStore) return false;
  if (values.size() != FTakenMasterValues.size()) return false;
  for (size_t i = 0; i < values.size(); ++i) {
    const Variant& taken = FTakenMasterValues[i];
    const Variant& value = values[i].Value;
    // A null matches only a null, and other values must compare equal.
    if (VarIsNull(taken) != VarIsNull(value)) return false;
    if (!VarIsNull(value) && VarCompareValue(taken, value) != vrEqual) return false;
  }
  return true;
}

void TDataSet::MasterChanged() {
  // Nothing happens until both datasets are open and MasterFields is set. Unchanged keys then stop
  // at the next check, before any pending edit is touched.
  if (!FMasterLink || !FMasterLink->Active() || !Active() || FMasterFields.empty()) return;
  const std::vector<TMasterValue> values = MasterValues();
  if (FollowsMasterAlready(values)) return;
  // A pending edit in the detail is posted or cancelled before its rows are replaced.
  CheckBrowseMode();
  TakeMasterValues(values);
  try {
    InternalRefresh();
  } catch (...) {
    FTakenMasterStore = 0;  // the rows are not those of the values taken: the next change fetches
    throw;
  }
  FCalcValid = false;
  const int count = VisibleCount();
  // The detail always lands on its first row after following its master.
  SetCursor(count > 0 ? 0 : -1);
  FBof = true;
  FEof = count == 0;
  DataEvent(deDataSetChange);
  DoEvent(AfterScroll);
}
