/*
 * Tests a connection that runs Oracle-style SQL and PL/SQL over SQLite schema files kept in a
 * folder. It covers attaching schemas on first use, column naming and typing, named binds and (+)
 * outer joins, routine calls routed to a catalog, block forms, transactions, C++ routines that
 * override the catalog, and injected faults. Each test gets a fresh folder whose OC_TEST.db is
 * written in the fixture's constructor. Connect passes the folder, a user and the shared fault
 * set, so faults armed on FFaults fire inside the connection. Rows flattens cursors to text and
 * ErrorOf turns errors into messages, so expectations compare strings.
 */
#include <gtest/gtest.h>

#include "platform/ora/OraConnection.h"
#include "support/TempFolder.h"
#include "tests/platform/ora/OraTestSchema.h"

namespace {

class OraConnection : public ::testing::Test {
 protected:
  // Written in the constructor, before any Connect, so every connection finds OC_TEST.db already
  // there.
  OraConnection() { RunSqlScript(FFolder / "OC_TEST.db", TestSchemaScript()); }

  // With OC_TEST as the user, an unqualified EMP_PACK inside a block is expected to resolve, as
  // RunsThePlsqlBlockForms checks.
  std::unique_ptr<TOraConnection> Connect(const String& user = "") {
    return std::make_unique<TOraConnection>(FFolder.Path(), user, FFaults);
  }

  // The rows of a query, cells joined by "|" and rows by ";", NULL as "~".
  static String Rows(TOraConnection& connection, const String& sql, const TOraBinds& binds = {}) {
    // The cursor is freed when this returns, after all of its rows have been read.
    std::unique_ptr<TOraCursor> cursor = connection.OpenQuery(sql, binds);
    return Rows(*cursor);
  }
  static String Rows(TOraCursor& cursor) {
    String text;
    // An empty result gives an empty string, with no ";" at all.
    while (cursor.Next()) {
      for (int i = 0; i < cursor.ColumnCount(); ++i)
        text += (i ? "|" : "") + VarToStrDef(cursor.Value(i), "~");
      text += ";";
    }
    return text;
  }

  // Only EDatabaseError is caught and any other exception reaches the test; "no error" marks an
  // action that didn't throw.
  static String ErrorOf(const std::function<void()>& action) {
    try {
      action();
    } catch (const EDatabaseError& error) {
      return error.Message();
    }
    return "no error";
  }

  TTempFolder FFolder;
  // Shared with each connection, so arming a fault here affects the next matching events in the
  // connection under test.
  std::shared_ptr<TOraFaults> FFaults = std::make_shared<TOraFaults>();
};

TEST_F(OraConnection, AttachesSchemaFilesOnFirstUse) {
  auto connection = Connect();
  // Nothing is attached until a query names the schema.
  EXPECT_FALSE(connection->IsAttached("OC_TEST"));
  EXPECT_EQ(Rows(*connection, "SELECT count(*) FROM oc_test.v_emp"), "3;");
  EXPECT_TRUE(connection->IsAttached("OC_TEST"));

  // An unknown schema fails at attach, and a query naming it reports a missing table instead.
  EXPECT_NE(ErrorOf([&] { connection->AttachSchema("OC_NONE"); }).find("not found"), String::npos);
  EXPECT_NE(ErrorOf([&] {
              Rows(*connection, "SELECT * FROM OC_NONE.V_EMP");
            }).find("no such table: OC_NONE.V_EMP"),
            String::npos);
  EXPECT_NE(ErrorOf([&] { connection->AttachSchema("OC_TEST; DROP"); }).find("Invalid schema name"),
            String::npos);
  TOraBinds none;
  // Two statements in one Execute are refused, while a single trailing semicolon, as in the next
  // query, is accepted.
  EXPECT_NE(ErrorOf([&] {
              connection->Execute("DELETE FROM oc_test.t_log; DELETE FROM oc_test.t_emp", none);
            }).find("Only one statement"),
            String::npos);
  EXPECT_EQ(Rows(*connection, "SELECT count(*) FROM oc_test.t_emp;"), "3;");

  // A file of 4096 'x' bytes is no SQLite database; the schema name is upper-cased in the message,
  // and the failed attach leaves OC_TEST usable.
  TTempFolder::WriteFile(FFolder / "BROKEN.db", String(4096, 'x'));
  EXPECT_NE(ErrorOf([&] { connection->AttachSchema("broken"); }).find("Schema BROKEN: cannot open"),
            String::npos);
  EXPECT_FALSE(connection->IsAttached("BROKEN"));
  EXPECT_EQ(Rows(*connection, "SELECT name FROM oc_test.t_role WHERE id = 10"), "Админ;");

  // A missing folder already fails in the constructor.
  EXPECT_NE(ErrorOf([&] { TOraConnection(FFolder / "missing", "", nullptr); }).find("not found"),
            String::npos);
}

TEST_F(OraConnection, ColumnsTakeOracleNamesAndDeclaredTypes) {
  auto connection = Connect();
  std::unique_ptr<TOraCursor> cursor = connection->OpenQuery(
      "SELECT e.*, '-' AS rcheck, '' as name, e.name || '!' caption, TRUNC(e.hired, 'YEAR') y, 1 + "
      "1 two "
      "FROM oc_test.v_emp e ORDER BY e.id",
      {});
  struct TExpected {
    const char* Name;
    TOraDataType Type;
    int Size;
  };
  // Names are upper-cased, and repeats get "_1" (RCHECK_1, NAME_1). Declared columns keep their
  // type and size, string expressions get size 4000, and 1 + 1 comes back as Float.
  const TExpected expected[] = {
      {"ID", TOraDataType::Largeint, 0},      {"NAME", TOraDataType::String, 40},
      {"ROLE_ID", TOraDataType::Largeint, 0}, {"HIRED", TOraDataType::Date, 0},
      {"SALARY", TOraDataType::Float, 0},     {"RCHECK", TOraDataType::FixedChar, 1},
      {"DOUBLED", TOraDataType::Float, 0},    {"RCHECK_1", TOraDataType::FixedChar, 1},
      {"NAME_1", TOraDataType::String, 4000}, {"CAPTION", TOraDataType::String, 4000},
      {"Y", TOraDataType::Date, 0},           {"TWO", TOraDataType::Float, 0},
  };
  ASSERT_EQ(cursor->ColumnCount(), static_cast<int>(std::size(expected)));
  for (int i = 0; i < cursor->ColumnCount(); ++i) {
    const TOraColumn& column = cursor->Columns()[static_cast<size_t>(i)];
    EXPECT_EQ(column.Name, expected[i].Name);
    EXPECT_EQ(column.Info.Type, expected[i].Type) << column.Name << " " << column.DeclaredType;
    EXPECT_EQ(column.Info.Size, expected[i].Size) << column.Name;
  }
  // The empty string literal reads back as NULL ("~"); dates show the time only when it isn't
  // midnight.
  EXPECT_EQ(Rows(*cursor),
            "1|Иванов|10|31.03.2020|100.5|-|201|-|~|Иванов!|01.01.2020|2;"
            "2|Петров|~|15.01.2021 10:20:30|200|-|400|-|~|Петров!|01.01.2021|2;"
            "3|Сидоров|20|31.12.2021 23:59:59|~|-|~|-|~|Сидоров!|01.01.2021|2;");
}

TEST_F(OraConnection, BindsParametersByNameAndRewritesOuterJoins) {
  auto connection = Connect();
  const String sql =
      "SELECT e.name, r.name rname FROM oc_test.v_emp e, oc_test.t_role r "
      "WHERE e.role_id = r.id (+) AND e.id >= :MIN_ID AND (:min_id > 0 OR : Since < e.hired) ORDER "
      "BY e.id";
  // Binds match without regard to case, ": Since" with a space still binds SINCE, and one MIN_ID
  // bind serves both uses. With MIN_ID 1 the OR holds for every row, and the (+) join keeps the
  // row with no role as "~".
  EXPECT_EQ(Rows(*connection, sql, {{"Min_Id", Variant(1)}, {"SINCE", Variant()}}),
            "Иванов|Админ;Петров|~;Сидоров|Оператор;");
  // An unset parameter is NULL: no comparison with it holds.
  EXPECT_EQ(Rows(*connection, sql,
                 {{"MIN_ID", Variant()}, {"SINCE", VarFromDateTime(EncodeDate(2021, 6, 1))}}),
            "");
  // With -1 the OR rests on the date, so only the row hired after it remains.
  EXPECT_EQ(Rows(*connection, sql,
                 {{"MIN_ID", Variant(-1)}, {"SINCE", VarFromDateTime(EncodeDate(2021, 6, 1))}}),
            "Сидоров|Оператор;");
  // A parameter named in the SQL but missing from the binds fails, named as it is spelled in the
  // SQL.
  EXPECT_EQ(ErrorOf([&] {
              Rows(*connection, sql, {{"MIN_ID", Variant(1)}});
            }),
            "Parameter Since not found");
}

TEST_F(OraConnection, RoutesRoutineCallsInSqlToTheCatalog) {
  auto connection = Connect();
  EXPECT_EQ(Rows(*connection,
                 "SELECT id, oc_test.emp_pack.role_name(role_id) FROM oc_test.v_emp WHERE "
                 "OC_TEST.IS_ODD(id) = 1 ORDER BY id"),
            "1|Админ;3|Оператор;");
  // An unknown routine is reported in PLS style with its upper-cased full name.
  EXPECT_EQ(ErrorOf([&] { Rows(*connection, "SELECT oc_test.emp_pack.nothing(1) FROM dual"); }),
            "PLS-00201: identifier 'OC_TEST.EMP_PACK.NOTHING' must be declared");
  // Names with a space or a quote are refused.
  EXPECT_NE(ErrorOf([&] {
              connection->CallFunction("oc test.emp_pack.role_name", {Variant(1)});
            }).find("Invalid name"),
            String::npos);
  EXPECT_NE(ErrorOf([&] {
              connection->PackageVariable("OC_TEST'--.EMP_PACK", "MANAGER");
            }).find("Invalid name"),
            String::npos);
}

TEST_F(OraConnection, RunsThePlsqlBlockForms) {
  auto connection = Connect("OC_TEST");
  // One binds list serves every block; the indices used below are 0 RESULT, 1 N, 2 MAX and 4
  // MANAGER.
  TOraBinds binds = {{"RESULT", Variant(), TOraParamDirection::Output},
                     {"N", Variant(), TOraParamDirection::Output},
                     {"MAX", Variant(7), TOraParamDirection::InputOutput},
                     {"NAME", Variant("Смирнов")},
                     {"MANAGER", Variant(), TOraParamDirection::Output}};
  connection->Execute("begin null; end;", binds);
  connection->Execute(
      "BEGIN :RESULT := OC_TEST.EMP_PACK.HIRED_SINCE(TO_DATE('01.01.2021', 'DD.MM.YYYY')); END;",
      binds);
  // A function returning rows hands them back in the bind's Cursor, not in its Value.
  ASSERT_TRUE(binds[0].Cursor);
  EXPECT_EQ(Rows(*binds[0].Cursor), "2|Петров;3|Сидоров;");
  binds[0].Cursor.reset();

  // Named arguments mix binds and literals; the output N and the in-out MAX both come back as 3.
  connection->Execute(
      "begin OC_TEST.EMP_PACK.RENAME(p_name => :name, p_id => 2, p_count => :n, p_max => :max); "
      "end;",
      binds);
  EXPECT_EQ(VarToStr(binds[1].Value), "3");
  EXPECT_EQ(VarToStr(binds[2].Value), "3");
  EXPECT_EQ(Rows(*connection, "SELECT name FROM oc_test.t_emp WHERE id = 2"), "Смирнов;");

  // The unqualified EMP_PACK resolves through the OC_TEST user; IS_ODD(5) is 1, so N becomes 2.
  connection->Execute("begin :manager := EMP_PACK.MANAGER; :n := oc_test.is_odd(5) + 1; end;",
                      binds);
  EXPECT_EQ(VarToStr(binds[4].Value), "Кузнецов");
  EXPECT_EQ(VarToStr(binds[1].Value), "2");
  EXPECT_EQ(VarToStr(connection->PackageVariable("OC_TEST.EMP_PACK", "start_date")), "01.01.2020");
  EXPECT_EQ(ErrorOf([&] { connection->PackageVariable("OC_TEST.EMP_PACK", "NOBODY"); }),
            "Variable NOBODY is not declared in package OC_TEST.EMP_PACK");
  // A block holding a bare DML statement is outside the supported forms.
  EXPECT_NE(ErrorOf([&] {
              connection->Execute("begin delete from t_emp; end;", binds);
            }).find("Unsupported PL/SQL"),
            String::npos);
}

TEST_F(OraConnection, AFailingRoutineUndoesItsOwnWorkAndLeavesTheTransactionToTheCaller) {
  auto connection = Connect();
  TOraBinds binds;
  connection->StartTransaction();
  connection->Execute("UPDATE oc_test.t_emp SET name = 'X' WHERE id = 1", binds);
  EXPECT_EQ(ErrorOf([&] {
              connection->Execute("begin oc_test.emp_pack.log_and_fail('шаг'); end;", binds);
            }),
            "ORA-20001: Отказ: шаг");
  EXPECT_TRUE(connection->InTransaction());
  EXPECT_EQ(Rows(*connection, "SELECT count(*) FROM oc_test.t_log"), "0;");
  EXPECT_EQ(Rows(*connection, "SELECT name FROM oc_test.t_emp WHERE id = 1"), "X;");
  connection->Rollback();
  EXPECT_FALSE(connection->InTransaction());
  EXPECT_EQ(Rows(*connection, "SELECT name FROM oc_test.t_emp WHERE id = 1"), "Иванов;");

  // Outside a transaction the failed call leaves nothing behind either.
  std::vector<Variant> args{Variant("вне")};
  // Without a transaction, the failed procedure still leaves no log row.
  EXPECT_EQ(ErrorOf([&] { connection->CallProcedure("OC_TEST.EMP_PACK.LOG_AND_FAIL", args); }),
            "ORA-20001: Отказ: вне");
  EXPECT_EQ(Rows(*connection, "SELECT count(*) FROM oc_test.t_log"), "0;");
}

TEST_F(OraConnection, CommittedWorkIsSeenByOthersAndRolledBackWorkIsNot) {
  auto connection = Connect();
  auto other = Connect();
  TOraBinds binds;
  connection->StartTransaction();
  // Starting a transaction while one is open is refused.
  EXPECT_THROW(connection->StartTransaction(), EDatabaseError);
  connection->Execute("INSERT INTO oc_test.t_log VALUES ('kept')", binds);
  connection->Commit();
  connection->StartTransaction();
  connection->Execute("INSERT INTO oc_test.t_log VALUES ('dropped')", binds);
  connection->Rollback();
  // Commit with no open transaction is accepted without error.
  connection->Commit();
  // The second connection sees only the committed row.
  EXPECT_EQ(Rows(*other, "SELECT msg FROM oc_test.t_log"), "kept;");
}

TEST_F(OraConnection, CppRoutinesTakePrecedenceAndTheirErrorsReachTheCaller) {
  auto connection = Connect();
  // Registered without a schema, yet the call qualified with oc_test below still reaches it.
  connection->RegisterRoutine("EMP_PACK.ROLE_NAME", [](std::vector<Variant>& args) {
    return Variant("роль " + VarToStr(args[0]));
  });
  // An EDatabaseError thrown here reaches the Execute caller with its text unchanged.
  connection->RegisterRoutine("OC_TEST.EMP_PACK.RENAME", [](std::vector<Variant>& args) -> Variant {
    throw EDatabaseError("ORA-20099: переименование запрещено");
  });
  EXPECT_EQ(Rows(*connection,
                 "SELECT oc_test.emp_pack.role_name(role_id) FROM oc_test.v_emp WHERE id = 1"),
            "роль 10;");
  TOraBinds binds;
  EXPECT_EQ(
      ErrorOf([&] { connection->Execute("begin OC_TEST.EMP_PACK.RENAME(1, 'x'); end;", binds); }),
      "ORA-20099: переименование запрещено");
  // After unregistering, the catalog routine answers again: role 20 gives its stored name.
  connection->UnregisterRoutine("EMP_PACK.ROLE_NAME");
  EXPECT_EQ(VarToStr(connection->CallFunction("oc_test.emp_pack.role_name", {Variant(20)})),
            "Оператор");
}

TEST_F(OraConnection, InjectedFaultsFireOnceAtTheArmedEvent) {
  auto connection = Connect();
  TOraBinds binds;
  // Arm(kind, n) fires once, at the n-th event of that kind; with no text given, the message is
  // "Injected fault: " plus the event.
  FFaults->Arm(TOraFault::FileOpen, 1);
  EXPECT_EQ(ErrorOf([&] { Rows(*connection, "SELECT 1 FROM oc_test.t_role"); }),
            "Injected fault: schema file open");
  // Trace: the count query is statement 1 and passes, SELECT 1 is statement 2 and fails with "disk
  // gone", and the next one passes again.
  FFaults->Arm(TOraFault::Statement, 2, "disk gone");
  EXPECT_EQ(Rows(*connection, "SELECT count(*) FROM oc_test.t_role"), "2;");
  EXPECT_FALSE(FFaults->Fired(TOraFault::Statement));
  EXPECT_EQ(ErrorOf([&] { Rows(*connection, "SELECT 1 FROM dual"); }), "disk gone");
  EXPECT_TRUE(FFaults->Fired(TOraFault::Statement));
  EXPECT_EQ(Rows(*connection, "SELECT 1 FROM dual"), "1;");
  FFaults->Arm(TOraFault::RoutineCall, 1);
  EXPECT_EQ(ErrorOf([&] { Rows(*connection, "SELECT oc_test.is_odd(1) FROM dual"); }),
            "Injected fault: routine call");

  FFaults->Arm(TOraFault::Commit, 1);
  connection->StartTransaction();
  connection->Execute("INSERT INTO oc_test.t_log VALUES ('pending')", binds);
  // A failed commit leaves the transaction open, so Rollback still discards the pending row.
  EXPECT_EQ(ErrorOf([&] { connection->Commit(); }), "Injected fault: commit");
  EXPECT_TRUE(connection->InTransaction());
  connection->Rollback();
  EXPECT_EQ(Rows(*connection, "SELECT count(*) FROM oc_test.t_log"), "0;");
}

}  // namespace
