/*
 * Builds and runs a record-selection dialog over the form's main dataset, in single-select mode
 * (the current row is the choice) or multi-select mode (rows ticked in a check field). GetList is
 * the entry: RunSelection stores the caller's list in FList, opens the dataset and shows the form.
 * FormShow reads FList to pre-select its items, FormCloseQuery vets an OK close through
 * CheckSelection, and after OK the chosen rows are appended to the list. TListBackup keeps the
 * list's old content until the run commits, so a failed run leaves the list as it was.
 */
#include "src/FormReposit/uSelectBaseFrm.h"

#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Dialogs.h"
#include "src/ResourcePack/Ucomlanguages.h"
#include "src/ResourcePack/Ucomresources.h"

RTL_CLASS_IMPL_CREATABLE(TSelectBaseFrm, TDlgBaseForm)

namespace {

const char* const SelectActionsCategory = "selectBaseForm";

// From this many items on, pre-selection indexes the rows once.
constexpr int KeyIndexThreshold = 32;

// Decides which exceptions GetList turns into an abort notice and a false result: a message equal
// to UserBreakText ignoring case, or an exception whose class name is ETerminated; any other
// exception is rethrown.
bool EndsTheRunQuietly(const Exception& error) {
  return AnsiSameText(error.Message(), UserBreakText) || String(error.ClassName()) == "ETerminated";
}

}  // namespace

void TSelectBaseFrm::Construct(TComponent* owner, TOraSession* session, const String& schema,
                               bool multiSelect) {
  inherited::Construct(owner, session, schema, false, 0);
  // SetMultiSelect comes after the inherited construction because it dereferences the three
  // selection buttons, which must already exist.
  SetMultiSelect(multiSelect);
}

void TSelectBaseFrm::ReadResource() {
  inherited::ReadResource();
  SetName("SelectBaseFrm");
  SetCaption("SelectBaseFrm");
  SetClientWidth(592);
  SetClientHeight(360);
  Panel1->SetBounds(0, 320, 592, 40);
  OkBtn->SetLeft(400);
  OkBtn->SetHint("Применить");
  OkBtn->SetShowHint(true);
  CancelBtn->SetLeft(504);
  CancelBtn->SetHint("Отменить");
  CancelBtn->SetShowHint(true);

  // DataSource1 must exist before DBNavigator3 binds to it below, just as the actions are created
  // before the tool buttons that take them.
  DataSource1 = TDataSource::Create(this);
  DataSource1->SetName("DataSource1");
  DataSource1->SetDataSet(OraQuery1);

  actSelectAll = ReadSelectAction("actSelectAll", "Выбрать все записи", "Выбрать все записи", 9,
                                  &TSelectBaseFrm::actSelectAllExecute);
  actInvertSelection = ReadSelectAction("actInvertSelection", "Обратить", "Обратить выделение", 11,
                                        &TSelectBaseFrm::actInvertSelectionExecute);
  actRemSelection = ReadSelectAction("actRemSelection", "Снять выделение", "Снять выделение", 10,
                                     &TSelectBaseFrm::actRemSelectionExecute);

  ToolBar3 = TToolBar::Create(this);
  ToolBar3->SetName("ToolBar3");
  ToolBar3->SetParent(this);
  ToolBar3->SetAlign(alBottom);
  ToolBar3->SetAutoSize(true);
  ToolBar3->SetButtonHeight(21);
  ToolBar3->SetButtonWidth(98);
  ToolBar3->SetEdgeBorders(ebLeft);
  ToolBar3->SetFlat(true);
  ToolBar3->SetShowCaptions(true);
  ToolBar3->SetShowHint(true);
  ToolBar3->SetImages(ImageList1);

  DBNavigator3 = TDBNavigator::Create(this);
  DBNavigator3->SetName("DBNavigator3");
  DBNavigator3->SetParent(ToolBar3);
  DBNavigator3->SetWidth(120);
  DBNavigator3->SetDataSource(DataSource1);
  DBNavigator3->SetVisibleButtons(NavButton(nbFirst) | NavButton(nbPrior) | NavButton(nbNext) |
                                  NavButton(nbLast) | NavButton(nbRefresh));
  DBNavigator3->SetFlat(true);

  ToolButton1 = TToolButton::Create(this);
  ToolButton1->SetName("ToolButton1");
  ToolButton1->SetParent(ToolBar3);
  ToolButton1->SetStyle(tbsSeparator);
  ToolButton1->SetWidth(7);

  btnCheckAll = ReadToolButton("btnCheckAll", actSelectAll);
  btnCheckAll->SetCaption("Выделить всё");
  btnCheckAll->SetHint("Выделить все");
  btnUnCheckAll = ReadToolButton("btnUnCheckAll", actRemSelection);
  btnInvCheck = ReadToolButton("btnInvCheck", actInvertSelection);
}

// Creates one selection action in ActionList1 under the shared category, with its execution bound
// to a member handler of this form.
TAction* TSelectBaseFrm::ReadSelectAction(const char* name, const String& caption,
                                          const String& hint, int imageIndex,
                                          void (TSelectBaseFrm::*handler)(TObject*)) {
  TAction* action = TAction::Create(this);
  action->SetName(name);
  action->SetActionList(ActionList1);
  action->SetCategory(SelectActionsCategory);
  action->SetCaption(caption);
  action->SetHint(hint);
  action->SetImageIndex(imageIndex);
  action->OnExecute = TNotifyEvent(this, handler);
  return action;
}

// The button is parented to ToolBar3, so ToolBar3 must be created before any call.
TToolButton* TSelectBaseFrm::ReadToolButton(const char* name, TAction* action) {
  TToolButton* button = TToolButton::Create(this);
  button->SetName(name);
  button->SetParent(ToolBar3);
  button->SetAction(action);
  button->SetAutoSize(true);
  return button;
}

void TSelectBaseFrm::FormCreate(TObject* sender) {
  inherited::FormCreate(sender);
  FSkipIfEmpty = true;
  // The key field defaults to ID only when nothing set it before the form was created.
  if (FKeyField.empty()) FKeyField = "ID";
}

void TSelectBaseFrm::SetMultiSelect(bool value) {
  FMultiSelect = value;
  // In single-select mode the three selection buttons are hidden.
  for (TToolButton* button : {btnCheckAll, btnUnCheckAll, btnInvCheck}) button->SetVisible(value);
}

void TSelectBaseFrm::FillFieldNames(TStrings* names) {
  names->Clear();
  // Key field first and NAME second, the same two values GetDBItem reads.
  names->Add(FKeyField);
  names->Add("NAME");
}

TDBItem* TSelectBaseFrm::GetDBItem() {
  TDataSet* dataSet = MainDataSet();
  // Builds an item from the current row: the key read as an integer and widened to double, plus
  // the NAME text.
  return TDBItem::Create(static_cast<double>(dataSet->FieldByName(FKeyField)->AsInteger()),
                         dataSet->FieldByName("NAME")->AsString());
}

void TSelectBaseFrm::AppendList(TDBItemList* list) {
  TDBItem* item = GetDBItem();
  if (!item) throw Exception("TSelectBaseFrm.AppendList: GetDBItem returned nil");
  list->AddOrFree(item);
}

// Answers false both when there is no main dataset and when it is empty.
bool TSelectBaseFrm::HasRecords() { return MainDataSet() && !MainDataSet()->IsEmpty(); }

void TSelectBaseFrm::ShowNoRecordsMsg() { ShowErrorMessage(TranslateAplText(rstrNoRecords)); }

void TSelectBaseFrm::ShowNotSelectedMsg() {
  ShowErrorMessage(TranslateAplText(rstr_msg_NotSelectedRecords));
}

void TSelectBaseFrm::ShowEmptyNotice() { ShowKindMessage(TranslateAplText(rstrNoRecords), 2); }

// --- showing and pre-selection ---------------------------------------------------------------

void TSelectBaseFrm::FormShow(TObject* sender) {
  inherited::FormShow(sender);
  // FList is set only while RunSelection runs, so pre-selection happens only for a run given a
  // non-empty list; grids are adapted only in single-select mode.
  if (FList && FList->Count() > 0) PreselectItems(FList);
  if (!FMultiSelect) SetupSingleSelectGrids();
}

void TSelectBaseFrm::PreselectItems(TDBItemList* list) {
  TDataSet* dataSet = MainDataSet();
  TField* checkField = dataSet ? dataSet->FindField(CheckFieldName()) : nullptr;
  // Only a stored (fkData) check field gets marks; a missing field or one of any other kind leaves
  // the rows unmarked.
  if (!checkField || checkField->FieldKind() != fkData) return;
  // An all-selected list runs mode 0, the code actSelectAll passes, and skips the per-item search.
  if (list->AllSelected) {
    RunSelectDataSet(dataSet, 0, false);
    return;
  }
  // In multi-select mode existing ticks are first cleared with mode 1, the code actRemSelection
  // passes, so only the list's items end up ticked.
  if (FMultiSelect) RunSelectDataSet(dataSet, 1, false);
  if (list->Count() >= KeyIndexThreshold) BuildKeyIndex();
  // The index lives only for this loop; the guard drops it on every exit.
  Finally dropIndex([this] { FKeyIndex.reset(); });
  // Walking from last to first locates item 0 last, so in single-select mode its row, if found, is
  // current when the form appears.
  for (int i = list->Count() - 1; i >= 0; --i) CheckItem(list->Items(i));
}

void TSelectBaseFrm::BuildKeyIndex() {
  TField* key = MainDataSet()->FindField(FKeyField);
  // Numbers match by value whatever their text; other key kinds keep Locate's partial matching.
  if (key && key->Is<TNumericField>())
    FKeyIndex = std::make_unique<TKeyedRows>(MainDataSet(), FKeyField);
}

bool TSelectBaseFrm::LocateKey(double id) {
  if (!FKeyIndex) return MainDataSet()->Locate(FKeyField, Variant(id), loPartialKey);
  return FKeyIndex->Locate(Variant(id));
}

void TSelectBaseFrm::CheckItem(TDBItem* item) {
  // Excluded items and items whose key is not found are skipped; in single-select mode locating
  // only moves the current row.
  if (item->Excluded) return;
  if (!LocateKey(item->GetID())) return;
  if (FMultiSelect) SetRCheck(MainDataSet());
}

void TSelectBaseFrm::SetupSingleSelectGrids() {
  // Hides the check field in every dataset owned by the form, not only the main one.
  for (int i = 0; i < ComponentCount(); ++i) {
    if (auto* dataSet = dynamic_cast<TDataSet*>(Components(i))) {
      if (TField* field = dataSet->FindField(CheckFieldName())) field->SetVisible(false);
    }
  }
  for (int i = 0; i < ComponentCount(); ++i) {
    auto* grid = dynamic_cast<TDBGrid*>(Components(i));
    if (!grid || grid->DataSet() != MainDataSet()) continue;
    // An existing double-click handler is kept; only grids without one get accept-on-double-click.
    if (!grid->OnDblClick)
      grid->OnDblClick = TNotifyEvent(this, &TSelectBaseFrm::GridDblClickAccept);
    // Always showing the selection keeps the current row, the single choice, visible when the grid
    // loses focus.
    grid->SetOptions(grid->Options() | dgAlwaysShowSelection);
  }
}

void TSelectBaseFrm::GridDblClickAccept(TObject* sender) {
  // Setting mrOk starts the close, so FormCloseQuery still vets it through CheckSelection.
  if (HasRecords() && !FMultiSelect) SetModalResult(mrOk);
}

// --- closing --------------------------------------------------------------------------------

bool TSelectBaseFrm::CheckSelection() {
  if (!HasRecords()) {
    ShowNoRecordsMsg();
    return false;
  }
  // Single-select needs only a non-empty dataset, since the current row is the choice.
  if (!FMultiSelect) return true;
  if (HasCheckedRecords()) return true;
  ShowNotSelectedMsg();
  return false;
}

void TSelectBaseFrm::FormCloseQuery(TObject* sender, bool& canClose) {
  inherited::FormCloseQuery(sender, canClose);
  // Only an OK close that the base form allowed is vetted; Cancel closes without checks.
  if (canClose && ModalResult() == mrOk) canClose = CheckSelection();
}

bool TSelectBaseFrm::HasCheckedRecords() {
  if (!FMultiSelect) {
    ShowErrorMessage(TranslateAplText(rstr_msg_NotInMultiSelectMode) + "!!");
    return false;
  }
  TDataSet* dataSet = MainDataSet();
  TField* checkField = dataSet ? dataSet->FindField(CheckFieldName()) : nullptr;
  if (!checkField) return false;
  // Controls are detached during the scan and reattached by the guard on every exit, the early
  // return included.
  dataSet->DisableControls();
  Finally enable([dataSet] { dataSet->EnableControls(); });
  for (dataSet->First(); !dataSet->Eof(); dataSet->Next()) {
    // The scan stops on the first ticked row, leaving that row current; only a scan that finds
    // none rewinds to the first row.
    if (GetCheckFldValue(checkField)) return true;
  }
  dataSet->First();
  return false;
}

bool TSelectBaseFrm::IsAllSelected(TDBItemList* list) {
  TDataSet* dataSet = MainDataSet();
  auto* oraDataSet = dynamic_cast<TOraDataSet*>(dataSet);
  // A server-side filter or a non-empty client filter means the visible rows are a subset, so the
  // list never counts as all selected; unfiltered, 120 rows with 120 items gives true and 119
  // items gives false.
  if (oraDataSet && !oraDataSet->FilterSQL().empty()) return false;
  return dataSet->RecordCount() == list->Count() &&
         (!dataSet->Filtered() || dataSet->Filter().empty());
}

// --- modal runs ------------------------------------------------------------------------------

TModalResult TSelectBaseFrm::ShowModal() {
  ShowMessageBox("Не вызызвайте эту функцию вручную!!\rВызывается в GetList",
                 "TSelectBaseFrm.ShowModal", 0);
  return mrCancel;
}

// Calls TCustomForm's ShowModal by qualified name, bypassing the refusing override above;
// RunSelection and ExecuteModal show the form through here.
TModalResult TSelectBaseFrm::ShowModalDirect() { return TCustomForm::ShowModal(); }

bool TSelectBaseFrm::ExecuteModal() { return ShowModalDirect() == mrOk; }

void TSelectBaseFrm::actSelectAllExecute(TObject* sender) { RunSelectGridOf(MainGrid(), 0, true); }

void TSelectBaseFrm::actRemSelectionExecute(TObject* sender) {
  RunSelectGridOf(MainGrid(), 1, true);
}

void TSelectBaseFrm::actInvertSelectionExecute(TObject* sender) {
  RunSelectGridOf(MainGrid(), 3, true);
}

// --- the selection run -----------------------------------------------------------------------

void TSelectBaseFrm::CollectSingle(TDBItemList* list) { AppendList(list); }

void TSelectBaseFrm::CollectMulti(TDBItemList* list) {
  TDataSet* dataSet = MainDataSet();
  TField* checkField = dataSet->FieldByName(CheckFieldName());
  dataSet->DisableControls();
  // The guard calls AfterAppend before re-enabling controls, so AfterAppend pairs with
  // BeforeAppend even when a row throws.
  Finally done([this, dataSet] {
    AfterAppend();
    dataSet->EnableControls();
  });
  dataSet->First();
  const int count = dataSet->RecordCount();
  BeforeAppend(count);
  // The loop counts RecordCount rows instead of testing Eof and skips Next after the last row;
  // with 3 rows it reads each once and calls Next twice, and BeforeAppendRecord runs for ticked
  // and unticked rows alike.
  for (int i = 0; i < count; ++i) {
    BeforeAppendRecord();
    if (GetCheckFldValue(checkField)) AppendList(list);
    if (i != count - 1) dataSet->Next();
  }
}

namespace {

// Keeps what a host's list held while the run refills it: unless the run commits, the list gets
// exactly its old items, flag and field names back, and the items the run added are freed.
class TListBackup {
 public:
  explicit TListBackup(TDBItemList* list)
      : FList(list), FAllSelected(list->AllSelected), FFieldNames(list->FieldNames->Text()) {
    FItems.reserve(static_cast<size_t>(list->Count()));
    for (int i = 0; i < list->Count(); ++i) FItems.push_back(list->Items(i));
    // Ownership is off only for this Clear, so the old items survive it, then back on so the list
    // owns what the run adds.
    list->ItemList()->SetOwnsObjects(false);
    list->Clear();
    list->ItemList()->SetOwnsObjects(true);
  }
  // After a commit the old items are out of the list and freed here; otherwise Clear frees the
  // run's items and the old ones return in their original order.
  ~TListBackup() {
    if (FCommitted) {
      for (TDBItem* item : FItems) item->Free();
      return;
    }
    FList->Clear();
    for (TDBItem* item : FItems) FList->ItemList()->Add(item);
    FList->AllSelected = FAllSelected;
    FList->FieldNames->SetText(FFieldNames);
  }
  TListBackup(const TListBackup&) = delete;
  TListBackup& operator=(const TListBackup&) = delete;

  void Commit() { FCommitted = true; }

 private:
  TDBItemList* FList;
  std::vector<TDBItem*> FItems;
  bool FAllSelected;
  String FFieldNames;
  bool FCommitted = false;
};

}  // namespace

// The host's list is refilled in place, but its old content is kept aside until the whole run
// succeeded: a break or an error leaves the list as it was, never half-filled.
bool TSelectBaseFrm::RunSelection(TDBItemList* list) {
  if (!list) throw Exception("TSelectBaseFrm.GetList: pList=nil");
  // FList is what FormShow reads for pre-selection; the guard clears it on every exit.
  FList = list;
  Finally forget([this] { FList = nullptr; });
  MainDataSet()->Open();
  // With FSkipIfEmpty, which FormCreate turns on, an empty dataset never shows the form and the
  // list stays untouched.
  if (FSkipIfEmpty && !HasRecords()) {
    ShowEmptyNotice();
    return false;
  }
  if (ShowModalDirect() != mrOk) return false;
  // The backup is taken only after OK, so Cancel never touches the list; from here an exception
  // while collecting makes the destructor restore the list before GetList sees it.
  TListBackup backup(list);
  if (FMultiSelect) {
    CollectMulti(list);
    list->AllSelected = IsAllSelected(list);
    FillFieldNames(list->FieldNames);
  } else {
    CollectSingle(list);
  }
  // Commit is the last step; anything thrown before it rolls the list back.
  backup.Commit();
  return true;
}

bool TSelectBaseFrm::GetList(TDBItemList* list) {
  try {
    return RunSelection(list);
  } catch (const Exception& error) {
    // By the time an exception reaches here the backup has already restored the list, so both the
    // quiet and the rethrown cases leave it as it was.
    if (!EndsTheRunQuietly(error)) throw;
    ShowMessageBox(TranslateAplText(rstr_msg_AbortByUser), TranslateAplText(rstr_act_DataLoading),
                   0);
    return false;
  }
}
