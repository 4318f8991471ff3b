/*
 * Base form for Oracle-backed list windows: it builds its own session, query, image list, actions
 * and popup menu in code, takes a session, schema and access mode from its constructor, and sets
 * up every grid, edit, toolbar, navigator and query it owns. Construct and DoCreate split the
 * start-up by OldCreateOrder so that InitBaseForm (access check, helper lists, connection) always
 * runs before CompleteBaseForm (extra components, per-class set-up handlers). Each grid gets an
 * IDBGrid interface kept in FGridInterfaces, through which check marks, find, sort, filter, report
 * and navigation actions reach its dataset. Closing saves query orderings once, either from
 * FormClose or from Destroy.
 */
#include "src/FormReposit/uBaseForm.h"

#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Dialogs.h"
#include "src/ComUnits/uBaseFormSettings.h"
#include "src/ComUnits/uChkCount.h"
#include "src/ComUnits/uComFormGFG.h"
#include "src/ComUnits/uLocalSettings.h"
#include "src/ComUnits/uOraFunctions.h"
#include "src/ComUnits/uScrollComponents.h"
#include "src/ComUnits/uVRXRes.h"
#include "src/ResourcePack/Ucomcolors.h"
#include "src/ResourcePack/Ucomlanguages.h"
#include "src/ResourcePack/Ucomresources.h"

RTL_CLASS_IMPL_CREATABLE(TBaseForm, TComBaseForm)

namespace {

// Category given only to actions created with an image index of 0 or more, so the data actions get
// it and the two empty actions do not.
const char* const DataActionsCategory = "popup menu на ведущий набор";

// Field tags the grid tools read: which tools offer the field.
constexpr int32_t AllToolsTag = 0xFF;
// TagFieldsForTools writes these only into fields whose tag is still 0: view-only for calculated
// or lookup fields and the check field, the other value for ordinary data fields.
constexpr int32_t ViewOnlyToolsTag = 0xFC;

// Field types the grid tools accept; a field of any other type is skipped by TagFieldsForTools and
// keeps tag 0.
bool IsSimpleFieldType(TFieldType type) {
  switch (type) {
    case ftString:
    case ftWideString:
    case ftFixedChar:
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftLargeint:
    case ftAutoInc:
    case ftBoolean:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp:
    case ftBlob:
    case ftMemo:
    case ftFmtMemo:
    case ftOraBlob:
    case ftOraClob:
    case ftVariant:
      return true;
    default:
      return false;
  }
}

// Every operator-visible resource string in this unit passes through here before it is shown.
String Translated(const String& text) { return TranslateAplText(text); }

// True only when Detail is linked through a master source whose dataset is Master; a dataset with
// no master source is never a detail. Detail must not be null.
bool IsDetailOf(const TDataSet* detail, const TDataSet* master) {
  return detail->MasterSource() && detail->MasterSource()->DataSet() == master;
}

}  // namespace

// --- construction ---------------------------------------------------------------------------

void TBaseForm::Construct(TComponent* owner) { Construct(owner, String(), nullptr, String()); }

// An empty mode string makes FillAccess accept the form without checking access rights.
void TBaseForm::Construct(TComponent* owner, TOraSession* session, const String& schema) {
  Construct(owner, String(), session, schema);
}

// InitConnection runs before the inherited constructor so the session and schema are stored before
// any component is created. The two branches mirror DoCreate: whichever of InitBaseForm and
// CompleteBaseForm DoCreate does not run for the current OldCreateOrder setting runs here, and
// ReadResource sets that setting to true.
void TBaseForm::Construct(TComponent* owner, const String& mode, TOraSession* session,
                          const String& schema) {
  InitConnection(mode, session, schema);
  inherited::Construct(owner);
  if (OldCreateOrder()) {
    CompleteBaseForm();
  } else {
    InitBaseForm();
  }
}

namespace {

// A schema of blanks names no schema either: both mean the session's user.
String SchemaOrUser(const String& schema, const TOraSession* session) {
  // Without a session a blank schema stays empty; with one, for example schema "  " and session
  // user " APP ", the result is "APP".
  const String trimmed = Trim(schema);
  return trimmed.empty() && session ? Trim(session->Username()) : trimmed;
}

}  // namespace

void TBaseForm::InitConnection(const String& mode, TOraSession* session, const String& schema) {
  // FCanClose stays false until AfterConstruction, so a close request during construction is
  // refused with FOccupiedMessage.
  FMayChangeConnection = true;
  FMode = mode;
  FCanClose = false;
  FOccupiedMessage = CaseMessageTxt("TBaseForm.Create: Приложение занято",
                                    "TBaseForm.Create: The application occupied");
  FSession = session;
  // Registers for removal notice, so Notification clears FSession if the session is freed first.
  if (FSession) FSession->FreeNotification(this);
  FSchema = SchemaOrUser(schema, session);
  if (session) SetDefaultSession(session);
  // Only with both a session and a non-empty schema are they pushed into components, by
  // ApplyConnection and by DoCreate.
  FConnectionKnown = session && !FSchema.empty();
}

// Creates the form's fixed components in code. ActionList1 is used but not created here, so it
// must already exist after the inherited call.
void TBaseForm::ReadResource() {
  inherited::ReadResource();
  SetName("BaseForm");
  SetCaption("BaseForm");
  // Selects the branch taken in Construct and DoCreate.
  SetOldCreateOrder(true);
  SetPosition(poScreenCenter);
  OnCloseQuery = TCloseQueryEvent(this, &TBaseForm::FormCloseQuery);

  MainSession = TOraSession::Create(this);
  MainSession->SetName("MainSession");
  MainSession->BeforeConnect = TNotifyEvent(this, &TBaseForm::AnotherBeforeConnect);

  OraQuery1 = TOraQuery::Create(this);
  OraQuery1->SetName("OraQuery1");
  OraQuery1->SetSession(MainSession);
  // The ORDER and FIELD macros default the statement to end in ORDER BY ID. The update statement
  // is an empty PL/SQL block, so posting an edit such as a check mark runs no update on the
  // server.
  OraQuery1->SQL()->SetText("SELECT * FROM &shema\r\n&ORDER &FIELD");
  OraQuery1->MacroByName("ORDER")->SetValue("ORDER BY");
  OraQuery1->MacroByName("FIELD")->SetValue("ID");
  OraQuery1->SQLRefresh()->SetText("WHERE\r\n  ID = :ID");
  OraQuery1->SQLUpdate()->SetText("begin\r\nnull;\r\nend;");
  OraQuery1->SetLocalUpdate(true);

  ImageList1 = TImageList::Create(this);
  ImageList1->SetName("ImageList1");
  // Twelve blank 16×16 placeholders, one per image index; LoadResources later replaces them by
  // index, and the actions use indices 0 to 8. Each temporary bitmap is freed when its iteration
  // ends.
  for (int i = 0; i < 12; ++i) {
    TBitmap* image = TBitmap::Create();
    FreeOnExit freeImage(image);
    image->SetWidth(16);
    image->SetHeight(16);
    ImageList1->Add(image);
  }

  FrmQSearch1 = TFrmQSearch::Create(this);
  FrmQSearch1->SetName("FrmQSearch1");
  FrmQSearch1->SetSourceReference(VRXSourcesReference);

  ActionList1->SetImages(ImageList1);
  ActionList1->OnUpdate = TActionEvent(this, &TBaseForm::ActionList1Update);
  // An image index of -1 gives the action no image and no category.
  ReadAction(EmptyAction, "EmptyAction", "EmptyAction", "Ctrl+Del", -1, &TBaseForm::NothingAction);
  ReadAction(EmptyAction1, "EmptyAction1", "EmptyAction1", "Shift+Ctrl+Del", -1,
             &TBaseForm::NothingAction);
  ReadAction(pFind, "pFind", "Найти…", "Ctrl+F", 0, &TBaseForm::ExecFindAction);
  ReadAction(pSort, "pSort", "Сортировка…", "Ctrl+S", 1, &TBaseForm::ExecSortAction);
  ReadAction(pReport, "pReport", "Отчёт…", "Ctrl+R", 2, &TBaseForm::ExecReportAction);
  ReadAction(pFilter, "pFilter", "Фильтр…", "Ctrl+A", 8, &TBaseForm::ExecFilterAction);
  ReadAction(pFirst, "pFirst", "На первую запись", "Ctrl+Alt+F", 3, &TBaseForm::FirstAction);
  ReadAction(pPrev, "pPrev", "На предыдущую запись", "Ctrl+Alt+P", 4, &TBaseForm::PrevAction);
  ReadAction(pNext, "pNext", "На следующую запись", "Ctrl+Alt+N", 5, &TBaseForm::NextAction);
  ReadAction(pLast, "pLast", "На последнюю запись", "Ctrl+Alt+L", 6, &TBaseForm::LastAction);
  ReadAction(pRefresh, "pRefresh", "Обновить данные", "Ctrl+Alt+R", 7, &TBaseForm::RefreshAction);

  PopupMenu1 = TPopupMenu::Create(this);
  PopupMenu1->SetName("PopupMenu1");
  PopupMenu1->SetImages(ImageList1);
  // Items are added in this order; a null action turns an item into a separator.
  ReadMenuItem(pFind1, "pFind1", pFind);
  ReadMenuItem(pSort1, "pSort1", pSort);
  ReadMenuItem(pReport1, "pReport1", pReport);
  ReadMenuItem(pFilter1, "pFilter1", pFilter);
  ReadMenuItem(N1, "N1", nullptr);
  ReadMenuItem(pFirst1, "pFirst1", pFirst);
  ReadMenuItem(pPrev1, "pPrev1", pPrev);
  ReadMenuItem(pNext1, "pNext1", pNext);
  ReadMenuItem(pLast1, "pLast1", pLast);
  ReadMenuItem(N3, "N3", nullptr);
  ReadMenuItem(pRefresh1, "pRefresh1", pRefresh);
  SetPopupMenu(PopupMenu1);
}

// Creates the action, puts it into ActionList1, parses the shortcut text and binds Handler as
// OnExecute; the caller's pointer receives the new action.
void TBaseForm::ReadAction(TAction*& action, const char* name, const String& caption,
                           const char* shortCut, int imageIndex,
                           void (TBaseForm::*handler)(TObject*)) {
  action = TAction::Create(this);
  action->SetName(name);
  action->SetActionList(ActionList1);
  action->SetCaption(caption);
  action->SetShortCut(TextToShortCut(shortCut));
  action->SetImageIndex(imageIndex);
  if (imageIndex >= 0) action->SetCategory(DataActionsCategory);
  action->OnExecute = TNotifyEvent(this, handler);
}

// With no action the item becomes a "-" separator; every item is appended to PopupMenu1, so the
// calls' order is the menu's order.
void TBaseForm::ReadMenuItem(TMenuItem*& item, const char* name, TAction* action) {
  item = TMenuItem::Create(this);
  item->SetName(name);
  if (action) {
    item->SetAction(action);
  } else {
    item->SetCaption("-");
  }
  PopupMenu1->Items()->Add(item);
}

// Components at or past the count taken before inherited::DoCreate were added by it; earlier ones
// already received the connection from ApplyConnection inside InitBaseForm. Each new component
// gets the form's schema and session only when they are known, and its query macros prepared in
// any case.
void TBaseForm::DoCreate() {
  if (OldCreateOrder()) InitBaseForm();
  const int before = ComponentCount();
  inherited::DoCreate();
  for (int i = before; i < ComponentCount(); ++i) {
    TComponent* added = Components(i);
    if (FConnectionKnown) {
      SetShemaForComponent(added, FSchema);
      SetSessionForComponents(added, FSession);
    }
    PrepareMacrosOf(added);
  }
  if (!OldCreateOrder()) CompleteBaseForm();
}

// FConstructed lets Destroy know CloseWork may still be due; FCanClose from now on lets
// FormCloseQuery allow closing.
void TBaseForm::AfterConstruction() {
  inherited::AfterConstruction();
  FConstructed = true;
  FCanClose = true;
}

// The helper lists are created here, so GetGridInterface and FindGridOfDataSet return null before
// this runs.
void TBaseForm::InitBaseForm() {
  FCloseWorkDone = false;
  String errorText;
  // A false result with empty error text means FillAccess already showed its own message, and
  // construction continues; a false result with text raises and stops it.
  if (!FillAccess(errorText) && !errorText.empty()) throw Exception(errorText);
  FGridSettings = TObjectList::Create(true);
  FGridInterfaces = TDBIntList::Create();
  // The check counter finds a dataset's grid through GridOfDataSet.
  FCheckCounter = TChkStateList::Create(TChkGridLookup(this, &TBaseForm::GridOfDataSet), this);
  FCheckCounter->SetChangeHook(TCheckCountChangedEvent(this, &TBaseForm::CheckCountChanged), this);
  FHandlers = TScrollComponentList::Create(this);
  FNavigateActiveGrid = true;
  FCheckFieldName = "RCHECK";
  // FCheckCounter is still empty here, so SetMainDataSet only records OraQuery1 and does not
  // activate the counter.
  SetMainDataSet(OraQuery1);
  FMainQuery = OraQuery1;
  // The previous handler is kept so PopupMenuPopup can chain to it after its own check.
  FSavedOnPopup = PopupMenu1->OnPopup;
  PopupMenu1->OnPopup = TNotifyEvent(this, &TBaseForm::PopupMenuPopup);
  ApplyConnection();
}

// Does nothing unless both session and schema were known at construction.
void TBaseForm::ApplyConnection() {
  if (!FConnectionKnown) return;
  SetSessionForComponents(this, FSession);
  fSetShema(this, FSchema);
}

// CreateComponents may add components; only when the count grew are the handler list refreshed and
// the new components' macros prepared here, before PrepareComponents prepares the macros of every
// component.
void TBaseForm::CompleteBaseForm() {
  const int before = ComponentCount();
  CreateComponents();
  if (ComponentCount() != before) {
    FHandlers->Refresh();
    for (int i = before; i < ComponentCount(); ++i) PrepareMacrosOf(Components(i));
  }
  if (IsDebugMode()) CheckGridHints();
  PrepareComponents();
}

// Only TOraDataSet descendants have macros; each macro goes through PrepareQueryMacros.
void TBaseForm::PrepareMacrosOf(TComponent* component) {
  auto* query = dynamic_cast<TOraDataSet*>(component);
  if (!query) return;
  for (int i = 0; i < query->Macros()->Count(); ++i)
    PrepareQueryMacros(query, query->Macros()->Items(i));
}

// The set-up handlers are registered only around this Refresh and Run and removed afterwards, so
// they are not left in FHandlers for later refreshes.
void TBaseForm::PrepareComponents() {
  for (int i = 0; i < ComponentCount(); ++i) PrepareMacrosOf(Components(i));
  RegisterComponentHandlers();
  FHandlers->Refresh();
  FHandlers->Run();
  UnregisterComponentHandlers();
}

// Grid hints are handed to the find, sort, filter and report tools as their key, so each grid
// without one is listed on its own line in a single message.
void TBaseForm::CheckGridHints() {
  String missing;
  for (int i = 0; i < ComponentCount(); ++i) {
    auto* grid = dynamic_cast<TCustomGrid*>(Components(i));
    if (grid && grid->Hint().empty()) missing += "\r\n" + grid->Name();
  }
  if (missing.empty()) return;
  const String text = Name() + ":" +
                      CaseMessageTxt("У компонента TGrid не назначено свойство ",
                                     "For grid is not assigned property ") +
                      "\"Hint\"" + missing;
  ShowKindMessage(text, 2);
}

// --- component handlers -----------------------------------------------------------------------

namespace {

using TComponentHandler = void (TBaseForm::*)(TComponent*);
// Class is a function returning the class, called when the entry is registered.
struct THandlerEntry {
  TClass (*Class)();
  TComponentHandler Handler;
};

// Set-up handlers by component class, in the order they run.
const THandlerEntry SetupHandlers[] = {
    {&TCustomGrid::ClassInfo, &TBaseForm::SettDBGrid},
    {&TToolBar::ClassInfo, &TBaseForm::SetupToolBar},
    {&TDBNavigator::ClassInfo, &TBaseForm::SetupNavigator},
    {&TCustomLabel::ClassInfo, &TBaseForm::SetupLabel},
    {&TCustomEdit::ClassInfo, &TBaseForm::SetupEdit},
    {&TOraQuery::ClassInfo, &TBaseForm::SetQueryEvents},
};
// Registered only when IsOrderSaving holds for the schema, but removed unconditionally by
// UnregisterComponentHandlers.
const THandlerEntry RestoreOrderHandler = {&TOraQuery::ClassInfo, &TBaseForm::RestoreQueryOrder};

}  // namespace

// Each handler is keyed by class and bound to this form.
void TBaseForm::RegisterComponentHandlers() {
  for (const THandlerEntry& entry : SetupHandlers) {
    FHandlers->AddHandler(entry.Class(), TOnComponentsScrollEvent(this, entry.Handler));
  }
  if (IsOrderSaving(FSchema)) {
    FHandlers->AddHandler(RestoreOrderHandler.Class(),
                          TOnComponentsScrollEvent(this, RestoreOrderHandler.Handler));
  }
}

void TBaseForm::UnregisterComponentHandlers() {
  for (const THandlerEntry& entry : SetupHandlers) {
    FHandlers->RemoveHandler(entry.Class(), TOnComponentsScrollEvent(this, entry.Handler));
  }
  FHandlers->RemoveHandler(RestoreOrderHandler.Class(),
                           TOnComponentsScrollEvent(this, RestoreOrderHandler.Handler));
}

// A query that already has a BeforeDelete handler keeps it; the others get DataSetBeforeDelete,
// which aborts every delete.
void TBaseForm::SetQueryEvents(TComponent* query) {
  auto* dataSet = static_cast<TDataSet*>(query);
  if (!dataSet->BeforeDelete)
    dataSet->BeforeDelete = TDataSetNotifyEvent(this, &TBaseForm::DataSetBeforeDelete);
}

void TBaseForm::DataSetBeforeDelete(TDataSet* sender) { Abort(); }

// Disabled edits get the disabled colour; an enabled read-only edit without its own key handler
// beeps on each key press, and the key itself is left unchanged.
void TBaseForm::SetupEdit(TComponent* component) {
  auto* edit = static_cast<TCustomEdit*>(component);
  if (!edit->Enabled()) {
    edit->SetColor(clDisabled);
  } else if (edit->ReadOnly() && !edit->OnKeyDown) {
    edit->OnKeyDown = TKeyEvent(this, &TBaseForm::EditKeyBeep);
  }
}

void TBaseForm::EditKeyBeep(TObject* sender, uint16_t& key, TShiftState shift) { MessageBeep(0); }

// Bottom-aligned toolbars gain left, right and bottom edges on top of the ones they have; every
// toolbar is made non-wrapping.
void TBaseForm::SetupToolBar(TComponent* component) {
  auto* toolBar = static_cast<TToolBar*>(component);
  if (toolBar->Align() == alBottom) {
    toolBar->SetEdgeBorders(toolBar->EdgeBorders() | ebLeft | ebRight | ebBottom);
  }
  toolBar->SetWrapable(false);
}

// A button the navigator does not return is skipped, and NumGlyphs is set to 2 only when its
// bitmap loaded.
void TBaseForm::SetupNavigator(TComponent* component) {
  auto* navigator = static_cast<TDBNavigator*>(component);
  static const std::pair<TNavigateBtn, int> Glyphs[] = {
      {nbFirst, 101},  {nbPrior, 102}, {nbNext, 103}, {nbLast, 104},   {nbInsert, 106},
      {nbDelete, 108}, {nbEdit, 107},  {nbPost, 109}, {nbCancel, 110}, {nbRefresh, 105}};
  for (const auto& [button, number] : Glyphs) {
    TSpeedButton* speedButton = navigator->Buttons(button);
    if (speedButton && LoadVRXResBitmap(number, speedButton->Glyph())) speedButton->SetNumGlyphs(2);
  }
  SetNavigatorHints(navigator);
  DontTranslate(navigator);
}

// The hints are added in the navigator's button order: first, prior, next, last, insert, delete,
// edit, post, cancel, refresh.
void TBaseForm::SetNavigatorHints(TDBNavigator* navigator) {
  TStringList* hints = TStringList::Create();
  FreeOnExit freeHints(hints);
  for (const String* text :
       {&rstr_to_FirstRec, &rstr_to_PriorRec, &rstr_to_NextRec, &rstr_to_LastRec, &rstr_to_Add,
        &rstr_to_Delete, &rstr_to_Change, &rstr_to_Save, &rstr_to_Cancel, &rstr_to_RefreshData}) {
    hints->Add(Translated(*text));
  }
  navigator->SetHints(hints);
  navigator->SetShowHint(true);
}

// Appends two entries: the translated rstrAll first, then the fixed text.
void TBaseForm::AddAllItem(TObject* sender, TStrings* items) {
  items->Add(Translated(rstrAll));
  items->Add("Все");
}

// --- grids --------------------------------------------------------------------------------------

void TBaseForm::DynamicAssignGridIntClass(TWinControl* grid, TGridInterfacedClass& cls) {
  cls = grid->Is<TCustomDBGrid>() ? TDBGridIntObj::ClassInfo() : TGridInterfaced::ClassInfo();
}

namespace {

// Matches on the class name of the grid or of its direct parent only, so a class two levels below
// TwwDBGrid does not match.
bool IsInfoPowerGrid(const TObject* grid) {
  return grid->ClassName() == "TwwDBGrid" ||
         (grid->ClassParent() && String(grid->ClassParent()->Name) == "TwwDBGrid");
}

}  // namespace

// Controls that are neither DB grids nor matched by IsInfoPowerGrid get no interface and null is
// returned. After the warning the interface is still created with the generic class, added to
// FGridInterfaces and returned.
IDBGrid* TBaseForm::AssignInterfacedClass(TWinControl* grid) {
  if (!grid->Is<TCustomDBGrid>() && !IsInfoPowerGrid(grid)) return nullptr;
  TGridInterfacedClass cls = nullptr;
  DynamicAssignGridIntClass(grid, cls);
  if (cls == TGridInterfaced::ClassInfo() && IsInfoPowerGrid(grid)) {
    ShowErrorMessage(CaseMessageTxt(
        "TBaseForm.AssignInterfacedClass: Класс интерфейса для компонента \"" + grid->ClassName() +
            "\" не определен.\r\nПереопределите процедуру TBaseForm.DynamicAssignGridIntClass",
        "TBaseForm.AssignInterfacedClass: The class of the interface for the component \"" +
            grid->ClassName() +
            "\" is not defined.\r\nReassign TBaseForm.DynamicAssignGridIntClass procedure!"));
  }
  const int index = FGridInterfaces->Add(CreateGridInterfaced(cls, grid));
  return FGridInterfaces->GetItem(index);
}

// The wheel handler is set on every grid, including those that later get no interface.
void TBaseForm::SettDBGrid(TComponent* component) {
  auto* grid = static_cast<TWinControl*>(component);
  grid->OnMouseWheel = TMouseWheelEvent(this, &TBaseForm::GridMouseWheel);
  TDataSet* dataSet = nullptr;
  // Runs on every exit path; dataSet stays null when no interface exists, and TagFieldsForTools
  // then returns at once.
  Finally tagFields([&] { TagFieldsForTools(dataSet); });
  IDBGrid* gridInt = AssignInterfacedClass(grid);
  if (!gridInt) return;
  dataSet = gridInt->GetDataSet();
  // Editing and tabbing are removed and the selection is always shown; the other options stay.
  gridInt->SetOptions((gridInt->GetOptions() & ~(dgEditing | dgTabs)) | dgAlwaysShowSelection);
  gridInt->SetCheckFieldName(FCheckFieldName);
  gridInt->GetFont()->SetStyle(TFontStyles());
  TDBGridDrawCellEvent drawHandler;
  gridInt->GetOnDrawCell(drawHandler);
  // Handlers the grid already has are kept; the form's handler is set only where none is assigned.
  if (!drawHandler) gridInt->SetOnDrawCell(TDBGridDrawCellEvent(this, &TBaseForm::DrawGridCell));
  if (gridInt->IsCheckFieldVisible()) {
    TField* checkField = gridInt->GetDataSet()->FindField(FCheckFieldName);
    // When the check column carries the translated rstrIntoReport label it is narrowed to a
    // display width of 7.
    if (checkField->DisplayName() == Translated(rstrIntoReport)) checkField->SetDisplayWidth(7);
    TKeyEvent keyHandler;
    gridInt->GetOnKeyDown(keyHandler);
    if (!keyHandler) gridInt->SetOnKeyDown(TKeyEvent(this, &TBaseForm::GridKeyDown));
    TDBGridCellClickEvent clickHandler;
    gridInt->GetOnCellClick(clickHandler);
    if (!clickHandler)
      gridInt->SetOnCellClick(TDBGridCellClickEvent(this, &TBaseForm::GridCellClick));
  }
  TDataSource* source = gridInt->GetDataSource();
  if (source && source->DataSet()) SetupGridQuery(grid, gridInt, source->DataSet());
}

// Every TOraDataSet is registered with the check counter. A TOraQuery is prepared just long enough
// to learn whether it is PL/SQL, and unprepared again only if it was unprepared before, so its
// state is left as found. A prepare error is shown and set-up continues. Only plain SQL queries
// get grid settings, and only while FGridSettingsOn is set.
void TBaseForm::SetupGridQuery(TWinControl* grid, IDBGrid* gridInt, TDataSet* dataSet) {
  if (dataSet->Is<TOraDataSet>()) FCheckCounter->Add(dataSet);
  auto* query = dynamic_cast<TOraQuery*>(dataSet);
  if (!query) return;
  const bool wasPrepared = query->Prepared();
  try {
    if (!wasPrepared) query->Prepare();
  } catch (const Exception& error) {
    ShowKindMessage(PrepareErrorText(query, error.Message()), 1);
  }
  const bool plainSQL = !query->IsPLSQL();
  if (!wasPrepared) query->Unprepare();
  if (FGridSettingsOn && plainSQL) FGridSettings->Add(TDBGridOfQuery::Create(this, gridInt));
}

// Always gives the query name, the error and the first reasons; with ReadDbgCAN it adds the other
// reasons and a debug section with the SQL text, and macros are listed only when the query has
// any.
String TBaseForm::PrepareErrorText(TOraDataSet* query, const String& error) const {
  const String name = query->Name();
  String text =
      "\"" + AnsiUpperCase(name) + "\"\r\n\r\n" +
      CaseMessageTxt("TBaseForm.SettDBGrid: Ошибка исполнения: ",
                     "TBaseForm.SettDBGrid: Error of  executing: ") +
      Name() + "." + name + ".Prepare:\r\n\r\n" + Trim(error) + "\r\n\r\n" +
      CaseMessageTxt("Возможные причины ошибки:", "Possible reasons of error:") + "\r\n1 - " +
      CaseMessageTxt("Таблица или просмотр не существует;", "Table or view does not exist; ") +
      CaseMessageTxt("Неверно выбрана база данных;", "Data base is not correctly selected; ");
  if (!ReadDbgCAN()) return text;
  text += "\r\n" +
          CaseMessageTxt("2 - Недостаточно прав пользователя;", "2 - Insufficient user rights;") +
          "\r\n" +
          CaseMessageTxt(
              "3 - Неверный текст SQL: не определена схема, не определены макросы "
              "(переопределите процедуру PrepareQueryMacros)",
              "3 - Incorrect SQL text: the schema is not defined, macros are not "
              "defined (reassign the procedure PrepareQueryMacros)");
  text += "\r\n\r\n---debug" + String(100, '-') + "\r\n\r\n" +
          CaseMessageTxt("компонент: ", "component: ") + "\"" + name + "\"\r\n\r\nSQL:\r\n\r\n" +
          query->SQL()->Text() + "\r\n";
  if (query->Macros()->Count() == 0) return text;
  text += CaseMessageTxt("макросы:", "macros:") + "\r\n\r\n";
  for (int i = 0; i < query->Macros()->Count(); ++i) {
    const TMacro* macro = query->Macros()->Items(i);
    text += macro->Name() + " = " + macro->Value() + "\r\n";
  }
  return text;
}

// Fields with a non-zero tag are skipped, so a second run changes nothing. Example: a visible data
// field of type ftString labelled "Name" gets the all-tools tag; a calculated field gets the
// view-only tag; an invisible field is tagged only if its label contains Russian letters. The
// check field is recognised by the fixed name "RCHECK", not by FCheckFieldName.
void TBaseForm::TagFieldsForTools(TDataSet* dataSet) {
  if (!dataSet) return;
  for (int i = 0; i < dataSet->Fields()->Count(); ++i) {
    TField* field = dataSet->Fields()->Fields(i);
    const String label = Trim(field->DisplayLabel());
    if (field->Tag() != 0 || label.empty() || !IsSimpleFieldType(field->DataType())) continue;
    if (!field->Visible() && !RusCharExists(label)) continue;
    const bool viewOnly = field->FieldKind() != fkData || SameText(field->FieldName(), "RCHECK");
    field->SetTag(viewOnly ? ViewOnlyToolsTag : AllToolsTag);
  }
}

// The check value is read through the virtual GetCheckFldValue, so an override in a descendant
// also drives drawing.
bool TBaseForm::DrawGridCell(TObject* grid, TCanvas* canvas, TGridDrawState state,
                             const TRect& rect, TField* field) {
  return DrawCheckColumnCell(canvas, state, rect, field, FCheckFieldName,
                             [this](TField* checkField) { return GetCheckFldValue(checkField); });
}

// Clicks in an empty dataset are ignored; DoCheckIfNeed toggles only when the clicked field is the
// check field.
void TBaseForm::GridCellClick(TObject* grid, TField* field) {
  if (field && field->DataSet() && !field->DataSet()->IsEmpty()) DoCheckIfNeed(field);
}

// Only the space key (32) toggles the mark on the grid's current record; the key is not cleared.
void TBaseForm::GridKeyDown(TObject* sender, uint16_t& key, TShiftState shift) {
  if (key != 32) return;
  TDataSet* dataSet = GetGridDataSet(dynamic_cast<TControl*>(sender));
  if (dataSet) SetRCheck(dataSet);
}

// A delta of zero or less moves to the next record, a positive one to the prior. Handled becomes
// true only after a move, false when the move raises; for a non-DB grid or an inactive dataset it
// is left as it came.
void TBaseForm::GridMouseWheel(TObject* sender, TShiftState shift, int wheelDelta, TPoint mousePos,
                               bool& handled) {
  try {
    auto* grid = dynamic_cast<TCustomDBGrid*>(sender);
    TDataSet* dataSet = grid ? grid->DataSet() : nullptr;
    if (!dataSet || !dataSet->Active()) return;
    if (wheelDelta <= 0) {
      dataSet->Next();
    } else {
      dataSet->Prior();
    }
    handled = true;
  } catch (const Exception&) {
    handled = false;
  }
}

// Null before InitBaseForm, after Destroy, or for a control that is not windowed.
IDBGrid* TBaseForm::GetGridInterface(TControl* control) const {
  auto* windowed = dynamic_cast<TWinControl*>(control);
  return FGridInterfaces && windowed ? FGridInterfaces->FindByControl(windowed) : nullptr;
}

// An exception from the lookup is shown in an error box and gives null.
TDataSet* TBaseForm::GetGridDataSet(TControl* grid) {
  try {
    IDBGrid* gridInt = GetGridInterface(grid);
    return gridInt ? gridInt->GetDataSet() : nullptr;
  } catch (const Exception& error) {
    ShowErrorMessage(error.Message());
    return nullptr;
  }
}

// Walks the form's own components in creation order and returns the first grid whose interface
// shows Dataset.
TWinControl* TBaseForm::FindGridOfDataSet(TDataSet* dataSet) const {
  if (!dataSet || !FGridInterfaces) return nullptr;
  for (int i = 0; i < ComponentCount(); ++i) {
    auto* grid = dynamic_cast<TCustomGrid*>(Components(i));
    if (!grid) continue;
    IDBGrid* gridInt = GetGridInterface(grid);
    if (gridInt && gridInt->GetDataSet() == dataSet) return grid;
  }
  return nullptr;
}

TControl* TBaseForm::GridOfDataSet(TDataSet* dataSet) { return FindGridOfDataSet(dataSet); }

// Nothing happens when the dataset is unchanged. MainDataSetChanging runs while FMainDataSet still
// holds the old value; the counter is re-activated only when it has registered datasets. A null
// dataset is accepted.
void TBaseForm::SetMainDataSet(TDataSet* dataSet) {
  if (dataSet == FMainDataSet) return;
  MainDataSetChanging(dataSet);
  if (FMainDataSet) FMainDataSet->RemoveFreeNotification(this);
  FMainDataSet = dataSet;
  if (FMainDataSet) FMainDataSet->FreeNotification(this);
  if (FCheckCounter && FCheckCounter->Count() > 0) {
    FCheckCounter->Activate(dataSet);
    FCheckCounter->UpdateState();
  }
}

// Each reference is checked on its own because one component can fill several of them: OraQuery1
// starts as both FMainDataSet and FMainQuery.
void TBaseForm::Notification(TComponent* component, TOperation operation) {
  inherited::Notification(component, operation);
  if (operation != TOperation::opRemove) return;
  if (component == FMainDataSet) FMainDataSet = nullptr;
  if (component == FMainQuery) FMainQuery = nullptr;
  if (component == FReportDetailQuery) FReportDetailQuery = nullptr;
  if (component == FSession) FSession = nullptr;
}

// --- messages, busy state, progress --------------------------------------------------------------

void TBaseForm::ShowMessageBox(const String& text, const String& caption, int kind) {
  ::ShowMessageBox(this, text, caption, kind);
}

void TBaseForm::ShowKindMessage(const String& text, int kind) {
  ::ShowKindMessage(this, text, kind);
}

// Error boxes carry the translated rstrReports caption and kind 1.
void TBaseForm::ShowErrorMessage(const String& text) {
  ShowMessageBox(text, Translated(rstrReports), 1);
}

// Shows a message when no session is set but still returns null, so callers must check.
TOraSession* TBaseForm::GetSession() const {
  if (!FSession) {
    ::ShowKindMessage(CaseMessageTxt("TBaseForm.GetSession: Сессия не определена!",
                                     "TBaseForm.GetSession: Session is not defined!"),
                      1);
  }
  return FSession;
}

// Like GetSession, an empty schema is reported and still returned.
String TBaseForm::GetShema() const {
  if (FSchema.empty()) {
    ::ShowKindMessage(CaseMessageTxt("TBaseForm.GetShema: Схема не определена!",
                                     "TBaseForm.GetShema: Scheme is not defined!"),
                      1);
  }
  return FSchema;
}

// Ignored unless FMayChangeConnection is set. Unlike SetShema, a null session is stored and pushed
// into all components.
void TBaseForm::SetSession(TOraSession* value) {
  if (!FMayChangeConnection) return;
  if (FSession) FSession->RemoveFreeNotification(this);
  FSession = value;
  if (FSession) FSession->FreeNotification(this);
  SetSessionForComponents(this, FSession);
}

// A blank value falls back to the session user. The components receive the result even when it is
// empty, but FSchema keeps its old value then: with no session and value "", components get "" and
// FSchema is unchanged.
void TBaseForm::SetShema(const String& value) {
  if (!FMayChangeConnection) return;
  const String schema = SchemaOrUser(value, FSession);
  fSetShema(this, schema);
  if (!schema.empty()) FSchema = schema;
}

// Registered for removal notice so Notification clears the field if the query is freed.
void TBaseForm::SetReportDetailQuery(TOraDataSet* query) {
  if (FReportDetailQuery) FReportDetailQuery->RemoveFreeNotification(this);
  FReportDetailQuery = query;
  if (FReportDetailQuery) FReportDetailQuery->FreeNotification(this);
}

// Not counted: two SetBusy(true) calls are ended by a single SetBusy(false). Busy disables the
// whole form.
void TBaseForm::SetBusy(bool busy) {
  if (busy == FBusy) return;
  FBusy = busy;
  if (busy) {
    SetEnabled(false);
    return;
  }
  Activate();
  TMsg msg;
  // Pending messages for this window are dispatched before re-enabling; one that raises is shown
  // with its number, for example $0100, and the loop goes on.
  while (HandleAllocated() && PeekMessage(msg, Handle(), true)) {
    try {
      DispatchMessage(msg);
    } catch (const Exception& error) {
      ShowKindMessage(
          Format("PeekMessage: $%.4x", {static_cast<int>(msg.Message)}) + "\r\n" + error.Message(),
          2);
    }
  }
  // The active control is saved and cleared before enabling and restored only if it can still take
  // focus.
  TWinControl* active = ActiveControl();
  SetActiveControl(nullptr);
  SetEnabled(true);
  if (active && active->CanFocus()) SetActiveControl(active);
}

// An existing indicator is reset rather than replaced.
void TBaseForm::StartProgress(const String& caption, const String& text, int maximum) {
  if (FProgress) {
    FProgress->Reset(caption, text, maximum);
  } else {
    GetIProgressEx(FProgress, caption, text, maximum, 5);
  }
}

// With no indicator it returns true, so loops driven by it keep going.
bool TBaseForm::StepProgress(const String& text) { return !FProgress || FProgress->Step(text); }

// The field is cleared before the release, so nothing reached from _Release can find and release
// the indicator a second time.
void TBaseForm::StopProgress() {
  IProgress_001* progress = FProgress;
  FProgress = nullptr;
  if (progress) progress->_Release();
}

// --- check marks and function access -------------------------------------------------------------

bool TBaseForm::GetCheckFldValue(TField* field) { return ::GetCheckFldValue(field); }

void TBaseForm::SetCheckFldValue(TField* field, bool value) { ::SetCheckFldValue(field, value); }

// A null dataset raises; an empty one is left alone.
void TBaseForm::SetRCheck(TDataSet* dataSet) {
  if (!dataSet) throw Exception("TBaseForm.SetRCheck: \r\nDS = nil");
  if (dataSet->IsEmpty()) return;
  // A read-only Oracle dataset refuses the edit: its marks stay as they are.
  if (dataSet->Is<TOraDataSet>() && dataSet->ReadOnly()) return;
  dataSet->Edit();
  // A dataset that lands in insert state is cancelled, so no new record is created just to hold a
  // mark.
  if (dataSet->State() == dsInsert) {
    dataSet->Cancel();
    return;
  }
  TField* field = dataSet->FieldByName(FCheckFieldName);
  // Example: a mark read as false is written as true and posted; on OraQuery1 posting runs the
  // empty update block.
  SetCheckFldValue(field, !GetCheckFldValue(field));
  dataSet->Post();
}

// Returns false for any field other than the check field (name compared without case) and true
// after toggling the mark.
bool TBaseForm::DoCheckIfNeed(TField* field) {
  if (!field) throw Exception("TBaseForm.DoCheckIfNeed: \r\n fld = nil");
  if (!SameText(field->FieldName(), FCheckFieldName)) return false;
  if (!field->DataSet()) throw Exception("TBaseForm.DoCheckIfNeed: \r\n fld.DataSet = nil");
  SetRCheck(field->DataSet());
  return true;
}

// The mode string starts with '1' and then holds one character per registered access handler.
// Example: three handlers and mode "1101" call them with true, false and true. An empty mode or no
// handlers accepts the form without calling any handler.
bool TBaseForm::FillAccess(String& errorText) {
  errorText.clear();
  if (!FAccessList) FAccessList = TAccessList::Create();
  RegisterAccessItems();
  if (FMode.empty() || FAccessList->Count() == 0) return true;
  // A wrong first character shows a message and returns false with empty text, so InitBaseForm
  // continues.
  if (FMode[0] != '1') {
    ShowMessageBox(Format(Translated(rstr_msg_IncorrectAccessMode) + ": FMode = \"%s\"", {FMode}),
                   Translated(rstrReports), 1);
    return false;
  }
  // A length mismatch returns error text, so InitBaseForm raises.
  if (static_cast<int>(FMode.size()) != FAccessList->Count() + 1) {
    errorText = Translated(rstr_msg_IncorrectAccessRights) + "\r\n" +
                Translated(rstr_msg_FulfilServiceRewrite);
    return false;
  }
  for (int i = 0; i < FAccessList->Count(); ++i) {
    const TAccessHandler handler = FAccessList->GetItems(i);
    Assert(handler.Assigned(),
           "TBaseForm.FillAccess: FuncAccessList.Items[" + std::to_string(i) + "]=nil");
    handler(FMode[i + 1] == '1');
  }
  return true;
}

bool TBaseForm::HasMySelectHandler(TDataSet* dataSet, int mode) {
  return GetMySelectHandler(dataSet, mode).Assigned();
}

// The form stays busy for the whole selection; the Finally ends it even when the selection raises.
// A dataset with its own select handler uses it, others use the generic routine.
void TBaseForm::RunSelectDataSet(TDataSet* dataSet, int mode, bool value) {
  SetBusy(true);
  Finally leaveBusy([this] { SetBusy(false); });
  if (HasMySelectHandler(dataSet, mode)) {
    RunMySelect(dataSet, mode, GetMySelectHandler2(dataSet, mode),
                GetMySelectHandler(dataSet, mode), FCheckFieldName, value);
  } else {
    RunSelectDS(dataSet, mode, FCheckFieldName, value);
  }
}

// A null grid or one without an interface only beeps.
void TBaseForm::RunSelectGridOf(TWinControl* grid, int mode, bool value) {
  IDBGrid* gridInt = grid ? GetGridInterface(grid) : nullptr;
  if (!gridInt) {
    MessageBeep(0);
    return;
  }
  SetBusy(true);
  Finally leaveBusy([this] { SetBusy(false); });
  TDataSet* dataSet = gridInt->GetDataSet();
  if (HasMySelectHandler(dataSet, mode)) {
    RunMySelect(dataSet, mode, GetMySelectHandler2(dataSet, mode),
                GetMySelectHandler(dataSet, mode), FCheckFieldName, value);
  } else {
    RunSelectGrid(gridInt, mode, FCheckFieldName, value);
  }
}

// --- data actions ------------------------------------------------------------------------------

TWinControl* TBaseForm::GetActiveGrid() {
  TWinControl* focused = ActiveControl();
  if (focused && focused->Is<TCustomGrid>()) return focused;
  ShowKindMessage(CaseMessageTxt(Translated(rstr_SelectTable), "Select the table"), 0);
  return nullptr;
}

IDBGrid* TBaseForm::ActiveGridInterface(TWinControl*& grid) {
  grid = GetActiveGrid();
  return grid ? GetGridInterface(grid) : nullptr;
}

// Only TCustomDBGrid descendants yield a dataset, so other grids give null here even when they
// have an interface; exceptions also give null.
TDataSet* TBaseForm::ActiveGridDataSet() {
  try {
    TWinControl* grid = GetActiveGrid();
    auto* dbGrid = dynamic_cast<TCustomDBGrid*>(grid);
    return dbGrid ? dbGrid->DataSet() : nullptr;
  } catch (const Exception&) {
    return nullptr;
  }
}

// Each navigation action does nothing when no DB grid has the focus.
void TBaseForm::FirstAction(TObject* sender) {
  if (TDataSet* dataSet = ActiveGridDataSet()) dataSet->First();
}

void TBaseForm::PrevAction(TObject* sender) {
  if (TDataSet* dataSet = ActiveGridDataSet()) dataSet->Prior();
}

void TBaseForm::NextAction(TObject* sender) {
  if (TDataSet* dataSet = ActiveGridDataSet()) dataSet->Next();
}

void TBaseForm::LastAction(TObject* sender) {
  if (TDataSet* dataSet = ActiveGridDataSet()) dataSet->Last();
}

void TBaseForm::RefreshAction(TObject* sender) {
  if (TDataSet* dataSet = ActiveGridDataSet()) RefreshDataSet(dataSet);
}

// Remembers the first field's value, refreshes, then locates that value again with a partial key.
// Example: first field ID at 42 gives Locate on ID with 42 after the refresh. With no fields or a
// null value the position after Refresh stays. The Finally re-enables controls even when Refresh
// raises.
void TBaseForm::RefreshDataSet(TDataSet* dataSet) {
  TField* first = dataSet->Fields()->Count() > 0 ? dataSet->Fields()->Fields(0) : nullptr;
  const Variant value = first ? first->AsVariant() : Variant::Null();
  const String name = first ? first->FieldName() : String();
  dataSet->DisableControls();
  Finally enable([dataSet] { dataSet->EnableControls(); });
  dataSet->Refresh();
  if (!VarIsNull(value)) dataSet->Locate(name, value, loPartialKey);
}

// Same control handling, but always ends on the last record.
void TBaseForm::RefreshDataSetLast(TDataSet* dataSet) {
  dataSet->DisableControls();
  Finally enable([dataSet] { dataSet->EnableControls(); });
  dataSet->Refresh();
  dataSet->Last();
}

// The search starts from the selected field, or field 0.
void TBaseForm::ExecFind() {
  TWinControl* grid = nullptr;
  IDBGrid* gridInt = ActiveGridInterface(grid);
  if (!gridInt) return;
  TDataSet* dataSet = gridInt->GetDataSet();
  if (!dataSet || dataSet->IsEmpty()) return;
  auto* dbGrid = dynamic_cast<TCustomDBGrid*>(grid);
  TField* selected = dbGrid ? dbGrid->SelectedField() : nullptr;
  int fieldIndex = selected ? selected->Index() : 0;
  _FindByDBGridExB(dataSet, grid->Hint(), fieldIndex);
  // The index is checked against the field count before reselecting, so an out-of-range value
  // leaves the selection as it is.
  if (dbGrid && fieldIndex >= 0 && fieldIndex < dataSet->Fields()->Count()) {
    dbGrid->SetSelectedField(dataSet->Fields()->Fields(fieldIndex));
  }
}

// Only TOraQuery datasets can be sorted; any other shows a message.
void TBaseForm::ExecSort() {
  TWinControl* grid = nullptr;
  IDBGrid* gridInt = ActiveGridInterface(grid);
  if (!gridInt) return;
  TDataSet* dataSet = gridInt->GetDataSet();
  if (dataSet && dataSet->Is<TOraQuery>()) {
    _SortDBGridB(dataSet, grid->Hint());
  } else {
    ShowKindMessage(Translated(rstr_msg_ImpossibleDatasForSorting), 0);
  }
}

// Example: main query unfiltered and not forced gives mode 0, main query already filtered gives 1,
// any other grid or a forced filter gives 2. FMainQueryFiltered is updated only for the main
// query, true only when mode is 1 after the call.
void TBaseForm::ExecFilter() {
  TWinControl* grid = nullptr;
  IDBGrid* gridInt = ActiveGridInterface(grid);
  if (!gridInt) return;
  const bool isMain = gridInt->GetDataSet() == FMainQuery && FMainQuery;
  int mode = (!isMain || FForceFilterMode) ? 2 : (FMainQueryFiltered ? 1 : 0);
  _FilterByDBGridD(mode, gridInt, grid->Hint());
  if (isMain) FMainQueryFiltered = mode == 1;
}

// Scans the form's grids for datasets linked to Master; the first one found is kept unless
// FMainDataSet or FReportDetailQuery turns up, which wins and ends the scan. Example: grid A shows
// detail X, grid B shows FReportDetailQuery: B is returned.
TDataSet* TBaseForm::FindReportDetail(TDataSet* master, TWinControl*& detailGrid) {
  TDataSet* found = nullptr;
  detailGrid = nullptr;
  for (int i = 0; i < ComponentCount(); ++i) {
    auto* grid = dynamic_cast<TCustomGrid*>(Components(i));
    IDBGrid* gridInt = grid ? GetGridInterface(grid) : nullptr;
    TDataSet* dataSet = gridInt ? gridInt->GetDataSet() : nullptr;
    if (!dataSet || dataSet == master || !IsDetailOf(dataSet, master)) continue;
    const bool preferred = dataSet == FMainDataSet || dataSet == FReportDetailQuery;
    if (!found || preferred) {
      found = dataSet;
      detailGrid = grid;
      if (preferred) break;
    }
  }
  return found;
}

// A focused grid without an interface fails the assertion. When a detail exists, the master grid's
// data source is put back after the report if it was changed meanwhile.
void TBaseForm::ExecReport() {
  TWinControl* grid = nullptr;
  IDBGrid* gridInt = ActiveGridInterface(grid);
  if (!grid) return;
  Assert(gridInt != nullptr, "grid1 = nil");
  TDataSet* master = gridInt->GetDataSet();
  if (!master || master->IsEmpty()) return;
  TWinControl* detailGrid = nullptr;
  TDataSet* detail = FindReportDetail(master, detailGrid);
  TDataSource* masterSource = gridInt->GetDataSource();
  Finally restoreSource([&] {
    if (detail && gridInt->GetDataSource() != masterSource) gridInt->SetDataSource(masterSource);
  });
  GridReport(master, detail, grid->Hint(), detailGrid ? detailGrid->Hint() : String(), Caption());
}

// Bof and Eof together mean no rows; Find and Report are then hidden, and also for a null dataset.
void TBaseForm::UpdateActionsFor(TDataSet* dataSet) {
  const bool hasRows = dataSet && !(dataSet->Bof() && dataSet->Eof());
  pFind->SetVisible(hasRows);
  pReport->SetVisible(hasRows);
}

// With no grid focused the actions keep their last visibility.
void TBaseForm::ActionList1Update(TBasicAction* action, bool& handled) {
  TWinControl* focused = ActiveControl();
  if (!focused || !focused->Is<TCustomGrid>()) return;
  if (IDBGrid* gridInt = GetGridInterface(focused)) UpdateActionsFor(gridInt->GetDataSet());
}

// Abort stops the handler when the focus is not on a grid, so the saved handler does not run then.
void TBaseForm::PopupMenuPopup(TObject* sender) {
  TWinControl* focused = ActiveControl();
  if (!focused || !focused->Is<TCustomGrid>()) Abort();
  if (FSavedOnPopup) FSavedOnPopup(sender);
}

// MainSession's BeforeConnect: warns that it connected and lists the datasets bound to it; the
// connection itself goes ahead.
void TBaseForm::AnotherBeforeConnect(TObject* sender) {
  auto* session = static_cast<TOraSession*>(sender);
  String text = CaseMessageTxt("ВНИМАНИЕ: ", "ATTENTION: ") + Name() +
                CaseMessageTxt(". Прошел лишний коннект (TOraSession = ",
                               ". Superfluous connection (TOraSession = ") +
                session->Name() + ", Server = " + session->Server() + ")," + "\r\n" +
                CaseMessageTxt("для наборов данных: ", "for data sets: ");
  for (int i = 0; i < session->DataSetCount(); ++i) text += "\r\n" + session->DataSets(i)->Name();
  ShowKindMessage(text, 0);
}

// --- orderings -----------------------------------------------------------------------------------

String TBaseForm::GetQueryOrderKey(TOraDataSet* query) { return QueryOrderKey(this, query); }

// Only queries for which TakesPartInOrdering holds are restored; a sort field that no longer
// exists is reported through NotFindFieldForOrder.
void TBaseForm::RestoreQueryOrder(TComponent* component) {
  auto* query = static_cast<TOraDataSet*>(component);
  if (!TakesPartInOrdering(query)) return;
  RestoreQueryOrderOf(FSchema, GetQueryOrderKey(query), query,
                      [this](const String& name) { NotFindFieldForOrder(name); });
}

void TBaseForm::NotFindFieldForOrder(const String& name) {
  ShowMessageBox("TBaseForm.NotFindFieldForOrder: " +
                     Format(Translated(rstr_fmtmsg_IncorrectSortingField), {name}),
                 Translated(rstrError), 1);
}

// Saves only TOraQuery components, each under the schema and its own order key; nothing is saved
// unless IsOrderSaving holds for the schema.
void TBaseForm::SaveQueryOrders() {
  if (!IsOrderSaving(FSchema)) return;
  for (int i = 0; i < ComponentCount(); ++i) {
    auto* query = dynamic_cast<TOraQuery*>(Components(i));
    if (query && TakesPartInOrdering(query))
      SaveQueryOrderOf(FSchema, GetQueryOrderKey(query), query);
  }
}

// --- showing, closing, destruction -----------------------------------------------------------

void TBaseForm::FormCreate(TObject* sender) {
  // Defaults set after the inherited handler, so a descendant's handler that runs inside it cannot
  // change them.
  inherited::FormCreate(sender);
  FGridSettingsOn = true;
  FForceFilterMode = false;
}

// Focuses the main grid only if it can take focus.
void TBaseForm::FormShow(TObject* sender) {
  inherited::FormShow(sender);
  TWinControl* grid = MainGrid();
  if (grid && grid->CanFocus()) SetActiveControl(grid);
}

// Closing is allowed only once AfterConstruction has run.
void TBaseForm::FormCloseQuery(TObject* sender, bool& canClose) {
  canClose = FCanClose;
  if (!canClose) {
    ShowMessageBox(FOccupiedMessage, CaseMessageTxt("Закрытие окна", "Closing of the window"), 0);
  }
}

void TBaseForm::FormClose(TObject* sender, TCloseAction& action) {
  inherited::FormClose(sender, action);
  CloseWork();
}

// FCloseWorkDone is true only after both steps succeed, so if either raises, Destroy runs
// CloseWork again.
void TBaseForm::CloseWork() {
  FCloseWorkDone = false;
  SaveQueryOrders();
  DoCloseForm();
  FCloseWorkDone = true;
}

// Runs CloseWork only for a fully constructed form that has not closed; its exceptions go to
// HandleException so destruction goes on. FreeAndNil leaves the fields null, which makes
// GetGridInterface and FindGridOfDataSet return null afterwards.
void TBaseForm::Destroy() {
  if (FConstructed && !FCloseWorkDone) {
    try {
      CloseWork();
    } catch (const Exception&) {
      Application->HandleException(this);
    }
  }
  StopProgress();
  FreeAndNil(FGridSettings);
  FreeAndNil(FGridInterfaces);
  FreeAndNil(FAccessList);
  FreeAndNil(FHandlers);
  FreeAndNil(FCheckCounter);
  inherited::Destroy();
}

// After default handling, sets the maximised position and height. With another main form, the
// window starts below it and fills the rest of the work area: main form top 0 and height 120 with
// work area top 0 and height 1040 give MaxPosition.Y 120 and MaxSize.Y 920.
void TBaseForm::WndProc(TMessage& message) {
  inherited::WndProc(message);
  if (message.Msg != WM_GETMINMAXINFO) return;
  auto* info = reinterpret_cast<TMinMaxInfo*>(message.LParam);
  TCustomForm* mainForm = Application->MainForm();
  if (mainForm && mainForm != this) {
    const int top = mainForm->Top() + mainForm->Height();
    info->MaxPosition.Y = top;
    info->MaxSize.Y = Screen->WorkAreaTop() + Screen->WorkAreaHeight() - top;
  } else {
    info->MaxPosition.Y = 500;
    info->MaxSize.Y = 600;
  }
}

// Image index i receives resource Bitmaps[i]: index 8, used by pFilter, gets resource 4 and index
// 3, used by pFirst, gets 5. A failed load keeps the placeholder; the colour 0xFF00FF is passed as
// the mask colour.
void TBaseForm::LoadResources() {
  static const int Bitmaps[] = {1, 2, 3, 5, 6, 7, 8, 9, 4, 10, 11, 12};
  for (int i = 0; i < 12; ++i) {
    TBitmap* image = TBitmap::Create();
    FreeOnExit freeImage(image);
    if (LoadVRXResBitmap(Bitmaps[i], image)) ImageList1->ReplaceMasked(i, image, TColor(0xFF00FF));
  }
}

// Captions get the translated text, hints the text as given.
void TBaseForm::TranslateDataActions() {
  const std::pair<TAction*, const String*> texts[] = {
      {pFind, &rstr_to_Search},   {pSort, &rstr_to_Sort},      {pReport, &rstrReport},
      {pFilter, &rstr_to_Filter}, {pFirst, &rstr_to_FirstRec}, {pPrev, &rstr_to_PriorRec},
      {pNext, &rstr_to_NextRec},  {pLast, &rstr_to_LastRec},   {pRefresh, &rstr_to_RefreshData}};
  for (const auto& [action, text] : texts) {
    action->SetCaption(Translated(*text));
    action->SetHint(*text);
  }
}

// The data actions receive their captions first; then the form's fixed components, every popup
// item and every action are marked with DontTranslate.
void TBaseForm::TranslateCaptions() {
  inherited::TranslateCaptions();
  TranslateDataActions();
  for (TComponent* component : std::initializer_list<TComponent*>{
           MainSession, ImageList1, OraQuery1, FrmQSearch1, PopupMenu1, ActionList1}) {
    DontTranslate(component);
  }
  for (int i = 0; i < PopupMenu1->Items()->Count(); ++i)
    DontTranslate(PopupMenu1->Items()->Items(i));
  for (int i = 0; i < ActionList1->ActionCount(); ++i) DontTranslate(ActionList1->Actions(i));
}
