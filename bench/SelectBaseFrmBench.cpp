// A multi-select selection run over a long list: open the dialog, check every row, OK, collect
// the chosen rows into the list; side by side with SQLite's own read of the same rows. And
// pre-selecting a growing number of items in the same list, which must stay linear.
//
// The list (ROD_BENCH_SELECT_ROWS rows, default 100000) is made once in $TMPDIR.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include "bench/BenchData.h"
#include "bench/Ratios.h"
#include "platform/ora/OraSession.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/ws/headless/HeadlessWidgetSet.h"
#include "src/ComUnits/uComFormLibInt.h"
#include "src/FormReposit/uSelectBaseFrm.h"

namespace {

// Read through BenchRows on every call, so a malformed ROD_BENCH_SELECT_ROWS throws instead of
// using 100000.
int SelectRows() { return BenchRows("ROD_BENCH_SELECT_ROWS", 100000); }

const String& ListFolder() {
  // Cached for the process. The same SelectRows() value sets both the folder name and the row
  // count in the script, so each size gets its own file.
  static const String folder = BenchSchemaFolder(
      "select", SelectRows(), "SEL",
      "CREATE TABLE ITEMS(RCHECK VARCHAR2(1), ID INTEGER, NAME VARCHAR2(40));"
      "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < " +
          std::to_string(SelectRows()) + ") INSERT INTO ITEMS SELECT '-', I, 'Item ' || I FROM N");
  return folder;
}

class TBenchDialog : public TSelectBaseFrm {
  RTL_CLASS(TBenchDialog, TSelectBaseFrm)
 protected:
  TBenchDialog() = default;
  // Builds the dialog in code instead of reading a resource: the query text, three persistent
  // fields over the dataset and a grid bound to DataSource1.
  void ReadResource() override {
    inherited::ReadResource();
    SetName("BenchDialog");
    OraQuery1->SQL()->SetText("SELECT RCHECK, ID, NAME FROM &shema.ITEMS\r\n&ORDER &FIELD");
    // Persistent fields make the dataset bind these by name when it opens instead of creating
    // default ones. A size of 0 lets the field take the column's size.
    auto declare = [this](TField* field, const char* name, int size) {
      field->SetFieldName(name);
      if (size) static_cast<TStringField*>(field)->SetSize(size);
      field->SetDataSet(OraQuery1);
    };
    declare(TStringField::Create(this), "RCHECK", 1);
    declare(TIntegerField::Create(this), "ID", 0);
    declare(TStringField::Create(this), "NAME", 40);
    TDBGrid* grid = TDBGrid::Create(this);
    grid->SetName("Grid");
    grid->SetParent(this);
    grid->SetHint("Items");
    grid->SetDataSource(DataSource1);
  }
};
RTL_CLASS_IMPL_CREATABLE(TBenchDialog, TSelectBaseFrm)

TOraSession* BenchSession() {
  // Made on the first call, which falls inside the first timed iteration of whichever benchmark
  // here runs first. That call also sets the host program folder and looks up _SortDBGridB.
  static TOraSession* session = [] {
    TOraSession* made = TOraSession::Create(nullptr);
    made->SetServer(ListFolder());
    made->SetUsername("SEL");
    SetHostProgramFolder(ListFolder());
    GetComFormLibProc("_SortDBGridB");
    return made;
  }();
  return session;
}

void ReportPeakMemory(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // ru_maxrss is the whole process's peak resident size, counted in kilobytes on Linux, so it also
  // covers earlier benchmarks in the run.
  state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

int RunGetList(const String& script, TDBItemList* list) {
  // The scope is created before the dialog so its script drives the run. The count is read before
  // the dialog is freed at return.
  THeadlessScope operatorScope(script);
  TBenchDialog* dialog = TBenchDialog::Create(nullptr, BenchSession(), "SEL", true);
  FreeOnExit freeDialog(dialog);
  dialog->GetList(list);
  return list->Count();
}

void BM_GetListSelectAll(benchmark::State& state) {
  for (auto _ : state) {
    // A fresh list each iteration, freed at its end, so no run starts with the previous selection.
    TDBItemList* list = TDBItemList::Create();
    FreeOnExit freeList(list);
    benchmark::DoNotOptimize(RunGetList("action actSelectAll; ok", list));
  }
  state.SetItemsProcessed(state.iterations() * SelectRows());
  ReportPeakMemory(state);
}
BENCHMARK(BM_GetListSelectAll)->Unit(benchmark::kMillisecond);

void BM_RawSqliteReadItems(benchmark::State& state) {
  sqlite3* db = nullptr;
  sqlite3_open_v2((ListFolder() + "SEL.db").c_str(), &db,
                  SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  for (auto _ : state) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT RCHECK, ID, NAME FROM ITEMS ORDER BY ID", -1, &statement,
                       nullptr);
    int64_t sum = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
      // The lengths and IDs are summed only to keep the column reads from being skipped.
      sum += sqlite3_column_bytes(statement, 0) + sqlite3_column_int(statement, 1) +
             sqlite3_column_bytes(statement, 2);
    }
    sqlite3_finalize(statement);
    benchmark::DoNotOptimize(sum);
  }
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations() * SelectRows());
}
BENCHMARK(BM_RawSqliteReadItems)->Unit(benchmark::kMillisecond);

const bool GetListRatio = AddRatioPair("BM_GetListSelectAll", "BM_RawSqliteReadItems");

// Pre-selecting N items (every tenth row) and confirming them.
void BM_PreselectItems(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    TDBItemList* list = TDBItemList::Create();
    FreeOnExit freeList(list);
    // IDs 1, 11, 21 and so on, i*10+1. With 10000 items the last is 99991, still within the
    // default 100000 rows, and the "ok" script confirms them without changes.
    for (int i = 0; i < count; ++i) list->AddOrFree(TDBItem::Create(double(i * 10 + 1), String()));
    benchmark::DoNotOptimize(RunGetList("ok", list));
  }
  state.SetItemsProcessed(state.iterations() * count);
}
// Each argument doubles the last, so a linear cost shows as the time per item holding steady.
BENCHMARK(BM_PreselectItems)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
