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
