/*
 * Builds the service point selection window in code and supplies helpers its sibling windows
 * reuse. ReadResource gives the V_POS query ORDER and FIELD macros, declares the fields before the
 * query opens, adds the mark-by-group action and the ownership radio filter, and shows the check
 * and caption columns in the grid. Items taken from a row carry emitent, filial and point number.
 * CheckItem locates rows by those three keys, or hands bare ID items to the base class once
 * MatchBareIDsByPointNumber has switched the key to ID_POS. The caption column is computed from
 * four row fields on every calc-fields pass.
 */
#include "src/SelectForms/uSelectTO.h"

#include "platform/rtl/SysUtils.h"
#include "src/ResourcePack/Ucomlanguages.h"
#include "src/ResourcePack/Ucomresources.h"
#include "src/SelectForms/uSelectGrpTO.h"

RTL_CLASS_IMPL_CREATABLE(TSelectTO, TSelectBaseFrm)

// --- the family's shared pieces --------------------------------------------------------------

TStringField* DeclareTextField(TDataSet* dataSet, const String& fieldName, int size,
                               const String& label, int displayWidth) {
  TStringField* field = DeclareField<TStringField>(dataSet, fieldName, label, displayWidth);
  // DeclareField has no size parameter, so the size is set afterwards. The size bounds the stored
  // text: RCHECK, for example, holds one character.
  field->SetSize(size);
  return field;
}

TStringField* DeclareCalcField(TDataSet* dataSet, const String& fieldName, int size,
                               const String& label, int displayWidth) {
  // Same steps as DeclareField, except the field is made fkCalculated before SetDataSet attaches
  // it. Its value therefore comes from the dataset's OnCalcFields handler, not from a query
  // column.
  TStringField* field = TStringField::Create(dataSet->Owner());
  field->SetName(dataSet->Name() + fieldName);
  field->SetFieldName(fieldName);
  field->SetFieldKind(fkCalculated);
  field->SetSize(size);
  field->SetDisplayLabel(label);
  if (displayWidth > 0) field->SetDisplayWidth(displayWidth);
  field->SetDataSet(dataSet);
  return field;
}

void ShowGridFields(TDBGrid* grid, std::initializer_list<TField*> fields) {
  // Each field adds one column bound by field name. Columns are appended after any the grid
  // already has.
  for (TField* field : fields) grid->Columns()->Add()->SetFieldName(field->FieldName());
}

TDBGrid* ReadListGrid(TComponent* owner, TWinControl* parent, const char* name, TDataSource* source,
                      const String& hint) {
  // The grid is read-only, so rows cannot be edited in it. It fills whatever area the parent's
  // other aligned controls leave.
  TDBGrid* grid = TDBGrid::Create(owner);
  grid->SetName(name);
  grid->SetParent(parent);
  grid->SetAlign(alClient);
  grid->SetReadOnly(true);
  grid->SetHint(hint);
  grid->SetDataSource(source);
  return grid;
}

String POSCaption(int emitent, int filial, int pos, const String& name) {
  // Only the emitent is padded. POSCaption(12, 3, 45, "Kiosk") gives "[0012, 3, 45] Kiosk", and an
  // emitent wider than four digits prints in full.
  return Format("[%.4d, %d, %d] %s", {emitent, filial, pos, name});
}

void ApplyChoiceFilter(TDataSet* dataSet, int itemIndex, const String& firstFilter,
                       const String& secondFilter) {
  // Filtering is switched off first. Any index other than 0 or 1 (the last item, or -1 with
  // nothing chosen) therefore leaves every row visible.
  dataSet->SetFiltered(false);
  if (itemIndex != 0 && itemIndex != 1) return;
  dataSet->SetFilter(itemIndex == 0 ? firstFilter : secondFilter);
  dataSet->SetFiltered(true);
}

TRadioGroup* ReadChoiceGroup(TComponent* owner, TWinControl* parent, const char* name,
                             const String& caption, std::initializer_list<const char*> items) {
  TRadioGroup* group = TRadioGroup::Create(owner);
  group->SetName(name);
  group->SetParent(parent);
  group->SetAlign(alTop);
  group->SetCaption(caption);
  for (const char* item : items) group->Items()->Add(item);
  // The last item is the one ApplyChoiceFilter leaves unfiltered. With an empty item list the
  // index becomes -1.
  group->SetItemIndex(static_cast<int>(items.size()) - 1);
  return group;
}

TDBItem* POSItem(TDataSet* dataSet) {
  // The order of the values must match the key list "ID_EMITENT;ID_FILIALA;ID_POS" that CheckItem
  // passes to ToggleByValues.
  return TDBItem::Create(VarArrayOf({dataSet->FieldByName("ID_EMITENT")->AsInteger(),
                                     dataSet->FieldByName("ID_FILIALA")->AsInteger(),
                                     dataSet->FieldByName("ID_POS")->AsInteger()}),
                         dataSet->FieldByName("NAME")->AsString());
}

void ToggleByValues(TSelectBaseFrm* form, TDBItem* item, const String& keyFields, int keyCount) {
  // Non-array values are ignored, and so are arrays shorter than keyCount. A longer array
  // contributes only its first keyCount elements, counted from its own low bound: [7, 1, 42, "x"]
  // with keyCount 3 locates 7;1;42.
  if (!VarIsArray(item->Values)) return;
  const int low = VarArrayLowBound(item->Values);
  if (VarArrayHighBound(item->Values) - low + 1 < keyCount) return;
  Variant values = VarArrayCreate(0, keyCount - 1, varVariant);
  for (int i = 0; i < keyCount; ++i) values.SetElement(i, item->Values[low + i]);
  TDataSet* dataSet = form->MainDataSet();
  // The record moves and SetRCheck toggles its mark only when Locate finds a row. On these integer
  // keys partial-key matching changes nothing.
  if (dataSet->Locate(keyFields, values, loPartialKey)) form->SetRCheck(dataSet);
}

void DeclarePointFields(TDataSet* dataSet, bool withMyFilial) {
  DeclareField<TIntegerField>(dataSet, "ID_POS");
  DeclareTextField(dataSet, "NAME", 120);
  DeclareTextField(dataSet, "ADRES", 100);
  DeclareField<TDateTimeField>(dataSet, "DATEOF");
  DeclareField<TIntegerField>(dataSet, "ID_EMITENT");
  DeclareField<TIntegerField>(dataSet, "ID_FILIALA");
  DeclareField<TIntegerField>(dataSet, "MYEMITENT");
  if (withMyFilial) DeclareField<TIntegerField>(dataSet, "MYFILIAL");
}

TRadioGroup* ReadOwnershipGroup(TComponent* owner, TWinControl* form, TPanel*& panel) {
  panel = TPanel::Create(owner);
  // Every caller gets a panel named Panel3 and a group named rgFilter, the names of the TSelectTO
  // fields they are stored in.
  panel->SetName("Panel3");
  panel->SetParent(form);
  panel->SetAlign(alRight);
  panel->SetWidth(120);
  panel->SetBevelOuter(bvNone);
  // With three items the group starts on "Все". ApplyOwnershipFilter then maps item 0 to MYEMITENT
  // = 1, item 1 to MYEMITENT = 0 and item 2 to every row.
  return ReadChoiceGroup(owner, panel, "rgFilter", "Принадлежность ТО", {"Свои", "Чужие", "Все"});
}

void ApplyOwnershipFilter(TDataSet* dataSet, int itemIndex) {
  ApplyChoiceFilter(dataSet, itemIndex, "MYEMITENT = 1", "MYEMITENT = 0");
}

TDBGrid* ReadPointsGrid(TSelectBaseFrm* form, TField* checkField, TField* captionField) {
  // The grid sits directly on the form and is bound to the form's DataSource1.
  TDBGrid* grid = ReadListGrid(form, form, "DBGrid1", form->DataSource1, "ТО");
  ShowGridFields(grid, {checkField, captionField});
  return grid;
}

void TranslatePointCaption(TComBaseForm* form, TField* captionField) {
  captionField->SetDisplayLabel(TranslateAplText(rstr_smb_POS));
  form->DontTranslate(captionField);
}

void CalcPointCaption(TDataSet* dataSet, const char* filialField) {
  // The filial column is a parameter; TSelectTO passes ID_FILIALA. The four fields read here must
  // be declared on the dataset.
  dataSet->FieldByName("Caption")->SetAsString(POSCaption(
      dataSet->FieldByName("ID_EMITENT")->AsInteger(),
      dataSet->FieldByName(filialField)->AsInteger(), dataSet->FieldByName("ID_POS")->AsInteger(),
      dataSet->FieldByName("NAME")->AsString()));
}

// --- the service point list -----------------------------------------------------------------

void TSelectTO::ReadResource() {
  // The base ReadResource runs first. OraQuery1, ActionList1, ToolBar3 and DataSource1, used
  // below, are not created in this method.
  inherited::ReadResource();
  SetName("SelectTO");
  SetCaption("Выбор ТО");
  // ORDER and FIELD are macros, so the sort can change without rewriting the SQL; as set here they
  // give ORDER BY ID_POS.
  OraQuery1->SQL()->SetText("SELECT * FROM &shema.V_POS\r\n&ORDER &FIELD");
  OraQuery1->MacroByName("ORDER")->SetValue("ORDER BY");
  OraQuery1->MacroByName("FIELD")->SetValue("ID_POS");
  OraQuery1->OnCalcFields = TDataSetNotifyEvent(this, &TSelectTO::OraQuery1CalcFields);
  // Once any field is declared, the dataset exposes only declared fields. Every V_POS column the
  // code reads is therefore declared here or in DeclarePointFields.
  OraQuery1RCHECK = DeclareTextField(OraQuery1, "RCHECK", 1, "Выбор");
  DeclarePointFields(OraQuery1, true);
  OraQuery1Caption =
      DeclareCalcField(OraQuery1, "Caption", 200, "[№ Эмитента, № Филиала, № ТО] Название ТО", 80);

  SellPosFromGroup = TAction::Create(this);
  SellPosFromGroup->SetName("SellPosFromGroup");
  // The action belongs to ActionList1, and the tool button takes its caption, hint and handler
  // from the action.
  SellPosFromGroup->SetActionList(ActionList1);
  SellPosFromGroup->SetCaption("Выделить по группе ТО");
  SellPosFromGroup->SetHint("Выделить по группе ТО");
  SellPosFromGroup->OnExecute = TNotifyEvent(this, &TSelectTO::SellPosFromGroupExecute);
  ToolButtonSell = TToolButton::Create(this);
  ToolButtonSell->SetName("ToolButtonSell");
  ToolButtonSell->SetParent(ToolBar3);
  ToolButtonSell->SetAction(SellPosFromGroup);
  ToolButtonSell->SetAutoSize(true);

  // ReadOwnershipGroup stores the panel it creates in Panel3 through its reference parameter.
  rgFilter = ReadOwnershipGroup(this, this, Panel3);
  rgFilter->OnClick = TNotifyEvent(this, &TSelectTO::rgFilterClick);
  DBGrid1 = ReadPointsGrid(this, OraQuery1RCHECK, OraQuery1Caption);
}

void TSelectTO::TranslateCaptions() {
  inherited::TranslateCaptions();
  TranslatePointCaption(this, OraQuery1Caption);
}

TDBItem* TSelectTO::GetDBItem() { return POSItem(MainDataSet()); }

void TSelectTO::CheckItem(TDBItem* item) {
  // Bare ID items go to the base class only after MatchBareIDsByPointNumber. Otherwise every item
  // goes to ToggleByValues, which ignores a bare ID item because it carries fewer than three
  // values.
  if (FBareIDsArePointNumbers && item->IsIDItem) {
    inherited::CheckItem(item);
    return;
  }
  ToggleByValues(this, item, "ID_EMITENT;ID_FILIALA;ID_POS", 3);
}

void TSelectTO::MatchBareIDsByPointNumber() {
  FBareIDsArePointNumbers = true;
  // The base lookup runs on the key field, which is switched here to ID_POS.
  SetKeyField("ID_POS");
}

void TSelectTO::OraQuery1CalcFields(TDataSet* dataSet) { CalcPointCaption(dataSet, "ID_FILIALA"); }

void TSelectTO::SellPosFromGroupExecute(TObject* sender) {
  // Marks rows of OraQuery1 directly. The returned confirmation is not used.
  TSelectGrpTO::MarkPointsByGroup(GetSession(), GetShema(), OraQuery1);
}

void TSelectTO::rgFilterClick(TObject* sender) {
  // The filter goes on MainDataSet, the list the grid shows.
  ApplyOwnershipFilter(MainDataSet(), rgFilter->ItemIndex());
}
