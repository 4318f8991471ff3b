// Every database event an exported function's main road goes through is made to fail in turn:
// the N-th statement, routine call, commit and schema file open for N = 1, 2, ... until a run
// gets through without the armed fault firing. Each failure must reach the host as it was raised,
// after the dialog went away, with the host's objects as they were and the settings files whole.
#include <gtest/gtest.h>

#include <iostream>

#include "ExportRows.h"
#include "src/ComUnits/uComFormLibInt.h"
#include "src/ResourcePack/Ucomlanguages.h"

namespace {

// A run of the main road goes through a few dozen events of a kind; far more means the sweep
// found a loop, which the sweep reports as a failure rather than running on.
constexpr int MaxFailurePoints = 400;

struct TFaultKind {
  TOraFault Kind;
  const char* Name;
};
const TFaultKind FaultKinds[] = {{TOraFault::Statement, "statement"},
                                 {TOraFault::RoutineCall, "routine call"},
                                 {TOraFault::Commit, "commit"},
                                 {TOraFault::FileOpen, "schema file open"}};

// Two set-up steps of a window catch a failure on purpose, show it in an error box and go on:
// preparing a grid's query and rebuilding a stored procedure's call for the schema.
bool ReportedAndWentOn(const TOutcome& outcome, const String& message) {
  const bool reported = Contains(outcome.Record, "TBaseForm.SettDBGrid") ||
                        Contains(outcome.Record, "\"Conversion  of parameters\"");
  return reported && Contains(outcome.Record, message);
}

// The run went on: it ends as the clean one, or with a later error that leaves the host's
// objects as they were.
void ExpectWentOn(const TOutcome& outcome, const TOutcome& clean) {
  if (!outcome.Returned) {
    EXPECT_EQ(outcome.HostAfter, outcome.HostBefore) << outcome.Error << "\n" << outcome.Record;
    return;
  }
  EXPECT_EQ(outcome.Result, clean.Result) << outcome.Record;
  EXPECT_EQ(outcome.HostAfter, clean.HostAfter) << outcome.Record;
}

class ExportFaultsTest : public ::testing::TestWithParam<TExportRow> {
 protected:
  void SetUp() override {
    SetComLanguage("ru");
    GetComFormLibProc("_SortDBGridB");
    Function = ExportNamed(GetParam().Name);
    ASSERT_NE(Function, nullptr) << GetParam().Name;
  }

  TOutcome Call(const std::function<void()>& arm) {
    return CallExport(GetParam(), Db, Function, [](THostCall&) {}, arm);
  }

  // Failure points swept for the kind: the number of its events on the main road.
  int Sweep(const TFaultKind& kind, const TOutcome& clean) {
    TOraFaults& faults = Db.Session()->Faults();
    for (int nth = 1; nth <= MaxFailurePoints; ++nth) {
      SCOPED_TRACE(String(kind.Name) + " " + std::to_string(nth));
      const String message = "Injected " + String(kind.Name) + " fault " + std::to_string(nth);
      const TOutcome outcome = Call([&] { faults.Arm(kind.Kind, nth, message); });
      const bool fired = faults.Fired(kind.Kind);
      faults.DisarmAll();
      EXPECT_EQ(outcome.WindowsAfter, outcome.WindowsBefore);
      EXPECT_EQ(outcome.SettingsFault, "");
      if (!fired) {
        EXPECT_EQ(outcome.Returned, clean.Returned) << outcome.Error;
        EXPECT_EQ(outcome.Result, clean.Result);
        EXPECT_EQ(outcome.HostAfter, clean.HostAfter);
        return nth - 1;
      }
      if (ReportedAndWentOn(outcome, message)) {
        ExpectWentOn(outcome, clean);
      } else {
        EXPECT_EQ(outcome.Error, "EDatabaseError: " + message) << outcome.Record;
        EXPECT_EQ(outcome.HostAfter, outcome.HostBefore) << outcome.Record;
      }
      if (::testing::Test::HasFailure()) return nth;
    }
    ADD_FAILURE() << "more than " << MaxFailurePoints << " " << kind.Name << " events";
    return MaxFailurePoints;
  }

  TSafetyDatabase Db{GetParam().Schema};
  void* Function = nullptr;
};

TEST_P(ExportFaultsTest, EveryFailurePointReachesTheHostAndLeavesItsObjects) {
  const TOutcome clean = Call([] {});
  ASSERT_TRUE(clean.Returned) << clean.Error << "\n" << clean.Record;
  ASSERT_TRUE(clean.Result) << clean.Record;
  if (GetParam().Host != THostObject::Nothing) {
    ASSERT_NE(clean.HostAfter, clean.HostBefore) << clean.Record;
  }
  String summary;
  int total = 0;
  for (const TFaultKind& kind : FaultKinds) {
    const int points = Sweep(kind, clean);
    total += points;
    summary += String(summary.empty() ? "" : ", ") + kind.Name + " " + std::to_string(points);
  }
  RecordProperty("failure_points", total);
  std::cout << "[ sweep    ] " << GetParam().Name << ": " << total << " failure points ("
            << summary << ")\n";
}

INSTANTIATE_TEST_SUITE_P(Exports, ExportFaultsTest, ::testing::ValuesIn(ExportRows()),
                         [](const ::testing::TestParamInfo<TExportRow>& info) {
                           return String(info.param.Name);
                         });

}  // namespace
