#include <gtest/gtest.h>

#include "platform/rtl/ScopeGuard.h"
#include "support/ErrorOf.h"

namespace {

// A clean-up that fails, as re-enabling a dataset's controls does when the refreshed detail
// query cannot run, must not end the process: its error goes on to the caller, unless the scope
// is already left by another error, which then goes on unchanged.
TEST(FinallyTest, AnActionsErrorGoesOnUnlessAnotherIsOnItsWay) {
  EXPECT_EQ(ErrorOf([] { Finally cleanUp([] { throw EDatabaseError("clean-up failed"); }); }),
            "clean-up failed");
  EXPECT_EQ(ErrorOf([] {
              Finally cleanUp([] { throw EDatabaseError("clean-up failed"); });
              throw EDatabaseError("first");
            }),
            "first");
}

}  // namespace
