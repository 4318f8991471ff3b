/*
 * Offers groups of service points from V_POSGROUP, skipping ids of 0 and below, beside a grid of
 * the current group's points, read from a stored-procedure cursor that is reopened each time the
 * group changes. Normally Panel1 carries the dialog's own buttons; in marking mode a panel with
 * "Добавить", "Заменить" and "Отменить" replaces it. MarkPointsByGroup runs the form modally,
 * gathers the members of every checked group as emitent, filial and point keys, and marks "+" in
 * RCHECK on the matching rows of the caller's dataset. Captions of points that match no row are
 * listed once each. FReplace, set by the button pressed, decides whether the dataset is refreshed
 * before marking or the cursor returns to where it was.
 */
#include "src/SelectForms/uSelectGrpTO.h"

#include <unordered_set>

#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"
#include "src/ComUnits/uComFormLibInt.h"
#include "src/ComUnits/uComFunctions.h"
#include "src/ResourcePack/Ucomlanguages.h"
#include "src/ResourcePack/Ucomresources.h"

RTL_CLASS_IMPL_CREATABLE(TSelectGrpTO, TSelectBaseFrm)

void TSelectGrpTO::ReadResource() {
  inherited::ReadResource();
  SetName("SelectGrpTO");
  SetCaption("Выбор групп ТО");
  // Only groups with id above 0 are listed; the ORDER and FIELD macros below make the query end
  // "ORDER BY ID".
  OraQuery1->SQL()->SetText(
      "SELECT *\r\nFROM &SHEMA.V_POSGROUP pg\r\nWHERE pg.id > 0\r\n&ORDER &FIELD");
  OraQuery1->MacroByName("ORDER")->SetValue("ORDER BY");
  OraQuery1->MacroByName("FIELD")->SetValue("ID");
  OraQuery1->OnCalcFields = TDataSetNotifyEvent(this, &TSelectGrpTO::OraQuery1CalcFields);
  // One handler on open, scroll and refresh keeps the member cursor on the current group.
  OraQuery1->AfterOpen = TDataSetNotifyEvent(this, &TSelectGrpTO::OraQuery1AfterRefresh);
  OraQuery1->AfterScroll = TDataSetNotifyEvent(this, &TSelectGrpTO::OraQuery1AfterRefresh);
  OraQuery1->AfterRefresh = TDataSetNotifyEvent(this, &TSelectGrpTO::OraQuery1AfterRefresh);
  ReadGroupsSide();
  ReadMembersSide();
  ReadMarkingPanel();
}

void TSelectGrpTO::ReadGroupsSide() {
  // RCHECK is the group's check field; only check, caption, firm caption and INN are shown in
  // DBGrid2, and the other fields are loaded for captions and reports.
  TField* check = DeclareTextField(OraQuery1, "RCHECK", 1, "Выбор", 6);
  DeclareField<TIntegerField>(OraQuery1, "ID");
  DeclareTextField(OraQuery1, "NAME", 120);
  DeclareTextField(OraQuery1, "DESCRIPTION", 100);
  DeclareField<TIntegerField>(OraQuery1, "ID_FIRM");
  DeclareTextField(OraQuery1, "FIRM_NAME", 120);
  TField* inn = DeclareTextField(OraQuery1, "FIRM_INN", 30, "ИНН", 13);
  DeclareTextField(OraQuery1, "NAME_FOR_REPORT", 512);
  DeclareField<TIntegerField>(OraQuery1, "USE_IN_EXP_INVOICE");
  TField* caption = DeclareCalcField(OraQuery1, "Caption", 200, "[№ Группы ТО] Название", 32);
  TField* firm = DeclareCalcField(OraQuery1, "FirmCaption", 200, "[№ Фирмы] Название", 30);

  PanelGroups = TPanel::Create(this);
  PanelGroups->SetName("PanelGroups");
  PanelGroups->SetParent(this);
  PanelGroups->SetAlign(alLeft);
  PanelGroups->SetWidth(340);
  PanelGroups->SetBevelOuter(bvNone);
  DBMemo1 = TDBMemo::Create(this);
  DBMemo1->SetName("DBMemo1");
  DBMemo1->SetParent(PanelGroups);
  DBMemo1->SetAlign(alBottom);
  DBMemo1->SetReadOnly(true);
  DBMemo1->Font()->SetStyle(fsBold);
  DBMemo1->Font()->SetColor(clNavy);
  DBMemo1->SetDataSource(DataSource1);
  DBMemo1->SetDataField("DESCRIPTION");
  DBGrid2 = ReadListGrid(this, PanelGroups, "DBGrid2", DataSource1, "Группы ТО");
  ShowGridFields(DBGrid2, {check, caption, firm, inn});
  Splitter1 = TSplitter::Create(this);
  Splitter1->SetName("Splitter1");
  Splitter1->SetParent(this);
  Splitter1->SetAlign(alLeft);
}

void TSelectGrpTO::ReadMembersSide() {
  SPTOinGr = TOraStoredProc::Create(this);
  SPTOinGr->SetName("SPTOinGr");
  SPTOinGr->SetSession(MainSession);
  // The members come from the stored procedure, parameter PID_GROUP, as NAME, ID_POS, ID_EMITENT
  // and ID_FILIAL.
  SPTOinGr->SetStoredProcName("xxx.POSGROUPPACK.GET_POS_IN_GROUP");
  SPTOinGr->OnCalcFields = TDataSetNotifyEvent(this, &TSelectGrpTO::SPTOinGrCalcFields);
  DeclareTextField(SPTOinGr, "NAME", 4000);
  DeclareField<TIntegerField>(SPTOinGr, "ID_POS");
  DeclareField<TIntegerField>(SPTOinGr, "ID_EMITENT");
  DeclareField<TIntegerField>(SPTOinGr, "ID_FILIAL");
  // The member caption is computed by CalcPointCaption with ID_FILIAL as the filial field.
  TField* caption = DeclareCalcField(SPTOinGr, "Caption", 200, "[Эмитент, Филиал, № ТО] Название");
  DataSource2 = TDataSource::Create(this);
  DataSource2->SetName("DataSource2");
  DataSource2->SetDataSet(SPTOinGr);
  DBGrid3 = ReadListGrid(this, this, "DBGrid3", DataSource2, "ТО");
  ShowGridFields(DBGrid3, {caption});
}

void TSelectGrpTO::ReadMarkingPanel() {
  PanelSelPosFromGroup = TPanel::Create(this);
  PanelSelPosFromGroup->SetName("PanelSelPosFromGroup");
  PanelSelPosFromGroup->SetParent(this);
  PanelSelPosFromGroup->SetAlign(alBottom);
  PanelSelPosFromGroup->SetHeight(39);
  PanelSelPosFromGroup->SetBevelOuter(bvNone);
  // Both "Добавить" and "Заменить" close the form with mrOk; only their click handlers record
  // which one was pressed.
  BitBtnOkAdd = ReadMarkingButton("BitBtnOkAdd", "Добавить", "Добавить выбранные данные", mrOk);
  BitBtnOkAdd->OnClick = TNotifyEvent(this, &TSelectGrpTO::BitBtnOkAddClick);
  BitBtnOkChange =
      ReadMarkingButton("BitBtnOkChange", "Заменить", "Заменить выбранными данными", mrOk);
  BitBtnOkChange->OnClick = TNotifyEvent(this, &TSelectGrpTO::BitBtnOkChangeClick);
  BitBtnCancel = ReadMarkingButton("BitBtnCancel", "Отменить", "Отменить", mrCancel);
  // The cancel button also answers the Escape key.
  BitBtnCancel->SetCancel(true);
}

TBitBtn* TSelectGrpTO::ReadMarkingButton(const char* name, const String& caption,
                                         const String& hint, TModalResult result) {
  TBitBtn* button = TBitBtn::Create(this);
  button->SetName(name);
  button->SetParent(PanelSelPosFromGroup);
  button->SetCaption(caption);
  button->SetHint(hint);
  button->SetShowHint(true);
  button->SetModalResult(result);
  return button;
}

void TSelectGrpTO::FormCreate(TObject* sender) {
  inherited::FormCreate(sender);
  // Normal selection shows Panel1 and hides the marking panel; SetMarkingMode swaps the two.
  Panel1->SetVisible(true);
  PanelSelPosFromGroup->SetVisible(false);
}

void TSelectGrpTO::SetMarkingMode() {
  PanelSelPosFromGroup->SetVisible(true);
  Panel1->SetVisible(false);
}

// The member dataset is a cursor of the stored function: it follows the current group by being
// opened again with that group's number.
void TSelectGrpTO::OraQuery1AfterRefresh(TDataSet* dataSet) {
  SPTOinGr->Close();
  // With no current group the member cursor stays closed, so the member grid is empty.
  if (dataSet->IsEmpty()) return;
  SPTOinGr->ParamByName("PID_GROUP")->SetAsInteger(dataSet->FieldByName("ID")->AsInteger());
  SPTOinGr->Open();
}

void TSelectGrpTO::OraQuery1CalcFields(TDataSet* dataSet) {
  // For example ID 12 and NAME "North" give "[12] North"; a group without ID_FIRM gets the
  // translated no-firm text as its firm caption.
  dataSet->FieldByName("Caption")->SetAsString(
      Format("[%s] %s",
             {dataSet->FieldByName("ID")->AsString(), dataSet->FieldByName("NAME")->AsString()}));
  TField* firm = dataSet->FieldByName("ID_FIRM");
  dataSet->FieldByName("FirmCaption")
      ->SetAsString(firm->IsNull()
                        ? TranslateAplText(rstrNoFrm)
                        : Format("[%s] %s", {firm->AsString(),
                                             dataSet->FieldByName("FIRM_NAME")->AsString()}));
}

void TSelectGrpTO::SPTOinGrCalcFields(TDataSet* dataSet) { CalcPointCaption(dataSet, "ID_FILIAL"); }

void TSelectGrpTO::BitBtnOkAddClick(TObject* sender) { FReplace = false; }

void TSelectGrpTO::BitBtnOkChangeClick(TObject* sender) { FReplace = true; }

void TSelectGrpTO::ExecReport() {
  // Only with the groups grid active and groups present is a group-with-members report made;
  // otherwise the base report runs.
  if (ActiveControl() != DBGrid2 || OraQuery1->IsEmpty()) {
    inherited::ExecReport();
    return;
  }
  GridReport(OraQuery1, SPTOinGr, DBGrid2->Hint(), DBGrid3->Hint(), Caption());
}

// --- marking the caller's points by group ---------------------------------------------------

std::vector<TSelectGrpTO::TPointMember> TSelectGrpTO::ChosenPoints() {
  std::vector<TPointMember> points;
  TField* groupCheck = OraQuery1->FieldByName(CheckFieldName());
  // Each move of OraQuery1 fires AfterScroll, which reopens SPTOinGr for that group, so the inner
  // loop reads that group's members; a point in two checked groups is gathered twice.
  for (OraQuery1->First(); !OraQuery1->Eof(); OraQuery1->Next()) {
    if (!GetCheckFldValue(groupCheck)) continue;
    for (SPTOinGr->First(); !SPTOinGr->Eof(); SPTOinGr->Next()) {
      // The key is emitent, filial and point number, the same order as the key fields
      // MarkPointsByGroup chooses.
      points.push_back({VarArrayOf({SPTOinGr->FieldByName("ID_EMITENT")->AsInteger(),
                                    SPTOinGr->FieldByName("ID_FILIAL")->AsInteger(),
                                    SPTOinGr->FieldByName("ID_POS")->AsInteger()}),
                        SPTOinGr->FieldByName("Caption")->AsString()});
    }
  }
  return points;
}

void TSelectGrpTO::MarkChosenPoints(TDataSet* dataSet, const String& keyFields,
                                    const std::vector<TPointMember>& points, TStrings* notFound) {
  // The caller's rows are read once and each point goes straight to its row: a Locate scan per
  // point would make marking a large list quadratic.
  TKeyedRows rows(dataSet, keyFields);
  TField* checkField = dataSet->FieldByName("RCHECK");
  // Captions already reported are remembered, so a point gathered from several groups is listed
  // once.
  std::unordered_set<String> missing;
  for (const TPointMember& point : points) {
    if (rows.Locate(point.Key)) {
      dataSet->Edit();
      // The mark is the text "+", which is also what the final Locate looks for.
      checkField->SetAsString("+");
      dataSet->Post();
    } else if (missing.insert(point.Caption).second) {
      notFound->Add(point.Caption);
    }
  }
}

bool TSelectGrpTO::MarkPointsByGroup(TOraSession* session, const String& schema,
                                     TDataSet* dataSet) {
  if (!dataSet) throw Exception("TSelectGrpTO.MarkPointsByGroup: DataSet=nil");
  // The filial key field is chosen by whether the caller's dataset has a field named ID_FILIAL.
  const String keyFields = dataSet->FindField("ID_FILIAL") ? "ID_EMITENT;ID_FILIAL;ID_POS"
                                                           : "ID_EMITENT;ID_FILIALA;ID_POS";
  // Created without an owner and single-select, then switched to multi-select and marking mode.
  TSelectGrpTO* form = TSelectGrpTO::Create(nullptr, session, schema, false);
  FreeOnExit freeForm(form);
  form->SetMarkingMode();
  form->SetMultiSelect(true);
  form->SetCaption(TranslateAplText(rstrSelectAllToByGroup));
  // The group query is opened here only if the form has not opened it already.
  if (!form->OraQuery1->Active()) form->OraQuery1->Open();
  form->FReplace = false;
  form->SetSession(session);
  form->SetShema(schema);
  // Cancel returns false and leaves the caller's dataset untouched.
  if (!form->ExecuteModal()) return false;
  const std::vector<TPointMember> points = form->ChosenPoints();

  TBookmark bookmark;
  // Replace refreshes the caller's dataset before marking; Add remembers the current row so the
  // cursor can return to it.
  if (form->FReplace) {
    dataSet->Refresh();
  } else {
    bookmark = dataSet->GetBookmark();
  }
  TStringList* notFound = TStringList::Create();
  FreeOnExit freeNotFound(notFound);
  {
    dataSet->DisableControls();
    Finally enable([dataSet] { dataSet->EnableControls(); });
    MarkChosenPoints(dataSet, keyFields, points, notFound);
    // After an Add whose bookmark is still valid the cursor goes back to that row; after a
    // Replace, or an invalid bookmark, it moves to the first row marked "+".
    if (!form->FReplace && dataSet->BookmarkValid(bookmark)) {
      dataSet->GotoBookmark(bookmark);
    } else {
      dataSet->Locate("RCHECK", Variant(String("+")));
    }
  }
  // Points that matched no row are shown in one list once the controls are enabled again.
  if (notFound->Count() > 0)
    ShowFileList1(notFound, TranslateAplText(rstr_msg_NotFoundSelectedRecords));
  return true;
}
