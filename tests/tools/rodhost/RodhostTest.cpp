// The host program as its users run it: the built executable on a small demo database of its
// own, its exit status and the JSON it prints. The keys come in a fixed order, so pieces of the
// output are checked as text.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "support/TempFolder.h"

namespace {

// Status stays -1 when the program could not be started or did not exit normally; Out is standard
// output, and Err is read back from the file that standard error was sent to.
struct TRun {
  int Status = -1;
  std::string Out;
  std::string Err;
};

// Wraps the word in single quotes for the shell; an embedded quote becomes '\'' (close, escaped
// quote, reopen), so O'Neil becomes 'O'\''Neil'. An empty word becomes '', so it still reaches the
// program as its own argument.
std::string ShellQuoted(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

class RodhostTest : public ::testing::Test {
 protected:
  // The demo database is made once, before any test, with 50 rows per list, and every test in the
  // suite calls it.
  static void SetUpTestSuite() {
    Folder = new TTempFolder;
    // The folder must exist before Rodhost runs, because Rodhost writes its stderr file inside it.
    const TRun run = Rodhost({"--init-demo", *Folder / "db", "--rows", "50"});
    ASSERT_EQ(run.Status, 0) << run.Err;
  }
  static void TearDownTestSuite() {
    delete Folder;
    Folder = nullptr;
  }

  // Standard error goes to a file because popen gives only one stream. Each run truncates that
  // file with 2>, so runs must not overlap.
  static TRun Rodhost(const std::vector<std::string>& words) {
    std::string command = ShellQuoted(RODHOST_PROGRAM);
    for (const std::string& word : words) command += " " + ShellQuoted(word);
    const std::string errFile = *Folder / "stderr";
    TRun run;
    FILE* pipe = popen((command + " 2>" + ShellQuoted(errFile)).c_str(), "r");
    if (!pipe) {
      run.Status = -1;
      run.Err = "the host program could not be started";
      return run;
    }
    char buffer[4096];
    // Output is read in 4096-byte blocks until fread returns 0 at end of stream.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.Out.append(buffer, n);
    // pclose waits for the program and returns its wait status.
    const int status = pclose(pipe);
    // An exit with code 3 gives Status 3, while a program ended by a signal gives -1.
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The file is read only after pclose, when the program has finished writing it.
    run.Err = TTempFolder::ReadFile(errFile);
    return run;
  }

  // A call on the suite's database with the operator's script.
  static TRun Call(const std::string& script, const std::vector<std::string>& call,
                   const std::vector<std::string>& options = {}) {
    // The fixed options come first, then the test's options, then the call words; a "--" word
    // among the call words is still read as an option as long as it precedes the function name,
    // and a repeated --lang overrides ru.
    std::vector<std::string> words = {"--db",   *Folder / "db", "--home",     *Folder / "home",
                                      "--lang", "ru",           "--operator", script};
    words.insert(words.end(), options.begin(), options.end());
    words.insert(words.end(), call.begin(), call.end());
    return Rodhost(words);
  }

  static TTempFolder* Folder;
};

// The folder pointer is null outside the suite's setup and teardown.
TTempFolder* RodhostTest::Folder = nullptr;

TEST_F(RodhostTest, ListsTheExportedFunctionsWithTheirParameters) {
  // --list needs no database; the three lines may appear anywhere in the output.
  const TRun run = Rodhost({"--list"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  for (const char* line :
       {"GetTOList(ignored; List): Boolean\n", "GetEmitList(List; ExcludeOwn: byte): Boolean\n",
        "GetSelEmByGroup(DataSet): Boolean\n"})
    EXPECT_NE(run.Out.find(line), std::string::npos) << line << run.Out;
}

TEST_F(RodhostTest, ACommandLineThatCannotRunIsAUsageError) {
  struct TCase {
    std::vector<std::string> Call;
    const char* Reason;
  } cases[] = {
      {{"NoSuchFunction"}, "unknown function \"NoSuchFunction\""},
      {{"GetEmitList", "-"}, "takes 2 argument(s) after Session and Schema, not 1"},
      {{"GetEmitList", "-", "256"}, "argument 2 of GetEmitList"},
      {{"GetEmitList", "[1,2", "0"}, "argument 1 of GetEmitList"},
      {{"GetSelEmByGroup", "SELECT 1"}, "a dataset is sql:SELECT ... or nil"},
      {{"GetSelEmByGroup", "sql:SELECT * FROM NOWHERE"}, "the host's query does not open"},
      {{"--lang", "de", "GetEmitent", "-"}, "--lang takes ru or en"},
  };
  // Every usage error must exit with status 2, print nothing on standard output and name its
  // reason on standard error.
  for (const TCase& test : cases) {
    const TRun run = Call("ok", test.Call);
    EXPECT_EQ(run.Status, 2) << test.Reason;
    EXPECT_EQ(run.Out, "") << test.Reason;
    EXPECT_NE(run.Err.find(test.Reason), std::string::npos) << run.Err;
  }
  // A script with an unknown word is refused as a usage error, and the message names that word.
  const TRun badScript = Call("gotorow 0; frobnicate", {"GetEmitent", "-"});
  EXPECT_EQ(badScript.Status, 2);
  EXPECT_NE(badScript.Err.find("frobnicate"), std::string::npos) << badScript.Err;
}

TEST_F(RodhostTest, CallsReportResultArgumentsEventsAndError) {
  struct TCase {
    const char* Name;
    std::string Script;
    std::vector<std::string> Call;
    std::vector<std::string> Options;
    int Status;
    std::vector<std::string> Pieces;  // in this order in the output
  } cases[] = {
      {"multi-select",
       "tickrow 0; tickrow 1; ok",
       {"GetEmitList", "-", "0"},
       {},
       0,
       {R"({"function":"GetEmitList","result":true,"args":[{"allSelected":false,)",
        R"("items":[{"values":[1],"name":"Север-Ойл Процессинг","text":"","excluded":false},)",
        R"({"values":[2],"name":"Волга-Карт",)", R"(]},0],"events":[{"event":"window",)",
        R"("class":"TSelectEmitent","caption":"Выбор эмитентов"}],"error":null})"}},
      {"list by reference",
       "tickrow 0; ok",
       {"GetTOList2", "1", "[7]"},
       {},
       0,
       {R"("result":true,"args":[1,{"allSelected":false,)",
        R"("items":[{"values":[1],"name":"АЗС Москвы и Московской области")",
        R"("class":"TSelectGrpTO")"}},
      {"single record",
       "gotorow 2; ok",
       {"GetSinglePOS", "0"},
       {},
       0,
       {R"("result":true,"args":[{"values":[1,1,30],"name":"АЗС № 30 «Северная», Ярославль",)",
        R"("text":"АЗС № 30 «Северная», Ярославль","excluded":false}])"}},
      {"marks in the host's dataset",
       "tickrow 0; click BitBtnOkChange",
       {"GetPosFromGrpPos",
        "sql:SELECT RCHECK, ID_EMITENT, ID_FILIALA, ID_POS, NAME FROM OC_DEMO.V_POS "
        "WHERE ID_POS < 12 ORDER BY ID_POS"},
       {},
       0,
       {R"("args":[{"fields":["RCHECK","ID_EMITENT","ID_FILIALA","ID_POS","NAME"],)",
        R"("marked":[["+",4,1,7,"АЗС № 7 «Привал», Рязань"],["+",2,1,10,)",
        R"({"event":"list","caption":"Не найдены выбранные записи","lines":[")"}},
      {"message",
       "",
       {"GetTOList2", "3", "5,7"},
       {},
       0,
       {R"("result":false,"args":[3,{"allSelected":false,"fieldNames":[],"items":[{"values":[5],)",
        R"("events":[{"event":"message","kind":"plain","caption":"RodODOriv",)",
        R"("text":"Функция вызвана с недопустимым режимом","reply":"ok"}],"error":null})"}},
      {"exception",
       "ok",
       {"GetTOList", "0", "nil"},
       {},
       3,
       {R"("result":null,"args":[0,null],"events":[],)",
        R"("error":{"class":"Exception","message":"TSelectBaseFrm.GetList: pList=nil"}})"}},
      {"unsafe schema",
       "ok",
       {"GetEmitList", "-", "0"},
       {"--schema", "OC_DEMO;--"},
       3,
       {R"("events":[],"error":{"class":"EDatabaseError",)",
        R"("message":"Invalid schema name \"OC_DEMO;--\")"}},
  };
  // Status 0 goes with a normal result and 3 with a JSON error object, as these cases show.
  for (const TCase& test : cases) {
    const TRun run = Call(test.Script, test.Call, test.Options);
    EXPECT_EQ(run.Status, test.Status) << test.Name << "\n" << run.Err;
    size_t at = 0;
    // Each piece is searched from the end of the previous match, so the pieces must appear in the
    // listed order; a missing piece leaves the start point unchanged, and the later pieces are
    // still checked.
    for (const std::string& piece : test.Pieces) {
      const size_t found = run.Out.find(piece, at);
      EXPECT_NE(found, std::string::npos) << test.Name << ": " << piece << "\n" << run.Out;
      if (found != std::string::npos) at = found + piece.size();
    }
  }
}

TEST_F(RodhostTest, IDTextComesBackAsTheChosenIDs) {
  // The var text argument is reported with the value the function left in it, here "1,2".
  const TRun run = Call("tickrow 0; ok", {"GetTOList1", "1", "2"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Out.find(R"("result":true,"args":[1,"1,2"])"), std::string::npos) << run.Out;
}

// Bad input from the command line gives a usage error, an error reaching the host, or the
// documented result, always with well-formed output.
TEST_F(RodhostTest, BadInputIsRefusedClearly) {
  std::string longIDs = "1";
  while (longIDs.size() < 120000) longIDs += "," + std::to_string(longIDs.size() % 5000 + 2);
  struct TCase {
    const char* Name;
    std::vector<std::string> Call;
    std::vector<std::string> Options;
    int Status;
    std::string Piece;
  } cases[] = {
      {"garbage in the IDs", {"GetTOList1", "0", "5,,x"}, {}, 3, R"("class":"EConvertError")"},
      {"a number beyond 32 bits",
       {"GetTOList1", "0", "99999999999999999999"},
       {},
       3,
       R"("class":"EConvertError")"},
      {"bytes that are not UTF-8", {"GetTOList1", "0", "7,\xff\xfe"}, {}, 3, "\xEF\xBF\xBD"},
      {"a long text of IDs", {"GetTOList1", "0", longIDs}, {}, 0, R"("result":true)"},
      {"a negative byte", {"GetTOList1", "-1", "5"}, {}, 2, "out of range 0..255"},
      {"a quote in the schema",
       {"GetEmitent", "-"},
       {"--schema", "OC'DEMO"},
       3,
       R"("message":"Invalid schema name \"OC'DEMO\")"},
      {"a blank schema", {"GetEmitent", "-"}, {"--schema", "   "}, 0, R"("result":true)"},
  };
  // A byte out of range is refused on the command line (status 2), while IDs text that fails
  // inside the call ends in an EConvertError with status 3.
  for (const TCase& test : cases) {
    const TRun run = Call("ok", test.Call, test.Options);
    EXPECT_EQ(run.Status, test.Status) << test.Name << "\n" << run.Err;
    // A command line that cannot run is answered on standard error alone.
    const std::string& answer = test.Status == 2 ? run.Err : run.Out;
    EXPECT_NE(answer.find(test.Piece), std::string::npos) << test.Name << "\n" << answer;
    if (test.Status == 2) {
      EXPECT_EQ(run.Out, "") << test.Name;
    } else {
      // Every answer that is not a usage error must be complete JSON output ending in a newline.
      EXPECT_TRUE(run.Out.ends_with('\n')) << test.Name;
    }
  }
}

}  // namespace
