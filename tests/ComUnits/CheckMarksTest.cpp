/*
 * Tests the check-column helpers GetCheckFldValue and SetCheckFldValue, their mirroring of marks
 * to a server package, the keyed row lookup and the access list. The first fixture keeps one
 * in-memory row with a column of each type and counts edits and posts, so a test can tell whether
 * a toggle wrote and posted the row. The mirror fixture opens a query over the demo database and
 * records calls to two package procedures instead of running them. The remaining tests build their
 * own tables or lists.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "db/demo/DemoDatabase.h"
#include "platform/db/VirtualTable.h"
#include "platform/ora/OraDataSet.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/FakeWidgetSet.h"
#include "src/ComUnits/uComFunctions.h"
#include "src/ComUnits/uLocalSettings.h"
#include "support/ErrorOf.h"
#include "support/TempFolder.h"

namespace {

// One row with a check column of every kind, and counters of its edits and posts.
class CheckMarksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Table = TVirtualTable::Create(nullptr);
    Table->AddField("S", ftString, 1);
    Table->AddField("I", ftInteger);
    Table->AddField("F", ftFloat);
    Table->AddField("B", ftBoolean);
    Table->AddField("D", ftDateTime);
    Table->Open();
    // Each check column starts unmarked in its own type ("-", 0, 0.0, false). D holds a fixed
    // date-time value that must survive the tests untouched.
    Table->AppendRecord({"-", 0, 0.0, false, 45000.0});
    // The counters are hooked after AppendRecord, so the setup's own write is not counted.
    Table->BeforeEdit = [this](TDataSet*) { ++Edits; };
    Table->BeforePost = [this](TDataSet*) { ++Posts; };
  }
  void TearDown() override { Table->Free(); }

  // Writes through a full edit and post, then zeroes the counters so a test sees only the writes
  // the helper under test makes.
  void Store(TField* field, const Variant& value) {
    Table->Edit();
    field->SetValue(value);
    Table->Post();
    Edits = Posts = 0;
  }
  TField* Field(const char* name) const { return Table->FieldByName(name); }

  TVirtualTable* Table = nullptr;
  int Edits = 0;
  int Posts = 0;
};

TEST_F(CheckMarksTest, EachFieldTypeReadsItsMarkAndTogglesIt) {
  struct Case {
    const char* Field;
    Variant Stored;
    bool Marked;
    Variant Toggled;
  } cases[] = {
      {"S", "+", true, "-"},      {"S", "-", false, "+"},    {"S", "*", false, "+"},
      {"S", "", false, "+"},      {"S", Null(), false, "+"}, {"I", 1, true, 0},
      {"I", 2, false, 1},         {"I", Null(), false, 1},   {"F", 1.0, true, 0.0},
      {"F", 0.5, false, 1.0},     {"B", true, true, false},  {"B", false, false, true},
      {"B", Null(), false, true},
  };
  for (const Case& c : cases) {
    TField* field = Field(c.Field);
    Store(field, c.Stored);
    EXPECT_EQ(GetCheckFldValue(field), c.Marked) << c.Field << " " << VarToStr(c.Stored);
    // Passing the opposite of the mark just read guarantees a real change, so each case must edit,
    // post once and return to browse.
    SetCheckFldValue(field, !c.Marked);
    EXPECT_TRUE(field->Value() == c.Toggled)
        << c.Field << " " << VarToStr(c.Stored) << " -> " << VarToStr(field->Value());
    EXPECT_EQ(Table->State(), dsBrowse);
    EXPECT_EQ(Posts, 1) << c.Field << " " << VarToStr(c.Stored);
  }
}

// D is a date-time. It reads unmarked, so setting false is a no-op. Setting true throws before any
// edit opens, and the value stays as stored.
TEST_F(CheckMarksTest, AFieldOfAnotherTypeReadsUnmarkedAndCannotBeMarked) {
  TField* date = Field("D");
  EXPECT_FALSE(GetCheckFldValue(date));
  SetCheckFldValue(date, false);
  EXPECT_THROW(SetCheckFldValue(date, true), Exception);
  EXPECT_EQ(Table->State(), dsBrowse);
  EXPECT_EQ(date->AsFloat(), 45000.0);
  EXPECT_EQ(Edits + Posts, 0);
}

// Asking for the state a field already has, here "+" in S and false in B, neither edits nor posts.
TEST_F(CheckMarksTest, TheSameStateWritesNothing) {
  Store(Field("S"), "+");
  SetCheckFldValue(Field("S"), true);
  SetCheckFldValue(Field("B"), false);
  EXPECT_EQ(Edits + Posts, 0);
  EXPECT_EQ(Field("S")->AsString(), "+");
}

// When the dataset is already editing, the helper writes the field and leaves the post to the
// caller. The Cancel proves nothing was posted, because S returns to "-".
TEST_F(CheckMarksTest, AnEditInProgressIsOnlyWrittenInto) {
  Table->Edit();
  SetCheckFldValue(Field("S"), true);
  EXPECT_EQ(Table->State(), dsEdit);
  EXPECT_EQ(Posts, 0);
  Table->Cancel();
  EXPECT_EQ(Field("S")->AsString(), "-");

  Table->Append();
  SetCheckFldValue(Field("I"), true);
  EXPECT_EQ(Table->State(), dsInsert);
  EXPECT_EQ(Field("I")->AsInteger(), 1);
}

// With no rows, marking appends nothing and the dataset stays in browse.
TEST_F(CheckMarksTest, ATableWithoutRowsGetsNone) {
  Table->Clear();
  SetCheckFldValue(Field("S"), true);
  EXPECT_EQ(Table->RecordCount(), 0);
  EXPECT_EQ(Table->State(), dsBrowse);
}

// A read-only field makes the write throw EDatabaseError. The helper cancels its own edit, so the
// row is back in browse with its old value.
TEST_F(CheckMarksTest, AFailedWriteCancelsTheEdit) {
  Field("S")->SetReadOnly(true);
  EXPECT_THROW(SetCheckFldValue(Field("S"), true), EDatabaseError);
  EXPECT_EQ(Table->State(), dsBrowse);
  EXPECT_EQ(Field("S")->AsString(), "-");
}

// Both helpers reject a null field with a message that names the function and the parameter.
TEST(CheckMarks, AFieldMustBeGiven) {
  EXPECT_EQ(ErrorOf([] { GetCheckFldValue(nullptr); }), "TBaseForm.GetCheckFldValue: pFld=nil");
  EXPECT_EQ(ErrorOf([] { SetCheckFldValue(nullptr, true); }),
            "TBaseForm.SetCheckFldValue: pFld=nil");
}

// A mirrored list over the demo database, with the host's settings in a folder of its own and
// the package's two procedures replaced by recorders.
class MarkMirrorTest : public ::testing::Test {
 protected:
  // The demo database is built once for the whole suite, in a temporary folder, with MinDemoRows
  // rows.
  static void SetUpTestSuite() {
    Database = std::make_unique<TTempFolder>();
    CreateDemoDatabase(Database->Path(), MinDemoRows);
  }
  static void TearDownTestSuite() { Database.reset(); }

  void SetUp() override {
    // Each test gets its own host folder, so the settings that WriteStoreSelect writes stay within
    // that test.
    SetHostProgramFolder(Host.Path());
    Session = TOraSession::Create(nullptr);
    Session->SetServer(Database->Path());
    Session->SetUsername(DemoSchemaName);
    // Each replaced procedure throws EDatabaseError when Failure is set. Otherwise it records its
    // name and its arguments joined by "|".
    for (const char* procedure : {"INS_ORDER_LINES_REPORT", "DEL_ORDER_LINES_REPORT"})
      Session->RegisterRoutine(String(DemoSchemaName) + ".TEMP_SELECT_PACK." + procedure,
                               [this, procedure](std::vector<Variant>& args) {
                                 if (!Failure.empty()) throw EDatabaseError(Failure);
                                 Calls.push_back(String(procedure) + " " + Joined(args));
                                 return Null();
                               });
  }
  // The query is freed before its session. The settings file is then closed and the host folder
  // cleared for the next test.
  void TearDown() override {
    if (Query) Query->Free();
    Session->Free();
    CloseSettingsFile();
    SetHostProgramFolder("");
  }

  static String Joined(const std::vector<Variant>& args) {
    String text;
    for (const Variant& arg : args) text += (text.empty() ? "" : "|") + VarToStr(arg);
    return text;
  }
  // The query's name "Groups" reaches the server as an argument. GUID_SERVICE is filled only when
  // the SQL has that macro, so tests can use SQL without it.
  TField* OpenGroups(const char* sql = kMirroredSql) {
    Query = TOraQuery::Create(nullptr);
    Query->SetName("Groups");
    Query->SetSession(Session);
    Query->SQL()->SetText(sql);
    Query->MacroByName("shema")->SetValue(DemoSchemaName);
    if (TMacro* guid = Query->FindMacro("GUID_SERVICE")) guid->SetValue("'7F3A'");
    Query->Open();
    return Query->FieldByName("RCHECK");
  }
  String RowId() const { return Query->FieldByName("ROWID_QUERY")->AsString(); }

  // RCHECK, ROWID_QUERY and the GUID column are what mirroring reads; the second test drops the
  // last two in turn.
  static constexpr const char* kMirroredSql =
      "SELECT ID, RCHECK, ROWID_QUERY, &GUID_SERVICE AS GUID FROM &shema.V_EMITENTGROUP "
      "ORDER BY ID";
  static std::unique_ptr<TTempFolder> Database;
  TTempFolder Host;
  TFakeWidgetSet WidgetSet;
  TOraSession* Session = nullptr;
  TOraQuery* Query = nullptr;
  std::vector<String> Calls;
  String Failure;
};
std::unique_ptr<TTempFolder> MarkMirrorTest::Database;

// Marking twice and unmarking twice sends one INS call and one DEL call, because a repeated state
// writes nothing. The arguments are the macro text, the query name and the row's ROWID_QUERY.
TEST_F(MarkMirrorTest, ChangedMarksGoToTheServerAndRepeatedOnesDoNot) {
  TField* check = OpenGroups();
  SetCheckFldValue(check, true);
  SetCheckFldValue(check, true);
  SetCheckFldValue(check, false);
  SetCheckFldValue(check, false);
  // The macro's text goes to the server as the host wrote it.
  const String row = "'7F3A'|Groups|" + RowId();
  EXPECT_EQ(Calls, (std::vector<String>{"INS_ORDER_LINES_REPORT " + row,
                                        "DEL_ORDER_LINES_REPORT " + row}));
  EXPECT_TRUE(WidgetSet.Boxes.empty());
}

// With StoreSelect off, the mark is still written locally but nothing is sent. With it on, a query
// lacking the GUID column or ROWID_QUERY sends nothing either.
TEST_F(MarkMirrorTest, NothingIsMirroredWithTheSettingOffOrWithoutTheQuerysParts) {
  WriteStoreSelect(false);
  TField* check = OpenGroups();
  SetCheckFldValue(check, true);
  EXPECT_TRUE(GetCheckFldValue(check));
  Query->Free();
  Query = nullptr;

  WriteStoreSelect(true);
  for (const char* sql : {"SELECT ID, RCHECK, &GUID_SERVICE AS GUID FROM &shema.V_EMITENTGROUP",
                          "SELECT ID, RCHECK, ROWID_QUERY FROM &shema.V_EMITENTGROUP"}) {
    SetCheckFldValue(OpenGroups(sql), true);
    Query->Free();
    Query = nullptr;
  }
  EXPECT_TRUE(Calls.empty());
}

// A failing call keeps the local mark and shows one information box. The box names the procedure,
// gives the server text trimmed of its surrounding spaces and line break, and names the settings
// entry that turns mirroring on.
TEST_F(MarkMirrorTest, AFailedCallIsShownAndTheMarkStays) {
  TField* check = OpenGroups();
  Failure = "  ORA-06508: PL/SQL: could not find program unit being called \r\n";
  SetCheckFldValue(check, true);
  EXPECT_TRUE(GetCheckFldValue(check));
  ASSERT_EQ(WidgetSet.Boxes.size(), 1u);
  EXPECT_EQ(WidgetSet.Boxes[0].Text,
            "uComFunctions.Set_ORDER_LINES_REPORT: Error execution "
            "TEMP_SELECT_PACK.INS_ORDER_LINES_REPORT:\r\n"
            "ORA-06508: PL/SQL: could not find program unit being called\r\n"
            "\"Settings.ini\": [COM_SETTINGS] StoreSelect=1");
  EXPECT_EQ(WidgetSet.Boxes[0].Caption, "Error");
  EXPECT_EQ(WidgetSet.Boxes[0].Flags, MB_OK | MB_ICONINFORMATION);
}

// Rows by their keys, found as Locate finds them.
TEST(KeyedRows, RowsAreFoundByTheirKeysAsLocateFindsThem) {
  // Key 2 repeats with "even" at rows 2 and 5. Row 3 differs from row 2 only in letter case, and
  // row 4 has a null ID.
  TVirtualTable* host = TVirtualTable::Create(nullptr);
  FreeOnExit freeHost(host);
  host->AddField("ID", ftInteger);
  host->AddField("KIND", ftString, 5);
  host->Open();
  host->AppendRecord({1, "odd"});
  host->AppendRecord({2, "even"});
  host->AppendRecord({2, "Even"});
  host->AppendRecord({Variant::Null(), "none"});
  host->AppendRecord({2, "even"});
  // Row 2 is made current so the next check can show that building the lookup does not move it.
  host->SetRecNo(2);

  TKeyedRows byID(host, "ID");
  EXPECT_EQ(host->RecNo(), 2) << "reading the rows keeps the current one";
  // The key list may have a space after the semicolon.
  TKeyedRows byIDAndKind(host, "ID; KIND");
  // Numbers match across types (2.0 and "1.0" find integer keys), and an array given to a
  // single-field lookup uses only its first element. Null finds the null row. Text is compared
  // whole and case-sensitively. A two-field lookup needs an array with both values.
  const struct {
    TKeyedRows& Rows;
    Variant Key;
    int RecNo;  // 0: not found
  } cases[] = {
      {byID, Variant(2.0), 2},  // the first of a repeated key
      {byID, Variant(String("1")), 1},
      {byID, Variant(String("1.0")), 1},
      {byID, VarArrayOf({1, "ignored"}), 1},
      {byID, Variant::Null(), 4},
      {byID, Variant(99), 0},
      {byID, Variant(String("x")), 0},
      {byIDAndKind, VarArrayOf({2, "Even"}), 3},
      {byIDAndKind, VarArrayOf({2, "EVEN"}), 0},
      {byIDAndKind, VarArrayOf({2, "eve"}), 0},
      {byIDAndKind, VarArrayOf({2}), 0},
      {byIDAndKind, Variant(2), 0},
  };
  for (const auto& c : cases) {
    // The case's index goes into the trace, so a failure names its case.
    SCOPED_TRACE(&c - cases);
    // Row 5 is made current before each lookup. A hit must move to the first matching row, and a
    // miss must leave row 5.
    host->SetRecNo(5);
    EXPECT_EQ(c.Rows.Locate(c.Key), c.RecNo != 0);
    EXPECT_EQ(host->RecNo(), c.RecNo ? c.RecNo : 5);
  }
}

TEST(KeyedRows, EveryRowOfALongListIsFound) {
  TVirtualTable* host = TVirtualTable::Create(nullptr);
  FreeOnExit freeHost(host);
  host->AddField("ID", ftInteger);
  host->Open();
  constexpr int Rows = 1000;
  // IDs are appended in descending order, so the lookup cannot depend on row order.
  for (int id = Rows; id >= 1; --id) host->AppendRecord({id});
  TKeyedRows byID(host, "ID");
  for (int id = 1; id <= Rows; ++id) {
    ASSERT_TRUE(byID.Locate(Variant(id))) << id;
    ASSERT_EQ(host->FieldByName("ID")->AsInteger(), id);
  }
  EXPECT_FALSE(byID.Locate(Variant(Rows + 1)));
}

// Entries are reached by index rather than in the order they were added. A null entry is stored
// and counted but reads as unassigned. Indexes -1 and Count throw a message that names the index.
TEST(AccessList, EntriesInOrderAndTheIndexChecked) {
  std::vector<String> calls;
  TAccessList* list = TAccessList::Create();
  list->Add([&](bool allowed) { calls.push_back(allowed ? "first on" : "first off"); });
  list->Add([&](bool allowed) { calls.push_back(allowed ? "second on" : "second off"); });
  list->Add(nullptr);
  EXPECT_EQ(list->Count(), 3);
  list->GetItems(1)(true);
  list->GetItems(0)(false);
  EXPECT_EQ(calls, (std::vector<String>{"second on", "first off"}));
  EXPECT_FALSE(list->GetItems(2).Assigned());
  for (int index : {-1, 3})
    EXPECT_EQ(ErrorOf([&] { list->GetItems(index); }),
              "uComFunctions;TAccessList.GetItems: Incorrect index: i = " + IntToStr(index));
  list->Free();
}

}  // namespace
