/*
 * Calls the library's exported point functions the way a host would. Each function is found by
 * name in the shared library next to the test executable, cast to the signature the test declares,
 * and run under a scripted headless operator against the PTS schema. Run wraps one list-based
 * call: it installs the script, hands the function a fresh list, and turns the list and the record
 * into a TPointsRun. Other tests install their own script and check an ID text, message boxes or
 * an item changed in place.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "PointsFixture.h"
#include "src/ComUnits/uComFormLibInt.h"
#include "src/ResourcePack/Ucomlanguages.h"
#include "src/ResourcePack/Ucomresources.h"

namespace {

// An exported function as a host finds it: by name in the loaded library.
template <class F>
F Export(const char* name) {
  // The static belongs to each template instantiation, so each function type opens the library on
  // its first use. If the load fails, every lookup returns null and the test's ASSERT stops it.
  static void* library =
      dlopen((ExtractFilePath(ExecutableFileName()) + "libRodODOriv.so").c_str(), RTLD_NOW);
  return reinterpret_cast<F>(library ? dlsym(library, name) : nullptr);
}

class PointExportsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetComLanguage("ru");
    GetComFormLibProc("_SortDBGridB");
  }

  // The list is freed when Run returns, after FillRun has copied its items out.
  TPointsRun Run(const String& script, const std::function<bool(TDBItemList*)>& call) {
    THeadlessScope operatorScope(script);
    TDBItemList* list = TDBItemList::Create();
    FreeOnExit freeList(list);
    TPointsRun run;
    run.Result = call(list);
    FillRun(run, list, operatorScope.Record());
    return run;
  }

  TPointsDatabase Db;
};

// Select-all returns every row the dialog shows, so the counts show how each function narrows the
// points. All points give 4. Own emitent gives 2: Alpha and Beta, both with MYEMITENT 1. Own
// emitent and filial gives 1: Alpha alone.
TEST_F(PointExportsTest, OwnPointPresetsNarrowTheList) {
  using TIgnoredListExport = bool (*)(TOraSession*, const String&, int32_t, TDBItemList*);
  using TListExport = bool (*)(TOraSession*, const String&, TDBItemList*);
  const auto all = Export<TIgnoredListExport>("GetTOList");
  const auto myPOS = Export<TIgnoredListExport>("GetListMyPOS");
  const auto myTO = Export<TListExport>("GetMyTOList");
  ASSERT_TRUE(all && myPOS && myTO);
  const String script = "action actSelectAll; ok";
  EXPECT_EQ(Run(script, [&](TDBItemList* l) { return all(Db.Session, "PTS", 0, l); }).Items.size(),
            4u);
  EXPECT_EQ(
      Run(script, [&](TDBItemList* l) { return myPOS(Db.Session, "PTS", 0, l); }).Items.size(), 2u);
  EXPECT_EQ(Run(script, [&](TDBItemList* l) { return myTO(Db.Session, "PTS", l); }).Items.size(),
            1u);
}

// Mode 3 is rejected before any dialog: the call returns false and the operator sees one message
// box.
TEST_F(PointExportsTest, BadKindOpensNoDialog) {
  using TKindListExport = bool (*)(TOraSession*, const String&, uint8_t, TDBItemList*&);
  const auto function = Export<TKindListExport>("GetTOList2");
  ASSERT_NE(function, nullptr);
  const TPointsRun run =
      Run("ok", [&](TDBItemList* list) { return function(Db.Session, "PTS", 3, list); });
  EXPECT_FALSE(run.Result);
  EXPECT_EQ(run.Boxes, std::vector<String>{"Функция вызвана с недопустимым режимом"});
}

using TIDTextExport = bool (*)(TOraSession*, const String&, uint8_t, String&);

// Points go out as their numbers in the dialog's row order, and numbers coming in mark the first
// row of that number (Alpha 10 before Delta 10).
TEST_F(PointExportsTest, PointIDTextCarriesPointNumbers) {
  // In the first case, "20,11" comes back as "11,20", following the rows' order. Ticking row 0 on
  // "20" adds 10. Select-all gives "10,10,11,20" because Alpha and Delta both carry point number
  // 10. Cancel and mode 3 return false and leave the text untouched.
  const auto function = Export<TIDTextExport>("GetTOList1");
  ASSERT_NE(function, nullptr);
  struct TCase {
    uint8_t Mode;
    const char* Script;
    String IDs;
    bool Result;
    String IDsAfter;
  } cases[] = {
      {0, "ok", "20,11", true, "11,20"},
      {0, "tickrow 0; ok", "20", true, "10,20"},
      {0, "dump; ok", "10", true, "10"},
      {0, "action actSelectAll; ok", TranslateAplText(rstrAll), true, "10,10,11,20"},
      {0, "tickrow 0; cancel", "11", false, "11"},
      {1, "ok", "2", true, "2"},
      {2, "tickrow 0; ok", "", true, "1"},
      {3, "ok", "10", false, "10"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Script) + " on " + c.IDs);
    // A new scope per case gives each case its own script and record.
    THeadlessScope operatorScope(c.Script);
    String ids = c.IDs;
    EXPECT_EQ(function(Db.Session, "PTS", c.Mode, ids), c.Result);
    EXPECT_EQ(ids, c.IDsAfter);
  }
}

// The word for all records pre-selects nothing: the dialog shows no mark until the user ticks.
TEST_F(PointExportsTest, PointIDTextForAllRecordsStartsUnmarked) {
  const auto function = Export<TIDTextExport>("GetTOList1");
  ASSERT_NE(function, nullptr);
  // The first ok, with nothing marked, raises the one message box. The script then ticks row 3 and
  // confirms, which yields "20".
  THeadlessScope operatorScope("ok; tickrow 3; ok");
  String ids = TranslateAplText(rstrAll);
  EXPECT_TRUE(function(Db.Session, "PTS", 0, ids));
  EXPECT_EQ(ids, "20");
  EXPECT_EQ(operatorScope.Record().OfKind(TRecordKind::MessageBox).size(), 1u);  // nothing ticked
}

TEST_F(PointExportsTest, SinglePointIsCopiedIntoTheHostsItem) {
  using TItemExport = bool (*)(TOraSession*, const String&, TDBItem*&);
  const auto function = Export<TItemExport>("GetSinglePOS");
  ASSERT_NE(function, nullptr);
  // The item starts named "none". The export gets a reference to the pointer, and the test checks
  // only that the name has changed.
  TDBItem* item = TDBItem::Create(0.0, "none");
  FreeOnExit freeItem(item);
  THeadlessScope operatorScope("gotorow 0; ok");
  EXPECT_TRUE(function(Db.Session, "PTS", item));
  EXPECT_NE(item->Name, "none");
}

}  // namespace
