#include <gtest/gtest.h>

#include "src/Library/uCallFrame.h"
#include "src/ResourcePack/Ucomlanguages.h"
#include "support/ErrorOf.h"
#include "support/SelectFixture.h"

namespace {

class CallFrameTest : public ::testing::Test {
 protected:
  void SetUp() override { SetComLanguage("ru"); }
  TSelectDatabase Db;
};

TEST_F(CallFrameTest, IDTextComesBackInTheDialogsRowOrderOnlyWhenConfirmed) {
  struct Case {
    String script, ids, expected;
    bool result;
  };
  const Case cases[] = {
      {"tick ID=1; ok", "5,3", "1,3,5", true},
      {"tick ID=1; cancel", "5,3", "5,3", false},
      // The word for all records pre-selects nothing; ticking every row gives every ID.
      {"dump; action actSelectAll; ok", "Все", "1,2,3,4,5", true},
  };
  for (const Case& c : cases) {
    THeadlessScope operatorScope(c.script);
    String ids = c.ids;
    EXPECT_EQ(RunOnIDText<TItemsDialog>(Db.Session, "SEL", ids), c.result) << c.script;
    EXPECT_EQ(ids, c.expected) << c.script;
  }
}

TEST_F(CallFrameTest, SingleRecordIsCopiedIntoTheHostsItem) {
  TDBItem* item = TDBItem::Create(0.0, "before");
  FreeOnExit freeItem(item);
  {
    THeadlessScope operatorScope("cancel");
    EXPECT_FALSE(RunOnSingleRecord<TItemsDialog>(Db.Session, "SEL", item, [](TItemsDialog*) {}));
    EXPECT_EQ(item->Name, "before");
  }
  THeadlessScope operatorScope("goto ID=4; ok");
  EXPECT_TRUE(RunOnSingleRecord<TItemsDialog>(Db.Session, "SEL", item, [](TItemsDialog*) {}));
  EXPECT_EQ(item->GetID(), 4);
  EXPECT_EQ(item->Name, "Item 4");
}

// The host's array pre-selects (each ID once); on OK a new 0-based array of 32-bit IDs in the
// dialog's row order and the all-records flag come back, on Cancel both stay as they were.
TEST_F(CallFrameTest, IDArrayComesBackWithTheAllRecordsFlag) {
  struct Case {
    String script;
    Variant ids;
    bool result;
    std::vector<int> expected;
    bool all;
  };
  const Case cases[] = {
      {"tick ID=1; ok", VarArrayOf({5, 3, 5}), true, {1, 3, 5}, false},
      {"tick ID=1; cancel", VarArrayOf({5, 3}), false, {5, 3}, true},
      {"action actSelectAll; ok", VarArrayCreate(1, 0, varVariant), true, {1, 2, 3, 4, 5}, true},
  };
  for (const Case& c : cases) {
    THeadlessScope operatorScope(c.script);
    Variant ids = c.ids;
    bool all = !c.result;  // so that a flag left alone shows
    EXPECT_EQ(RunOnIDArray<TItemsDialog>(Db.Session, "SEL", ids, all, [](TItemsDialog*) {}),
              c.result)
        << c.script;
    EXPECT_EQ(all, c.all) << c.script;
    ASSERT_TRUE(VarIsArray(ids)) << c.script;
    std::vector<int> got;
    for (int i = VarArrayLowBound(ids); i <= VarArrayHighBound(ids); ++i)
      got.push_back(ids[i].AsInteger());
    EXPECT_EQ(got, c.expected) << c.script;
    if (c.result) {
      EXPECT_EQ(VarType(ids), varArray | varInteger) << c.script;
      EXPECT_EQ(VarArrayLowBound(ids), 0) << c.script;
    }
  }
}

// IDs that are no array, or elements that are no integers, raise the variant error before the
// dialog shows.
TEST_F(CallFrameTest, IDArrayOfAnotherKindIsRefused) {
  for (const Variant& bad : {Variant(7), VarArrayOf({1, "x"})}) {
    THeadlessScope operatorScope("dump; ok");
    Variant ids = bad;
    bool all = false;
    EXPECT_EQ(ClassAndErrorOf([&] {
                RunOnIDArray<TItemsDialog>(Db.Session, "SEL", ids, all, [](TItemsDialog*) {});
              }).rfind("EVariant", 0),
              0u);
    EXPECT_TRUE(operatorScope.Record().OfKind(TRecordKind::Dump).empty());
  }
}

// Without an item to take the choice no dialog is shown at all.
TEST_F(CallFrameTest, NoItemFailsBeforeTheDialogShows) {
  THeadlessScope operatorScope("dump; goto ID=4; ok");
  TDBItem* none = nullptr;
  EXPECT_EQ(ErrorOf([&] {
              RunOnSingleRecord<TItemsDialog>(Db.Session, "SEL", none, [](TItemsDialog*) {});
            }),
            "RodODOriv: Item = nil");
  EXPECT_TRUE(operatorScope.Record().OfKind(TRecordKind::Dump).empty());
}

}  // namespace
