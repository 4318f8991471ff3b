// Bad input through the exported functions: schema texts, missing host objects, ID texts the
// host did not mean, and settings files that are garbage or cannot be written.
#include <gtest/gtest.h>

#include <filesystem>

#include "ExportRows.h"
#include "platform/rtl/ScopeGuard.h"
#include "src/ComUnits/uComFormGFG.h"
#include "src/ComUnits/uComFormLibInt.h"
#include "src/ComUnits/uLocalSettings.h"
#include "src/ResourcePack/Ucomlanguages.h"
#include "src/ResourcePack/Ucomresources.h"

namespace {

class BadInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetComLanguage("ru");
    GetComFormLibProc("_SortDBGridB");
  }

  static TOutcome Call(const TExportRow& row, TSafetyDatabase& db,
                       const std::function<void(THostCall&)>& adjust,
                       const std::function<void()>& arm = [] {}) {
    void* function = ExportNamed(row.Name);
    if (!function) ADD_FAILURE() << row.Name << " is not exported";
    return function ? CallExport(row, db, function, adjust, arm) : TOutcome();
  }
};

// Blanks around the schema are dropped and an empty one is the session's user: the same run as
// with the schema named.
TEST_F(BadInputTest, EmptyAndBlankSchemasAreTheSessionUsers) {
  for (const TExportRow& row : ExportRows()) {
    TSafetyDatabase db(row.Schema);
    const TOutcome named = Call(row, db, [](THostCall&) {});
    ASSERT_TRUE(named.Returned) << row.Name << " " << named.Error;
    for (const String& schema : {String(), String("   "), String(" \t"), "  " + db.Schema() + " "}) {
      SCOPED_TRACE(String(row.Name) + " schema \"" + schema + "\"");
      const TOutcome outcome = Call(row, db, [&](THostCall& call) { call.Schema = schema; });
      EXPECT_TRUE(outcome.Returned) << outcome.Error << "\n" << outcome.Record;
      EXPECT_EQ(outcome.Result, named.Result);
      EXPECT_EQ(outcome.HostAfter, named.HostAfter);
    }
  }
}

// A schema that is not an identifier would be pasted into every query text: it is refused before
// any statement runs and before a dialog shows, and the host's objects stay as they were.
TEST_F(BadInputTest, SchemaThatIsNoIdentifierIsRefusedBeforeAnySql) {
  const String schemas[] = {"PTS'", "PTS;--", "PTS\"", "P TS", "PTS; DROP TABLE V_POS", "A.B",
                            "PT\nS", "ПТС"};
  for (const TExportRow& row : ExportRows()) {
    TSafetyDatabase db(row.Schema);
    TOraFaults& faults = db.Session()->Faults();
    for (const String& schema : schemas) {
      SCOPED_TRACE(String(row.Name) + " schema \"" + schema + "\"");
      const TOutcome outcome = Call(
          row, db, [&](THostCall& call) { call.Schema = schema; },
          [&] { faults.Arm(TOraFault::Statement, 1); });
      EXPECT_FALSE(faults.Fired(TOraFault::Statement));
      faults.DisarmAll();
      EXPECT_TRUE(outcome.Error.starts_with("EDatabaseError: Invalid schema name \"")) << outcome.Error;
      EXPECT_FALSE(outcome.DialogRan) << outcome.Record;
      EXPECT_EQ(outcome.MessageBoxes, 0) << outcome.Record;
      EXPECT_EQ(outcome.HostAfter, outcome.HostBefore);
      EXPECT_EQ(outcome.WindowsAfter, outcome.WindowsBefore);
    }
  }
}

// A host object the function needs and did not get: the named error reaches the host before
// any dialog shows.
TEST_F(BadInputTest, MissingHostObjectsAreRefusedByName) {
  struct TCase {
    const char* Name;
    const char* Error;
  };
  const TCase cases[] = {
      {"GetTOList", "TSelectBaseFrm.GetList: pList=nil"},
      {"GetTOList2", "TSelectBaseFrm.GetList: pList=nil"},
      {"GetTOWithoutGrSFList", "TSelectBaseFrm.GetList: pList=nil"},
      {"GetMyTOList", "TSelectBaseFrm.GetList: pList=nil"},
      {"GetListMyPOS", "TSelectBaseFrm.GetList: pList=nil"},
      {"GetSinglePOS", "RodODOriv: Item = nil"},
      {"GetSingleTerminal", "RodODOriv: Item = nil"},
      {"GetShiftTO", "TSelectBaseFrm.GetList: pList=nil"},
      {"GetPosGroupsForSF", "TSelectBaseFrm.GetList: pList=nil"},
      {"GetPosFromGrpPos", "TSelectGrpTO.MarkPointsByGroup: DataSet=nil"},
      {"GetEmitList", "TSelectBaseFrm.GetList: pList=nil"},
      {"GetEmitent", "TSelectBaseFrm.GetList: pList=nil"},
      {"GetDEmitList", "TSelectBaseFrm.GetList: pList=nil"},
      {"GetGrpEmt", "TSelectBaseFrm.GetList: pList=nil"},
      {"GetEmitentFilial", "TSelectBaseFrm.GetList: pList=nil"},
      {"GetSingleGroupEmit", "TSelectBaseFrm.GetList: pList=nil"},
      {"GetGroupsClients", "TSelectBaseFrm.GetList: pList=nil"},
      {"GetSelEmByGroup", "TSelectEmByGrp.GetSelEmByGroup: DataSet=nil"},
  };
  const std::vector<TExportRow> rows = ExportRows();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [&](const TExportRow& r) { return String(r.Name) == c.Name; });
    ASSERT_NE(row, rows.end());
    TSafetyDatabase db(row->Schema);
    const TOutcome outcome = Call(*row, db, [](THostCall& call) {
      call.List = nullptr;
      call.Item = nullptr;
      call.DataSet = nullptr;
    });
    EXPECT_TRUE(outcome.Error.ends_with(String(": ") + c.Error)) << outcome.Error;
    EXPECT_FALSE(outcome.DialogRan) << outcome.Record;
    EXPECT_EQ(outcome.WindowsAfter, outcome.WindowsBefore);
  }
}

// --- ID texts ----------------------------------------------------------------------------------

using TIDTextExport = bool (*)(TOraSession*, const String&, uint8_t, String&);

String DistinctNumbers(size_t length) {
  String text;
  for (int id = 1; text.size() < length; ++id) text += IntToStr(id) + ",";
  text.pop_back();
  return text;
}

// Only integers separated by "," make a pre-selection: anything else is refused with the piece
// named before a dialog is made, and the host's text stays. A number of no row pre-selects
// nothing.
TEST_F(BadInputTest, PointIDTextsTheHostDidNotMean) {
  const auto function = reinterpret_cast<TIDTextExport>(ExportNamed("GetTOList1"));
  ASSERT_NE(function, nullptr);
  const String longNumbers = DistinctNumbers(10 * 1024 * 1024);
  struct TCase {
    const char* What;
    String IDs;
    String Error;     // empty: the run goes on
    String IDsAfter;  // after "tickrow 2; ok", which toggles Beta (11)
  } const cases[] = {
      {"empty piece", "5,,x", "EConvertError: '' is not a valid integer value", ""},
      {"blanks around", " 7 ", "", "11"},
      {"float", "1e999", "EConvertError: '1e999' is not a valid integer value", ""},
      {"negative", "-3", "", "11"},
      {"beyond 32 bits", "99999999999999999999",
       "EConvertError: '99999999999999999999' is not a valid integer value", ""},
      {"not UTF-8", "1,\xff\xfe", "EConvertError: '\xff\xfe' is not a valid integer value", ""},
      {"10 MB of numbers", longNumbers, "", "10,20"},
  };
  TPointsDatabase db;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    THeadlessScope operatorScope("tickrow 2; ok");
    String ids = c.IDs;
    String error;
    bool result = false;
    try {
      result = function(db.Session, "PTS", 0, ids);
    } catch (const Exception& e) {
      error = String(e.ClassName()) + ": " + e.Message();
    }
    EXPECT_EQ(error, c.Error);
    EXPECT_EQ(result, c.Error.empty());
    EXPECT_EQ(ids, c.Error.empty() ? c.IDsAfter : c.IDs);
    EXPECT_EQ(operatorScope.WidgetSet().PendingSteps(), c.Error.empty() ? 0 : 2);
  }
}

// --- settings files ------------------------------------------------------------------------------

// Garbage in the host's settings files: the dialogs run as over clean files, the garbage stays
// byte for byte, and whatever is written is whole.
TEST_F(BadInputTest, GarbageSettingsFilesAreKeptAndTheDialogsRun) {
  const String garbage[] = {
      "no section line\n[\n=\n[Unclosed\nkey without value\n=value without key\n;comment\n",
      String("\x00\x01\xff\xfe[bin]\x00=\x7f\r\n\x80\x81", 16),
      String(70000, 'x') + "=" + String(70000, 'y') + "\n[" + String(5000, ']') + "\n"};
  for (const TExportRow& row : ExportRows()) {
    TSafetyDatabase db(row.Schema);
    const TOutcome clean = Call(row, db, [](THostCall&) {});
    for (const String& content : garbage) {
      SCOPED_TRACE(String(row.Name) + " garbage of " + std::to_string(content.size()));
      for (const char* name : {SettingsIniName, ComFormGFGIniName})
        TTempFolder::WriteFile(db.Folder() / name, content);
      const TOutcome outcome = Call(row, db, [](THostCall&) {});
      EXPECT_TRUE(outcome.Returned) << outcome.Error << "\n" << outcome.Record;
      EXPECT_EQ(outcome.Result, clean.Result);
      EXPECT_EQ(outcome.HostAfter, clean.HostAfter);
      for (const char* name : {SettingsIniName, ComFormGFGIniName}) {
        const String after = TTempFolder::ReadFile(db.Folder() / name);
        EXPECT_TRUE(after.starts_with(content)) << name;
      }
    }
  }
}

void ExpectUnwritableHandled(const TExportRow& row, TSafetyDatabase& db, const TOutcome& clean) {
  const TOutcome outcome = CallExport(row, db, ExportNamed(row.Name), [](THostCall&) {}, [] {});
  EXPECT_EQ(outcome.WindowsAfter, outcome.WindowsBefore);
  EXPECT_FALSE(Contains(db.Folder().Listing(), ".tmp")) << db.Folder().Listing();
  if (!outcome.Returned) {
    EXPECT_TRUE(outcome.Error.starts_with("EIniFileException: Unable to write to "))
        << outcome.Error;
    EXPECT_EQ(outcome.HostAfter, outcome.HostBefore);
    return;
  }
  EXPECT_EQ(outcome.Result, clean.Result) << outcome.Record;
  EXPECT_EQ(outcome.HostAfter, clean.HostAfter) << outcome.Record;
}

// A folder in the place of a file cannot be written even by the superuser. The workstation
// settings are only read on the main road: the dialogs run. The orderings file is written while
// a window is set up: the dialog is refused with the write error before it shows.
TEST_F(BadInputTest, SettingsFilesThatAreFoldersCannotBeWritten) {
  for (const TExportRow& row : ExportRows()) {
    SCOPED_TRACE(row.Name);
    TSafetyDatabase db(row.Schema);
    const TOutcome clean = Call(row, db, [](THostCall&) {});
    std::filesystem::create_directory(db.Folder() / SettingsIniName);
    const TOutcome settings = Call(row, db, [](THostCall&) {});
    EXPECT_TRUE(settings.Returned) << settings.Error;
    EXPECT_EQ(settings.HostAfter, clean.HostAfter);

    std::filesystem::remove(db.Folder() / ComFormGFGIniName);
    std::filesystem::create_directory(db.Folder() / ComFormGFGIniName);
    const TOutcome orderings = Call(row, db, [](THostCall&) {});
    EXPECT_EQ(orderings.Error,
              "EIniFileException: Unable to write to " + db.Folder() / ComFormGFGIniName);
    EXPECT_FALSE(orderings.DialogRan) << orderings.Record;
    EXPECT_EQ(orderings.HostAfter, orderings.HostBefore);
    EXPECT_EQ(orderings.WindowsAfter, orderings.WindowsBefore);
    EXPECT_FALSE(Contains(db.Folder().Listing(), ".tmp")) << db.Folder().Listing();
  }
}

// Read-only folder: a dialog either runs as over writable files or ends with the write error
// named, the host's objects as they were, and nothing put aside is left.
TEST_F(BadInputTest, ReadOnlyHostFolder) {
  if (RunningAsRoot()) GTEST_SKIP() << "the superuser writes into read-only folders";
  for (const TExportRow& row : ExportRows()) {
    SCOPED_TRACE(row.Name);
    TSafetyDatabase db(row.Schema);
    const TOutcome clean = Call(row, db, [](THostCall&) {});
    std::filesystem::permissions(db.Folder().Path(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    Finally writable([&] {
      std::filesystem::permissions(db.Folder().Path(), std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::add);
    });
    ExpectUnwritableHandled(row, db, clean);
  }
}

}  // namespace
