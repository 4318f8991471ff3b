/*
 * Builds what a host hands to an exported function, runs one call under a scripted headless
 * operator, and records how the host's objects and the environment look before and after.
 * THostObjects creates only the object its row's host kind asks for (a list, an ID text, an item
 * or a dataset) and mirrors it into the THostCall that gets passed. It frees what it created when
 * it is destroyed. State renders the passed object as text so that the before and after snapshots
 * can be compared. CallExport ties these steps together, and SettingsFilesFault checks the
 * database folder for leftover temporary files and settings lines that are not whole.
 */
#include "SafetyFixture.h"

#include <filesystem>
#include <sstream>

#include "platform/rtl/SysUtils.h"
#include "src/ComUnits/uComFormGFG.h"
#include "src/ComUnits/uLocalSettings.h"

namespace {

// A dataset of the host's own rows. For points it holds three integer keys plus NAME, with Delta
// marked. For emitents it holds IDs 1 to 5, with emitent 5 marked. RCHECK is added first, so each
// appended record starts with its mark. For example, ("-", 1, 1, 10, "Alpha") fills RCHECK,
// ID_EMITENT, ID_FILIALA, ID_POS and NAME in that order.
TDataSet* HostDataSet(TSchemaKind kind) {
  TVirtualTable* table = TVirtualTable::Create(nullptr);
  table->AddField("RCHECK", ftString, 1);
  if (kind == TSchemaKind::Points) {
    for (const char* name : {"ID_EMITENT", "ID_FILIALA", "ID_POS"}) table->AddField(name, ftInteger);
    table->AddField("NAME", ftString, 40);
    table->Open();
    table->AppendRecord({String("-"), 1, 1, 10, String("Alpha")});
    table->AppendRecord({String("-"), 1, 2, 11, String("Beta")});
    table->AppendRecord({String("+"), 2, 1, 10, String("Delta")});
  } else {
    table->AddField("ID", ftInteger);
    table->AddField("NAME", ftString, 40);
    table->Open();
    for (int id = 1; id <= 5; ++id)
      table->AppendRecord({String(id == 5 ? "+" : "-"), id, "Emitent " + IntToStr(id)});
  }
  // The cursor is left on the first row, so a fresh dataset's State begins "at Alpha:" or "at
  // Emitent 1:".
  table->First();
  return table;
}

TDBItemList* HostList(TSchemaKind kind) {
  TDBItemList* list = TDBItemList::Create();
  // The point preset holds emitent 1, filial 2 and point 11, which are Beta's numbers in the point
  // schema. The emitent preset is the single value 5. The distinctive name shows in State whether
  // a call overwrote the item or kept it.
  list->AddOrFree(kind == TSchemaKind::Points ? ValuesItem({1, 2, 11}) : ValuesItem({5}));
  list->Items(0)->Name = "host's item";
  return list;
}

// Each value is followed by a comma, then come the name and the text, with a suffix when the item
// is excluded. For example, values 1, 2, 11 named "host's item" with empty Text give
// "1,2,11,|host's item|".
String ItemState(const TDBItem* item) {
  String text;
  for (const String& value : ValueTexts(item)) text += value + ",";
  return text + "|" + item->Name + "|" + item->Text + (item->Excluded ? "|excluded" : "");
}

String ListState(const TDBItemList* list) {
  String text = String(list->AllSelected ? "all;" : "some;") + list->FieldNames->Text() + ";";
  for (int i = 0; i < list->Count(); ++i) text += ItemState(list->Items(i)) + ";";
  return text;
}

// Notes the current row, walks every row appending its name and mark, then returns to the bookmark
// so the walk does not move the host's cursor. A fresh points dataset gives "at Alpha: Alpha-
// Beta- Delta+".
String DataSetState(TDataSet* dataSet) {
  const String current = dataSet->FieldByName("NAME")->AsString();
  String text = "at " + current + ":";
  TBookmark bookmark = dataSet->GetBookmark();
  for (dataSet->First(); !dataSet->Eof(); dataSet->Next())
    text += " " + dataSet->FieldByName("NAME")->AsString() +
            dataSet->FieldByName("RCHECK")->AsString();
  dataSet->GotoBookmark(bookmark);
  return text;
}

// A trailing CR is stripped first, so files with CRLF endings are judged on their content. A line
// is whole when it is blank, a ';' comment, a bracketed section, or contains '='. For example,
// "Key=1\r" passes and "Key" alone fails.
bool IsWholeIniLine(String line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const String trimmed = Trim(line);
  return trimmed.empty() || trimmed[0] == ';' || (trimmed[0] == '[' && trimmed.back() == ']') ||
         trimmed.find('=') != String::npos;
}

}  // namespace

// The session and schema come from the database. Only the object named by row.Host is created, and
// the others stay null. The pointers are copied into FCall afterwards, so an adjust callback can
// replace them in the call while the destructor still frees the fixture's own originals.
THostObjects::THostObjects(const TExportRow& row, const TSafetyDatabase& db) : FRow(row) {
  FCall.Session = db.Session();
  FCall.Schema = db.Schema();
  switch (row.Host) {
    case THostObject::List: FList = HostList(row.Schema); break;
    case THostObject::IDs: FCall.IDs = "10"; break;
    case THostObject::Item: FItem = TDBItem::Create(0.0, "none"); break;
    case THostObject::DataSet: FDataSet = HostDataSet(row.Schema); break;
    case THostObject::Nothing: break;
  }
  FCall.List = FList;
  FCall.Item = FItem;
  FCall.DataSet = FDataSet;
}

THostObjects::~THostObjects() {
  if (FList) FList->Free();
  if (FItem) FItem->Free();
  if (FDataSet) FDataSet->Free();
}

// Reads FCall rather than the owned fields, so it shows what was actually passed after any
// adjustment. It gives "nil" when a pointer was cleared and an empty text for Nothing.
String THostObjects::State() const {
  switch (FRow.Host) {
    case THostObject::List: return FCall.List ? ListState(FCall.List) : "nil";
    case THostObject::IDs: return FCall.IDs;
    case THostObject::Item: return FCall.Item ? ItemState(FCall.Item) : "nil";
    case THostObject::DataSet: return FCall.DataSet ? DataSetState(FCall.DataSet) : "nil";
    case THostObject::Nothing: break;
  }
  return String();
}

// The steps run in a fixed order. Host objects are built and adjusted first, then the session is
// disconnected, then the row's script is installed. The pending step count is taken before the
// call so DialogRan can tell whether any script step was consumed. Everything read after the call
// is collected while operatorScope is still alive.
TOutcome CallExport(const TExportRow& row, TSafetyDatabase& db, void* function,
                    const std::function<void(THostCall&)>& adjust,
                    const std::function<void()>& arm) {
  THostObjects host(row, db);
  adjust(host.Call());
  db.Session()->Disconnect();
  THeadlessScope operatorScope(row.Script);
  const int steps = operatorScope.WidgetSet().PendingSteps();
  TOutcome outcome;
  outcome.HostBefore = host.State();
  outcome.WindowsBefore = WindowCount();
  // Runs after the before snapshots, so anything arm sets up is not part of HostBefore or
  // WindowsBefore.
  arm();
  try {
    outcome.Result = row.Invoke(function, host.Call());
    outcome.Returned = true;
  } catch (const Exception& error) {
    outcome.Error = String(error.ClassName()) + ": " + error.Message();
  }
  outcome.HostAfter = host.State();
  outcome.WindowsAfter = WindowCount();
  outcome.SettingsFault = SettingsFilesFault(db.Folder());
  outcome.Record = operatorScope.Record().Text();
  outcome.MessageBoxes =
      static_cast<int>(operatorScope.Record().OfKind(TRecordKind::MessageBox).size());
  outcome.DialogRan = operatorScope.WidgetSet().PendingSteps() != steps;
  return outcome;
}

// Any file ending in ".tmp" is reported first. After that, each of the two settings files that
// exists is read line by line, and the first line that is not whole is reported together with its
// file name. A missing file is skipped. The result is empty when nothing is wrong.
String SettingsFilesFault(const TTempFolder& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    const String name = entry.path().filename().string();
    if (name.ends_with(".tmp")) return "left aside: " + name;
  }
  for (const char* name : {SettingsIniName, ComFormGFGIniName}) {
    if (!std::filesystem::is_regular_file(folder / name)) continue;
    // std::getline splits only on '\n', which is why IsWholeIniLine drops a trailing CR itself.
    std::istringstream text(TTempFolder::ReadFile(folder / name));
    String line;
    while (std::getline(text, line))
      if (!IsWholeIniLine(line)) return String(name) + ": broken line \"" + line + "\"";
  }
  return String();
}
