// Exported functions over long lists, each beside SQLite reading the same rows in the same run:
// GetSelEmByGroup marking the half of a 100,000-row host dataset that one emitent group holds,
// and GetTOList1 returning every one of 100,000 service points as a text of point numbers.
//
// The schema (ROD_BENCH_LIBRARY_ROWS rows, default 100000) is made once in $TMPDIR.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "bench/BenchData.h"
#include "bench/Ratios.h"
#include "platform/ora/OraDataSet.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/ws/headless/HeadlessWidgetSet.h"
#include "src/ComUnits/uComFunctions.h"
#include "src/Library/RodODOriv.h"

namespace {

// Calls BenchRows on every call, so the environment is read afresh each time, and a malformed
// value throws instead of falling back to 100000.
int LibraryRows() { return BenchRows("ROD_BENCH_LIBRARY_ROWS", 100000); }

// Emitent group 1 holds the even emitents of the host's list; V_POS has one point per row.
String SchemaScript() {
  const String rows = std::to_string(LibraryRows());
  // The recursive count 1..rows is put before each INSERT that needs it, because a WITH clause
  // belongs only to the one statement that follows it.
  const String numbers =
      "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < " + rows + ") ";
  // V_EMITENTGROUPITEM gets only even I, so at 100000 rows group 1 holds 50000 items, the even-ID
  // half of HOST_EMITENT. V_POS spreads its points over ID_EMITENT 1..50 as I % 50 + 1, and
  // MYEMITENT and MYFILIAL alternate between 0 and 1: I = 7 gives ID_EMITENT 8 and MYEMITENT 1.
  return "CREATE TABLE V_EMITENTGROUP(ID NUMBER, NAME VARCHAR2(40), DESCRIPTION VARCHAR2(100),"
         " ID_FIRM NUMBER, FIRM_NAME VARCHAR2(40), ADRESS VARCHAR2(100), DOGOVOR VARCHAR2(40),"
         " OKPO VARCHAR2(10), INN VARCHAR2(30), RCHECK VARCHAR2(1), ROWID_QUERY VARCHAR2(18),"
         " NAME_FOR_REPORT VARCHAR2(100), E_MAIL VARCHAR2(100));"
         "INSERT INTO V_EMITENTGROUP(ID, NAME, FIRM_NAME, RCHECK) VALUES(1, 'Even', 'Firm', '-');"
         "CREATE TABLE V_EMITENTGROUPITEM(ID_GROUP NUMBER, ID NUMBER, NAME VARCHAR2(40),"
         " ID_FIRM NUMBER, FIRM_NAME VARCHAR2(40), ADRESS VARCHAR2(100), DOGOVOR VARCHAR2(40),"
         " OKPO VARCHAR2(10), INN VARCHAR2(30), IN_WORK INTEGER, NAME_FOR_REPORT VARCHAR2(100),"
         " ROWID_QUERY VARCHAR2(18));" +
         numbers +
         "INSERT INTO V_EMITENTGROUPITEM(ID_GROUP, ID, NAME, ID_FIRM, FIRM_NAME, IN_WORK)"
         " SELECT 1, I, 'Emitent ' || I, I, 'Firm ' || I, 1 FROM N WHERE I % 2 = 0;"
         "CREATE TABLE HOST_EMITENT(RCHECK VARCHAR2(1), ID NUMBER, NAME VARCHAR2(40));" +
         numbers +
         "INSERT INTO HOST_EMITENT SELECT '-', I, 'Emitent ' || I FROM N;"
         "CREATE TABLE V_POS(RCHECK VARCHAR2(1), ID_POS NUMBER, NAME VARCHAR2(120),"
         " ADRES VARCHAR2(100), DATEOF DATE, ID_EMITENT NUMBER, ID_FILIALA NUMBER,"
         " MYEMITENT NUMBER, MYFILIAL NUMBER);" +
         numbers +
         "INSERT INTO V_POS SELECT '-', I, 'Point ' || I, 'Street ' || I, NULL, I % 50 + 1, 1,"
         " I % 2, I % 2 FROM N";
}

const String& LibraryFolder() {
  // Built on the first call and cached for the process, and SchemaScript() is hashed into the
  // folder name by BenchSchemaFolder.
  static const String folder = BenchSchemaFolder("library", LibraryRows(), "LIB", SchemaScript());
  return folder;
}

TOraSession* LibrarySession() {
  // One ownerless session, shared by every benchmark here and never freed. SetHostProgramFolder is
  // pointed at the same folder as the session's server.
  static TOraSession* session = [] {
    TOraSession* made = TOraSession::Create(nullptr);
    made->SetServer(LibraryFolder());
    made->SetUsername("LIB");
    SetHostProgramFolder(LibraryFolder());
    return made;
  }();
  return session;
}

// SQLite's own read of the rows, every column touched.
int64_t RawRead(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& row) {
  // Returns the summed byte length of every column of every row, so the reads stay observable. The
  // callback runs after the count, on the same stepped row.
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  int64_t bytes = 0;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    // Asking each column for its byte count makes SQLite produce the value, numeric ones included,
    // as text.
    for (int i = 0; i < sqlite3_column_count(statement); ++i)
      bytes += sqlite3_column_bytes(statement, i);
    row(statement);
  }
  sqlite3_finalize(statement);
  return bytes;
}

template <class Body>
void WithRawDatabase(Body body) {
  // Opens the schema file directly, read-only and without SQLite's mutexes, for as long as body
  // runs. LibraryFolder() builds the file first if it is missing, so a raw benchmark can run
  // before any session exists.
  sqlite3* db = nullptr;
  sqlite3_open_v2((LibraryFolder() + "LIB.db").c_str(), &db,
                  SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  body(db);
  sqlite3_close(db);
}

void BM_GetSelEmByGroupMarksHalf(benchmark::State& state) {
  FreeOnExit<TOraQuery> host(TOraQuery::Create(nullptr));
  host->SetSession(LibrarySession());
  host->SQL()->SetText("SELECT RCHECK, ID, NAME FROM LIB.HOST_EMITENT ORDER BY ID");
  host->Open();
  TField* check = host->FieldByName("RCHECK");
  for (auto _ : state) {
    // Clearing every mark and setting up the scripted operator stay out of the timing, so each
    // timed call starts from an all-unmarked host list.
    state.PauseTiming();
    for (host->First(); !host->Eof(); host->Next()) SetCheckFldValue(check, false);
    // The scope lives to the end of the iteration body, so its script is in force during the timed
    // call that follows.
    THeadlessScope operatorScope("tickrow 0; ok");
    state.ResumeTiming();
    benchmark::DoNotOptimize(GetSelEmByGroup(LibrarySession(), "LIB", host.Get()));
  }
  // Counts the rows the last iteration left marked, as a check that the call did its work.
  int marked = 0;
  for (host->First(); !host->Eof(); host->Next()) marked += GetCheckFldValue(check);
  state.counters["marked"] = marked;
  // Items are host rows per iteration, the same figure the raw pair reports, so their ratio
  // compares the same amount of work.
  state.SetItemsProcessed(state.iterations() * LibraryRows());
}
BENCHMARK(BM_GetSelEmByGroupMarksHalf)->Unit(benchmark::kMillisecond);

void BM_RawSqliteReadHostAndGroup(benchmark::State& state) {
  WithRawDatabase([&](sqlite3* db) {
    for (auto _ : state) {
      const auto ignore = [](sqlite3_stmt*) {};
      // Reads the full host list and group 1's items. The two byte totals are added only so that
      // neither read can be dropped.
      benchmark::DoNotOptimize(RawRead(db, "SELECT * FROM HOST_EMITENT ORDER BY ID", ignore) +
                               RawRead(db,
                                       "SELECT * FROM V_EMITENTGROUPITEM WHERE ID_GROUP = 1 "
                                       "ORDER BY ID",
                                       ignore));
    }
  });
  state.SetItemsProcessed(state.iterations() * LibraryRows());
}
BENCHMARK(BM_RawSqliteReadHostAndGroup)->Unit(benchmark::kMillisecond);

// Evaluated once during static initialization, pairing the marking run with its raw-read baseline
// by benchmark name.
const bool MarkingRatio =
    AddRatioPair("BM_GetSelEmByGroupMarksHalf", "BM_RawSqliteReadHostAndGroup");

void BM_GetTOList1AllAsText(benchmark::State& state) {
  size_t length = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Setting up the select-all-and-confirm script and the empty result text is untimed. Only the
    // GetTOList1 call that fills ids is timed.
    THeadlessScope operatorScope("action actSelectAll; ok");
    String ids;
    state.ResumeTiming();
    benchmark::DoNotOptimize(GetTOList1(LibrarySession(), "LIB", 0, ids));
    // Only the last iteration's text length survives, and it is reported as text_bytes.
    length = ids.size();
  }
  state.counters["text_bytes"] = static_cast<double>(length);
  state.SetItemsProcessed(state.iterations() * LibraryRows());
}
BENCHMARK(BM_GetTOList1AllAsText)->Unit(benchmark::kMillisecond);

void BM_RawSqliteReadPointsAsText(benchmark::State& state) {
  WithRawDatabase([&](sqlite3* db) {
    for (auto _ : state) {
      String ids;
      RawRead(db, "SELECT * FROM V_POS ORDER BY ID_POS", [&](sqlite3_stmt* row) {
        if (!ids.empty()) ids += ',';
        // Column 1 of V_POS is ID_POS. Joining its texts with commas builds the list the library
        // call is measured against, for example "1,2,3" for three rows.
        ids += reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
      });
      benchmark::DoNotOptimize(ids);
    }
  });
  // Items per iteration match BM_GetTOList1AllAsText, so the ratio registered below compares the
  // same rows.
  state.SetItemsProcessed(state.iterations() * LibraryRows());
}
BENCHMARK(BM_RawSqliteReadPointsAsText)->Unit(benchmark::kMillisecond);

const bool IDTextRatio = AddRatioPair("BM_GetTOList1AllAsText", "BM_RawSqliteReadPointsAsText");

}  // namespace
