#include "SafetyFixture.h"

#include <filesystem>
#include <sstream>

#include "platform/rtl/SysUtils.h"
#include "src/ComUnits/uComFormGFG.h"
#include "src/ComUnits/uLocalSettings.h"

namespace {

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
  table->First();
  return table;
}

TDBItemList* HostList(TSchemaKind kind) {
  TDBItemList* list = TDBItemList::Create();
  list->AddOrFree(kind == TSchemaKind::Points ? ValuesItem({1, 2, 11}) : ValuesItem({5}));
  list->Items(0)->Name = "host's item";
  return list;
}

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

bool IsWholeIniLine(String line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const String trimmed = Trim(line);
  return trimmed.empty() || trimmed[0] == ';' || (trimmed[0] == '[' && trimmed.back() == ']') ||
         trimmed.find('=') != String::npos;
}

}  // namespace

THostObjects::THostObjects(const TExportRow& row, const TSafetyDatabase& db) : FRow(row) {
  FCall.Session = db.Session();
  FCall.Schema = db.Schema();
  switch (row.Host) {
    case THostObject::List: FCall.List = HostList(row.Schema); break;
    case THostObject::IDs: FCall.IDs = "10"; break;
    case THostObject::Item: FCall.Item = TDBItem::Create(0.0, "none"); break;
    case THostObject::DataSet: FCall.DataSet = HostDataSet(row.Schema); break;
    case THostObject::Nothing: break;
  }
}

THostObjects::~THostObjects() {
  if (FCall.List) FCall.List->Free();
  if (FCall.Item) FCall.Item->Free();
  if (FCall.DataSet) FCall.DataSet->Free();
}

String THostObjects::State() const {
  switch (FRow.Host) {
    case THostObject::List: return ListState(FCall.List);
    case THostObject::IDs: return FCall.IDs;
    case THostObject::Item: return ItemState(FCall.Item);
    case THostObject::DataSet: return DataSetState(FCall.DataSet);
    case THostObject::Nothing: break;
  }
  return String();
}

String SettingsFilesFault(const TTempFolder& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    const String name = entry.path().filename().string();
    if (name.ends_with(".tmp")) return "left aside: " + name;
  }
  for (const char* name : {SettingsIniName, ComFormGFGIniName}) {
    std::istringstream text(TTempFolder::ReadFile(folder / name));
    String line;
    while (std::getline(text, line))
      if (!IsWholeIniLine(line)) return String(name) + ": broken line \"" + line + "\"";
  }
  return String();
}
