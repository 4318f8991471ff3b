// The exported functions as a host calls them, over the point and emitent schemas of the dialog
// suites, with what the host hands in (a list, an ID text, an item or a dataset of its own) and
// what the boundary must leave behind: the host's objects as they were unless the run succeeded,
// no window, and settings files that are whole.
#pragma once

#include <dlfcn.h>

#include <functional>
#include <memory>

#include "SelectForms/Emitents/EmitentFixture.h"
#include "SelectForms/Points/PointsFixture.h"
#include "platform/db/VirtualTable.h"
#include "platform/rtl/IniFiles.h"
#include "platform/ui/Forms.h"
#include "src/Library/RodODOriv.h"

// An exported function as a host finds it: by name in the loaded library.
inline void* ExportNamed(const char* name) {
  static void* library =
      dlopen((ExtractFilePath(ExecutableFileName()) + "libRodODOriv.so").c_str(), RTLD_NOW);
  return library ? dlsym(library, name) : nullptr;
}

enum class TSchemaKind { Points, Emitents };
enum class THostObject { List, IDs, Item, DataSet, Nothing };

// What the host passes; made afresh for every call.
struct THostCall {
  TOraSession* Session = nullptr;
  String Schema;
  TDBItemList* List = nullptr;
  String IDs;
  TDBItem* Item = nullptr;
  TDataSet* DataSet = nullptr;
};

using TInvoke = std::function<bool(void* function, THostCall& call)>;

// One exported function and the operator's main road through its dialog.
struct TExportRow {
  const char* Name;
  TSchemaKind Schema;
  THostObject Host;
  const char* Script;
  TInvoke Invoke;
};

// Test names and failure messages name the function.
inline void PrintTo(const TExportRow& row, std::ostream* out) { *out << row.Name; }

// The schema a row runs on, the host folder being its folder.
class TSafetyDatabase {
 public:
  explicit TSafetyDatabase(TSchemaKind kind) {
    if (kind == TSchemaKind::Points)
      FPoints = std::make_unique<TPointsDatabase>();
    else
      FEmitents = std::make_unique<TEmitentDatabase>();
  }
  TOraSession* Session() const { return FPoints ? FPoints->Session : FEmitents->Session; }
  const TTempFolder& Folder() const { return FPoints ? FPoints->Folder : FEmitents->Folder; }
  String Schema() const { return FPoints ? "PTS" : "EMT"; }

 private:
  std::unique_ptr<TPointsDatabase> FPoints;
  std::unique_ptr<TEmitentDatabase> FEmitents;
};

// The host's objects of one call: a list with one pre-selected item (the second point, emitent 5),
// the text "10", an item "none", or a dataset of its own rows with one of them marked.
class THostObjects {
 public:
  THostObjects(const TExportRow& row, const TSafetyDatabase& db);
  ~THostObjects();
  THostObjects(const THostObjects&) = delete;
  THostObjects& operator=(const THostObjects&) = delete;

  THostCall& Call() { return FCall; }
  // Everything the host can see of its objects, as text.
  String State() const;

 private:
  TExportRow FRow;
  THostCall FCall;  // what is passed; Adjust of a call may change it
  TDBItemList* FList = nullptr;
  TDBItem* FItem = nullptr;
  TDataSet* FDataSet = nullptr;
};

inline bool Contains(const String& text, const String& part) {
  return text.find(part) != String::npos;
}

// The forms and the application's components that exist now: a call must leave them so.
inline String WindowCount() {
  return std::to_string(Screen->FormCount()) + " forms, " +
         std::to_string(Application->ComponentCount()) + " components";
}

// What one call gave the host.
struct TOutcome {
  bool Returned = false;
  bool Result = false;
  String Error;  // class and message
  String HostBefore;
  String HostAfter;
  String WindowsBefore;
  String WindowsAfter;
  String SettingsFault;
  String Record;
  int MessageBoxes = 0;
  bool DialogRan = false;  // the operator's script was taken up
};

// One call of the row's function with fresh host objects, which Adjust may change, on a freshly
// connected session; Arm runs just before the call.
TOutcome CallExport(const TExportRow& row, TSafetyDatabase& db, void* function,
                    const std::function<void(THostCall&)>& adjust,
                    const std::function<void()>& arm);

// A settings file left whole: every line a section, a key, a comment or blank, and no file put
// aside for a replacement left in the folder. Empty when so, else what is wrong.
String SettingsFilesFault(const TTempFolder& folder);
