/*
 * Offers emitent groups on the left and, master-detail, the emitents of the current group on the
 * right, with emitents not in work drawn in a dimmed colour. A confirmed choice yields one item
 * per emitent of the chosen groups, built from the member rows. GetSelEmByGroup runs the dialog
 * against a caller's dataset: it marks RCHECK on each row whose ID matches a chosen emitent and
 * lists the captions that match no row. Choosing "Заменить" rather than "Добавить" sets FReplace,
 * which makes RSelect run over RCHECK before the marking.
 */
#include "src/SelectForms/uSelectEmByGroup.h"

#include "platform/rtl/ScopeGuard.h"
#include "src/ComUnits/uComFormLibInt.h"
#include "src/ComUnits/uComFunctions.h"
#include "src/ResourcePack/Ucomlanguages.h"
#include "src/ResourcePack/Ucomresources.h"
#include "src/SelectForms/uEmitentFields.h"

RTL_CLASS_IMPL_CREATABLE(TSelectEmByGrp, TSelectBaseFrm)

namespace {

constexpr TColor NotInWorkColor = 8421504;
// Button space used by GetSelEmByGroup when the dialog marks a caller's dataset.
constexpr int MarkingButtonsSpace = 300;

// Fills the ORDER and FIELD macros, so "&ORDER &FIELD" with field "ID" becomes "ORDER BY ID".
void SetOrdering(TOraQuery* query, const char* field) {
  query->MacroByName("ORDER")->SetValue("ORDER BY");
  query->MacroByName("FIELD")->SetValue(field);
}

// Marks the caller's rows of the items; the captions of items that are not rows are collected.
void MarkFoundRows(TDataSet* dataSet, const TDBItemList* items, TStrings* notFound) {
  TField* checkField = dataSet->FieldByName("RCHECK");
  // Rows are keyed by ID; Locate positions the dataset on the matching row, so checkField writes
  // to that row.
  TKeyedRows rows(dataSet, "ID");
  for (int i = 0; i < items->Count(); ++i) {
    const TDBItem* item = items->Items(i);
    if (rows.Locate(Variant(item->GetID()))) {
      SetCheckFldValue(checkField, true);
    } else {
      // The caption is the item's Name, which GetDBItem fills from the member's Caption.
      notFound->Add(item->Name);
    }
  }
}

}  // namespace

void TSelectEmByGrp::Construct(TComponent* owner, TOraSession* session, const String& schema,
                               bool multiSelect) {
  // The base is constructed with fixed arguments; the caller's multi-select takes effect only
  // through the SetMultiSelect call that follows.
  TDlgBaseForm::Construct(owner, session, schema, true, 0);
  SetMultiSelect(multiSelect);
}

void TSelectEmByGrp::ReadResource() {
  inherited::ReadResource();
  SetName("SelectEmByGrp");
  SetCaption("Выбор эмитентов по группе");
  // Queries come first: ReadGrids binds DataSource2, which ReadGroupQueries creates.
  ReadGroupQueries();
  ReadGrids();

  OkBtn->SetCaption("Добавить");
  OkBtn->SetHint("Добавить выбранные данные");
  // The OK button keeps its caption "Добавить" and resets FReplace through OkBtnClick.
  OkBtn->OnClick = TNotifyEvent(this, &TSelectEmByGrp::OkBtnClick);
  // Replace sits next to OK on Panel1 at fixed bounds, anchored top-right so it follows the
  // panel's right edge.
  btnReplace = TBitBtn::Create(this);
  btnReplace->SetName("btnReplace");
  btnReplace->SetParent(Panel1);
  btnReplace->SetBounds(296, 8, 97, 27);
  btnReplace->SetAnchors(akTop | akRight);
  btnReplace->SetCaption("Заменить");
  btnReplace->SetHint("Заменить выбранными данными");
  btnReplace->SetShowHint(true);
  btnReplace->OnClick = TNotifyEvent(this, &TSelectEmByGrp::btnReplaceClick);
}

void TSelectEmByGrp::ReadGroupQueries() {
  OraQuery1->SQL()->SetText("SELECT * FROM &shema.v_emitentgroup\r\n&ORDER &FIELD");
  SetOrdering(OraQuery1, "ID");
  // The same handler computes Caption for groups and members.
  OraQuery1->OnCalcFields = TDataSetNotifyEvent(this, &TSelectEmByGrp::OraQuery1CalcFields);
  // The member query is a detail set and is opened only once the groups are open.
  OraQuery1->AfterOpen = TDataSetNotifyEvent(this, &TSelectEmByGrp::OraQuery1AfterOpen);
  DeclareFields(this, OraQuery1,
                {{"RCHECK", TFieldClass::Text, 1, "В отчет", 8},
                 {"Caption", TFieldClass::Calculated, 200, "[№ Группы] Название", 24},
                 {"FIRM_NAME", TFieldClass::Text, 40, "Название фирмы", 34},
                 {"ID", TFieldClass::Number},
                 {"NAME", TFieldClass::Text, 40},
                 {"DESCRIPTION", TFieldClass::Text, 100}});

  V_GROUPITEM = TOraQuery::Create(this);
  V_GROUPITEM->SetName("V_GROUPITEM");
  V_GROUPITEM->SetSession(MainSession);
  V_GROUPITEM->SQL()->SetText("SELECT * FROM &shema.v_emitentgroupitem\r\n&ORDER &FIELD");
  SetOrdering(V_GROUPITEM, "ID");
  // Members follow the current group: its ID fills the detail's ID_GROUP.
  V_GROUPITEM->SetMasterSource(DataSource1);
  V_GROUPITEM->SetMasterFields("ID");
  V_GROUPITEM->SetDetailFields("ID_GROUP");
  V_GROUPITEM->OnCalcFields = TDataSetNotifyEvent(this, &TSelectEmByGrp::OraQuery1CalcFields);
  DeclareFields(this, V_GROUPITEM,
                {{"Caption", TFieldClass::Calculated, 200, "[№ Эмитента] Название", 25},
                 {"FIRM_NAME", TFieldClass::Text, 40, "Название фирмы", 29},
                 {"ID_GROUP", TFieldClass::Number},
                 {"ID", TFieldClass::Number},
                 {"NAME", TFieldClass::Text, 40},
                 {"IN_WORK", TFieldClass::Integer}});
  DeclareFirmFields(this, V_GROUPITEM);

  DataSource2 = TDataSource::Create(this);
  DataSource2->SetName("DataSource2");
  DataSource2->SetDataSet(V_GROUPITEM);
}

void TSelectEmByGrp::ReadGrids() {
  DBGrid1 = ReadGrid("DBGrid1", DataSource1, "Группы эмитентов", alLeft);
  DBGrid1->SetWidth(300);
  DBGrid2 = ReadGrid("DBGrid2", DataSource2, "Эмитенты", alClient);
  DBGrid2->OnDrawColumnCell = TDrawColumnCellEvent(this, &TSelectEmByGrp::DBGrid2DrawColumnCell);
}

TDBGrid* TSelectEmByGrp::ReadGrid(const char* name, TDataSource* source, const String& hint,
                                  TAlign align) {
  TDBGrid* grid = TDBGrid::Create(this);
  grid->SetName(name);
  grid->SetParent(this);
  grid->SetAlign(align);
  grid->SetDataSource(source);
  grid->SetHint(hint);
  return grid;
}

void TSelectEmByGrp::FormCreate(TObject* sender) {
  inherited::FormCreate(sender);
  // Every new form starts in add mode.
  FReplace = false;
}

void TSelectEmByGrp::OraQuery1CalcFields(TDataSet* dataSet) { CalcCaptionIDNumber(dataSet); }

void TSelectEmByGrp::OraQuery1AfterOpen(TDataSet* dataSet) { V_GROUPITEM->Open(); }

void TSelectEmByGrp::btnReplaceClick(TObject* sender) {
  // Replace closes the dialog like OK, with FReplace set.
  FReplace = true;
  SetModalResult(mrOk);
}

// "Заменить" refused for want of a marked group must not turn a later "Добавить" into a replace.
void TSelectEmByGrp::OkBtnClick(TObject* sender) { FReplace = false; }

void TSelectEmByGrp::DBGrid2DrawColumnCell(TObject* sender, const TRect& rect, int dataCol,
                                           TColumn* column, TGridDrawState state) {
  // Selected or focused cells are not recoloured.
  if (state & (gdSelected | gdFocused)) return;
  // A non-zero IN_WORK keeps the text black; zero uses the dimmed colour.
  const bool inWork = V_GROUPITEM->FieldByName("IN_WORK")->AsInteger() != 0;
  DBGrid2->Canvas()->Font()->SetColor(inWork ? clBlack : NotInWorkColor);
  DBGrid2->DefaultDrawColumnCell(rect, dataCol, column, state);
}

TDBItem* TSelectEmByGrp::GetDBItem() {
  // Items carry the member's emitent ID, converted to double for TDBItem, and its computed
  // caption.
  return TDBItem::Create(static_cast<double>(V_GROUPITEM->FieldByName("ID")->AsInteger()),
                         V_GROUPITEM->FieldByName("Caption")->AsString());
}

void TSelectEmByGrp::AppendList(TDBItemList* list) {
  // The members are reopened with the current group's ID, and inherited::AppendList runs once for
  // each member row while that row is current.
  V_GROUPITEM->Close();
  V_GROUPITEM->ParamByName("ID")->SetAsInteger(OraQuery1->FieldByName("ID")->AsInteger());
  V_GROUPITEM->Open();
  for (V_GROUPITEM->First(); !V_GROUPITEM->Eof(); V_GROUPITEM->Next()) inherited::AppendList(list);
}

void TSelectEmByGrp::ExecReport() {
  // With the groups grid active, the report uses the members query as its detail.
  if (ActiveControl() == DBGrid1) SetReportDetailQuery(V_GROUPITEM);
  inherited::ExecReport();
}

bool TSelectEmByGrp::GetSelEmByGroup(TOraSession* session, const String& schema,
                                     TDataSet* dataSet) {
  // A null dataset raises before any dialog is created.
  CheckAssigned(dataSet, "TSelectEmByGrp.GetSelEmByGroup: DataSet=nil");
  TSelectEmByGrp* dialog = TSelectEmByGrp::Create(nullptr, session, schema, true);
  FreeOnExit freeDialog(dialog);
  dialog->SetButtonsSpace(MarkingButtonsSpace);
  TDBItemList* items = TDBItemList::Create();
  FreeOnExit freeItems(items);
  TStringList* notFound = TStringList::Create();
  FreeOnExit freeNotFound(notFound);
  // On cancel the caller's dataset is left untouched.
  if (!dialog->GetList(items)) return false;
  dataSet->DisableControls();
  // Controls are re-enabled however the marking ends, including by an exception.
  Finally enable([dataSet] { dataSet->EnableControls(); });
  if (dialog->Replace()) RSelect(dataSet, 1, "RCHECK");
  MarkFoundRows(dataSet, items, notFound);
  // Emitents that match no row are listed in one message after the marking.
  if (notFound->Count() > 0) ShowFileList1(notFound, TranslateAplText(rstr_msg_NotFoundEmitents));
  return true;
}
