/*
 * Tests how a data source passes a dataset's state, scrolling and edits to the links attached to
 * it. It also covers how disabling controls merges those notices, how sources and links drop their
 * references when the other side is freed, how master-detail links filter and refetch detail rows,
 * and how an in-memory table keeps its rows. TRecordingLink records each notice as a short string,
 * and Take hands the strings over and clears them, so each check sees only the events since the
 * previous Take. MakeSource wraps a new source in a holder that frees it, and sets its dataset
 * before returning it.
 */
#include <gtest/gtest.h>

#include "DataSetTestSupport.h"

namespace {

using Names = std::vector<String>;

// Writes down what a control would hear.
class TRecordingLink : public TDataLink {
 public:
  // Swapping with an empty vector returns what was collected and leaves FEvents empty, so two Take
  // calls in a row never report the same event twice.
  Names Take() {
    Names events;
    events.swap(FEvents);
    return events;
  }

 protected:
  // Records the link's activity as it is after the change, so both re-enabling a source and
  // reopening a dataset show up as "active".
  void ActiveChanged() override { FEvents.push_back(Active() ? "active" : "inactive"); }
  void EditingChanged() override { FEvents.push_back(Editing() ? "editing" : "browsing"); }
  void DataSetChanged() override { FEvents.push_back("changed"); }
  // The distance goes into the text, so a single Next is expected to give "scrolled 1".
  void DataSetScrolled(int distance) override {
    FEvents.push_back("scrolled " + std::to_string(distance));
  }
  void LayoutChanged() override { FEvents.push_back("layout"); }
  // A null field means the whole record changed; a named field means one field's value was set.
  void RecordChanged(TField* field) override {
    FEvents.push_back(field ? "field " + field->FieldName() : "record");
  }

 private:
  Names FEvents;
};

using TSourceHolder = std::unique_ptr<TDataSource, void (*)(TDataSource*)>;
TSourceHolder MakeSource(TDataSet* dataSet) {
  // The deleter calls Free rather than delete because the source comes from Create with no owner;
  // the function-pointer deleter type lets TSourceHolder also serve as a fixture member below.
  TSourceHolder source(TDataSource::Create(nullptr), [](TDataSource* s) { s->Free(); });
  source->SetDataSet(dataSet);
  return source;
}

TEST(DataLink, HearsStateScrollingAndChangesThroughItsSource) {
  auto data = MakeEmitents(false);
  auto source = MakeSource(data.get());
  int stateChanges = 0, dataChanges = 0;
  source->OnStateChange = [&](TObject*) { ++stateChanges; };
  source->OnDataChange = [&](TObject*, TField*) { ++dataChanges; };
  TRecordingLink link;
  link.SetDataSource(source.get());
  EXPECT_EQ(link.Take(), Names{});
  data->Open();
  EXPECT_EQ(link.Take(), Names{"active"});
  data->Next();
  EXPECT_EQ(link.Take(), Names{"scrolled 1"});
  // Last is expected to arrive as a general "changed", not as a scroll like the one-row Next
  // above.
  data->Last();
  EXPECT_EQ(link.Take(), Names{"changed"});
  data->Edit();
  data->FieldByName("NAME")->SetAsString("Кузнецов");
  data->Post();
  // Edit, the field set and Post arrive in that order: entering edit, the record and field
  // notices, then back to browsing and a general change.
  EXPECT_EQ(link.Take(), (Names{"editing", "record", "field NAME", "browsing", "changed"}));
  // The three state changes are Open, Edit and Post; the five data changes match the scroll, Last,
  // the record and field notices and the post's change recorded above.
  EXPECT_EQ(stateChanges, 3);
  EXPECT_EQ(dataChanges, 5);
  // Disabling the source reaches the link as "inactive" although the dataset stays open;
  // re-enabling yields the "active" that shows up together with Close's "inactive".
  source->SetEnabled(false);
  EXPECT_EQ(link.Take(), Names{"inactive"});
  source->SetEnabled(true);
  data->Close();
  EXPECT_EQ(link.Take(), (Names{"active", "inactive"}));
  EXPECT_EQ(source->State(), dsInactive);
}

TEST(DataLink, DisabledControlsHearOneChangeAfterTheLastEnable) {
  auto data = MakeEmitents();
  auto source = MakeSource(data.get());
  TRecordingLink link;
  link.SetDataSource(source.get());
  link.Take();
  int scrolled = 0;
  data->AfterScroll = [&](TDataSet*) { ++scrolled; };
  // DisableControls is counted, so two calls need two EnableControls before the link hears
  // anything.
  data->DisableControls();
  data->DisableControls();
  data->Next();
  data->Edit();
  data->FieldByName("RCHECK")->SetAsString("+");
  data->Post();
  data->Last();
  EXPECT_EQ(scrolled, 2);  // the dataset's own events still fire
  data->EnableControls();
  EXPECT_TRUE(data->ControlsDisabled());
  EXPECT_EQ(link.Take(), Names{});
  data->EnableControls();
  EXPECT_FALSE(data->ControlsDisabled());
  // All the scrolling and editing done while disabled collapses into this one "changed" notice.
  EXPECT_EQ(link.Take(), Names{"changed"});
  // Reopened meanwhile: the fields are new, so the controls hear of a new layout.
  data->DisableControls();
  data->Close();
  data->Open();
  data->EnableControls();
  EXPECT_EQ(link.Take(), Names{"layout"});
  data->DisableControls();
  data->Close();
  data->EnableControls();
  // Closed while disabled: on enable the link hears only "inactive", with no layout or change
  // notice.
  EXPECT_EQ(link.Take(), Names{"inactive"});
}

TEST(DataLink, SourcesAndLinksForgetWhatGoesFirst) {
  auto data = MakeEmitents();
  auto source = MakeSource(data.get());
  {
    TRecordingLink link;
    link.SetDataSource(source.get());
    auto detail = MakeEmitents();
    detail->SetMasterSource(source.get());
    detail->SetMasterFields("ID");
    // Freeing the source clears the pointers to it in both the link and the detail dataset.
    source.reset();
    EXPECT_EQ(link.DataSource(), nullptr);
    EXPECT_EQ(detail->MasterSource(), nullptr);
  }
  TDataSource* orphan = TDataSource::Create(nullptr);
  orphan->SetDataSet(data.get());
  // Freeing the dataset first clears the source's DataSet and leaves it inactive, so the Free
  // below still acts on a valid source.
  data.reset();
  EXPECT_EQ(orphan->DataSet(), nullptr);
  EXPECT_EQ(orphan->State(), dsInactive);
  orphan->Free();
}

// Emitents as the master; their filials in an in-memory table as the detail.
class MasterDetailTest : public ::testing::Test {
 protected:
  // FMaster and FSource are initialized in the constructor, before SetUp runs. The detail's rows
  // are appended before it is linked, with ID_EMITENT matched to the master's ID.
  void SetUp() override {
    FFilials = TVirtualTable::Create(nullptr);
    FFilials->AddField("ID_EMITENT", ftInteger);
    FFilials->AddField("ID_FILIALA", ftInteger);
    FFilials->Open();
    for (auto [emitent, filial] : {std::pair{1, 1}, {1, 2}, {3, 1}, {11, 5}})
      FFilials->AppendRecord({emitent, filial});
    FFilials->SetMasterSource(FSource.get());
    FFilials->SetDetailFields("ID_EMITENT");
    FFilials->SetMasterFields("ID");
  }
  void TearDown() override { FFilials->Free(); }
  // Reads ID_FILIALA from the rows the detail currently shows.
  std::vector<int> Filials() { return IdsOf(FFilials, "ID_FILIALA"); }

  TDataSetHolder FMaster = MakeEmitents();
  TSourceHolder FSource = MakeSource(FMaster.get());
  // Freed in TearDown; the holders then free FSource and FMaster when the fixture is destroyed.
  TVirtualTable* FFilials = nullptr;
};

TEST_F(MasterDetailTest, TheDetailShowsTheRowsOfTheMastersCurrentRow) {
  EXPECT_EQ(Filials(), (std::vector<int>{1, 2}));
  int scrolled = 0;
  FFilials->AfterScroll = [&](TDataSet*) { ++scrolled; };
  FMaster->Next();  // emitent 2 has none
  EXPECT_TRUE(FFilials->IsEmpty());
  FMaster->Next();
  EXPECT_EQ(Filials(), std::vector<int>{1});
  // At least one scroll per master move; the exact count is left open.
  EXPECT_GE(scrolled, 2);
  FMaster->Locate("ID", 11);
  EXPECT_EQ(Filials(), std::vector<int>{5});
  // The master's controls disabled: the detail catches up only when they are enabled.
  FMaster->DisableControls();
  FMaster->First();
  EXPECT_EQ(Filials(), std::vector<int>{5});
  FMaster->EnableControls();
  EXPECT_EQ(Filials(), (std::vector<int>{1, 2}));
  // No master row: no detail rows; a closed master leaves the detail as it was.
  FMaster->SetFilter("ID = 99");
  FMaster->SetFiltered(true);
  EXPECT_TRUE(FFilials->IsEmpty());
  FMaster->SetFiltered(false);
  FMaster->Close();
  EXPECT_EQ(Filials(), (std::vector<int>{1, 2}));
}

// RowsFor builds rows from the first master value: key 1 gives IDs 100 and 101, and key 7 gives
// 700 and 701. No value, or a NULL one, gives group -1.
TEST(MasterDetail, AQueryDetailGetsTheMasterValuesNamedAfterTheMasterFields) {
  auto master = MakeEmitents();
  auto source = MakeSource(master.get());
  auto members = MakeEmitents(false);
  members->Columns = {{"ID_GROUP", ftInteger}, {"ID", ftInteger}};
  members->RowsFor = [](const std::vector<TMasterValue>& values) {
    const int group =
        values.empty() || VarIsNull(values[0].Value) ? -1 : values[0].Value.AsInteger();
    return TTestRows{{group, group * 100}, {group, group * 100 + 1}};
  };
  members->SetMasterSource(source.get());
  members->SetMasterFields("ID");
  members->SetDetailFields("ID_GROUP");
  members->Open();
  // One master value is expected per master field, pairing the master's ID with the detail's
  // ID_GROUP.
  ASSERT_EQ(members->LastMasterValues.size(), 1u);
  EXPECT_EQ(members->LastMasterValues[0].MasterField, "ID");
  EXPECT_EQ(members->LastMasterValues[0].DetailField, "ID_GROUP");
  EXPECT_EQ(IdsOf(members.get()), (std::vector<int>{100, 101}));
  master->Next();
  EXPECT_EQ(IdsOf(members.get()), (std::vector<int>{200, 201}));
  // Editing the master: the detail follows a change of the key, not of other fields.
  master->Edit();
  // Fetches counts detail fetches, so an unchanged count shows that no fetch happened.
  const int fetches = members->Fetches;
  master->FieldByName("NAME")->SetAsString("Кузнецов");
  EXPECT_EQ(members->Fetches, fetches);
  // Changing the key during an edit refetches at once: 7 gives 700 and 701.
  master->FieldByName("ID")->SetAsInteger(7);
  EXPECT_EQ(IdsOf(members.get()), (std::vector<int>{700, 701}));
  // Cancel restores ID 2, and the detail follows back to 200 and 201.
  master->Cancel();
  EXPECT_EQ(IdsOf(members.get()), (std::vector<int>{200, 201}));
  // Posting a change of another field, or walking the master with its controls disabled and
  // coming back, leaves the detail on the same key: nothing is fetched again. A re-fetch of the
  // master is followed.
  const int beforePost = members->Fetches;
  master->Edit();
  master->FieldByName("NAME")->SetAsString("Смирнов");
  master->Post();
  const TBookmark current = master->GetBookmark();
  master->DisableControls();
  // With controls disabled the walk produces no notices; after returning to the bookmark, the key
  // at enable is the same, so nothing is fetched.
  for (master->First(); !master->Eof(); master->Next()) {
  }
  master->GotoBookmark(current);
  master->EnableControls();
  EXPECT_EQ(members->Fetches, beforePost);
  master->Refresh();
  EXPECT_EQ(members->Fetches, beforePost + 1);
  EXPECT_EQ(IdsOf(members.get()), (std::vector<int>{200, 201}));
  // A failed fetch leaves the rows of the previous key: the next change of the master's row
  // fetches again, even one that keeps the key.
  members->FailNextFetch = true;
  // The failed fetch throws out of the master's Next, and the detail keeps key 2's rows although
  // the master now stands on key 3.
  EXPECT_THROW(master->Next(), EDatabaseError);
  EXPECT_EQ(IdsOf(members.get()), (std::vector<int>{200, 201}));
  master->Edit();
  master->FieldByName("NAME")->SetAsString("Петров");
  // This post keeps key 3, yet the detail fetches because its last fetch failed, giving 300 and
  // 301.
  master->Post();
  EXPECT_EQ(IdsOf(members.get()), (std::vector<int>{300, 301}));
}

TEST(MasterDetail, CircularLinksAreRefused) {
  auto a = MakeEmitents(), b = MakeEmitents();
  auto sourceA = MakeSource(a.get()), sourceB = MakeSource(b.get());
  b->SetMasterSource(sourceA.get());
  b->SetMasterFields("ID");
  // The message is prefixed with the dataset's name.
  EXPECT_EQ(DatabaseErrorOf([&] { a->SetMasterSource(sourceB.get()); }),
            "Query1: Circular datalinks are not allowed");
  // A dataset can't become the master of itself through its own source.
  EXPECT_THROW(a->SetMasterSource(sourceA.get()), EDatabaseError);
  // Pointing A's source at B would close the loop B→A→B; the refused call leaves the source on a.
  EXPECT_THROW(sourceA->SetDataSet(b.get()), EDatabaseError);
  EXPECT_EQ(sourceA->DataSet(), a.get());
}

TEST(VirtualTable, HoldsItsRowsInMemoryUntilClosed) {
  TVirtualTable* table = TVirtualTable::Create(nullptr);
  Finally freeTable([&] { table->Free(); });
  table->SetName("DsGetTrnSchemes");
  table->AddField("RCHECK", ftString, 1);
  table->AddField("ID", ftFloat);
  table->AddField("NAME", ftString, 32);
  table->Open();
  EXPECT_TRUE(table->IsEmpty());
  table->AppendRecord({"-", 5, "Схема 5"});
  table->AppendRecord({"-", 7, "Схема 7"});
  // Refresh keeps the appended rows, which live only in memory.
  table->Refresh();
  EXPECT_EQ(table->RecordCount(), 2);
  EXPECT_TRUE(table->Locate("ID", 7));
  EXPECT_EQ(table->FieldByName("NAME")->AsString(), "Схема 7");
  // Fields can't be added while the table is open.
  EXPECT_EQ(DatabaseErrorOf([&] { table->AddField("X", ftInteger); }),
            "DsGetTrnSchemes: Cannot perform this operation on an open dataset");
  // Clear drops the rows while the table stays open.
  table->Clear();
  EXPECT_TRUE(table->IsEmpty());
  table->AppendRecord({"+", 1, "Схема 1"});
  table->Close();
  // Close drops the rows, so the reopened table is empty.
  table->Open();
  EXPECT_TRUE(table->IsEmpty());
}

TEST(VirtualTable, TakesItsColumnsFromPersistentFieldsWhenNoneAreDeclared) {
  TComponent* form = TComponent::Create(nullptr);
  Finally freeForm([&] { form->Free(); });
  // The table and both fields are created with the form as owner, and only the form is freed.
  TVirtualTable* table = TVirtualTable::Create(form);
  TStringField* check = TStringField::Create(form);
  check->SetFieldName("RCHECK");
  check->SetSize(1);
  check->SetDataSet(table);
  TIntegerField* id = TIntegerField::Create(form);
  id->SetFieldName("ID");
  id->SetDataSet(table);
  // With no fields declared, Open builds two field defs from the persistent fields, in the order
  // AppendRecord's values follow.
  table->Open();
  table->AppendRecord({"+", 3});
  EXPECT_EQ(table->FieldDefs()->Count(), 2);
  EXPECT_EQ(id->AsInteger(), 3);
  EXPECT_EQ(check->AsString(), "+");
}

}  // namespace
