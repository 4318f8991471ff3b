// The exported functions: each runs its dialog through the call frame with the presets the host
// relies on.
#include "src/Library/RodODOriv.h"

#include "platform/rtl/MessageSink.h"
#include "src/Library/uCallFrame.h"
#include "src/ResourcePack/Ucomlanguages.h"
#include "src/ResourcePack/Ucomresources.h"
#include "src/SelectForms/uSelectEmByGroup.h"
#include "src/SelectForms/uSelectEmitent.h"
#include "src/SelectForms/uSelectEmitentFilial.h"
#include "src/SelectForms/uSelectGroup.h"
#include "src/SelectForms/uSelectGrpEmt.h"
#include "src/SelectForms/uSelectGrpTO.h"
#include "src/SelectForms/uSelectShiftTO.h"
#include "src/SelectForms/uSelectSinglePOS.h"
#include "src/SelectForms/uSelectSingleTerminal.h"
#include "src/SelectForms/uSelectTO.h"
#include "src/SelectForms/uSelectTOWithoutGrSF.h"
#include "src/SelectForms/ufrmSelectTOGrExpSF.h"

namespace {

constexpr int OwnPointsChoice = 0;  // "Свои"

// Used by GetListMyPOS: it picks the own-points filter choice and hides Panel3, but unlike
// GetMyTOList it puts no row filter on the query.
void ShowOwnPointsOnly(TSelectTO* dialog) {
  dialog->rgFilter->SetItemIndex(OwnPointsChoice);
  dialog->Panel3->SetVisible(false);
}

// Kinds of the point family: 0 the points, 1 and 2 their groups; anything else is a bad call.
bool IsPointKind(uint8_t mode) {
  // Modes 0, 1 and 2 pass; for any other mode the library is started first so the translated
  // message text can be looked up, and the caller gets false without any dialog being shown.
  if (mode <= 2) return true;
  StartLibrary();
  ShowMessage(TranslateAplText(rstr_msg_BagCallMethodFunction));
  return false;
}

// A point item's ID is its emitent number, which would tell the host nothing about the points
// chosen: the text carries each point's number instead.
void KeepPointNumbers(TDBItemList* chosen) {
  for (int i = 0; i < chosen->Count(); ++i) {
    TDBItem* item = chosen->Items(i);
    // The third element of the item's values (low bound + 2; for values indexed from 0 that is
    // element 2) is kept, and the item is left with a one-element array, so the first value that
    // GetIDsText writes is that number.
    const Variant number = item->Values[VarArrayLowBound(item->Values) + 2];
    item->Values = VarArrayOf({number});
  }
}

bool RunEmitents(TOraSession* session, const String& schema, TDBItemList* list, bool multiSelect,
                 const std::function<void(TSelectEmitent*)>& preset) {
  // A thin wrapper so the emitent functions differ only in multi-select and their preset.
  return RunOnHostList<TSelectEmitent>(session, schema, multiSelect, list, preset);
}

bool RunGroups(TOraSession* session, const String& schema, TDBItemList* list, int kind) {
  // The kind is given to the class before any dialog exists, and the flag it returns decides
  // multi-select for both the dialog's creation and the preset.
  const bool multiSelect = TSelectGroup::SetGroupKind(kind);
  return RunOnHostList<TSelectGroup>(session, schema, multiSelect, list, [&](TSelectGroup* dialog) {
    dialog->SetSession(session);
    dialog->SetShema(schema);
    dialog->SetMultiSelect(multiSelect);
  });
}

}  // namespace

extern "C" {

// The int32_t argument is accepted and ignored; the host's list is both the pre-selection and the
// result.
bool GetTOList(TOraSession* session, const String& schema, int32_t, TDBItemList* list) {
  return RunOnHostList<TSelectTO>(session, schema, true, list);
}

bool GetTOList1(TOraSession* session, const String& schema, uint8_t mode, String& ids) {
  if (!IsPointKind(mode)) return false;
  // Modes 1 and 2 both open the group dialog, whose items are written back unchanged as group IDs.
  if (mode != 0) return RunOnIDText<TSelectGrpTO>(session, schema, ids);
  // The incoming bare IDs are matched as point numbers, the same numbers KeepPointNumbers puts
  // into the text that goes back.
  return RunOnIDText<TSelectTO>(
      session, schema, ids, [](TSelectTO* dialog) { dialog->MatchBareIDsByPointNumber(); },
      KeepPointNumbers);
}

bool GetTOList2(TOraSession* session, const String& schema, uint8_t mode, TDBItemList*& list) {
  if (!IsPointKind(mode)) return false;
  // The list is taken by reference to a pointer, but only the pointer's current value is passed
  // on.
  if (mode == 0) return RunOnHostList<TSelectTO>(session, schema, true, list);
  return RunOnHostList<TSelectGrpTO>(session, schema, true, list);
}

bool GetTOWithoutGrSFList(TOraSession* session, const String& schema, int32_t, TDBItemList*& list) {
  return RunOnHostList<TSelectTOWithoutGrSF>(session, schema, true, list);
}

bool ShowTOWithoutGrSFListWarning(TOraSession* session, const String& schema) {
  // Multi-select is requested even though the dialog is only shown as a warning; its result is
  // returned and the dialog is freed on every exit.
  TSelectTOWithoutGrSF* dialog = CreateDialog<TSelectTOWithoutGrSF>(session, schema, true);
  FreeOnExit freeDialog(dialog);
  return dialog->ShowAsWarning();
}

bool GetMyTOList(TOraSession* session, const String& schema, TDBItemList* list) {
  // Beyond the own-points choice, the query keeps only rows where both MYEMITENT and MYFILIAL are
  // 1.
  return RunOnHostList<TSelectTO>(session, schema, true, list, [](TSelectTO* dialog) {
    dialog->Panel3->SetVisible(false);
    dialog->rgFilter->SetItemIndex(OwnPointsChoice);
    dialog->OraQuery1->SetFilter("((MYEMITENT = 1) AND (MYFILIAL = 1))");
    dialog->OraQuery1->SetFiltered(true);
  });
}

bool GetListMyPOS(TOraSession* session, const String& schema, int32_t, TDBItemList* list) {
  return RunOnHostList<TSelectTO>(session, schema, true, list, ShowOwnPointsOnly);
}

bool GetSinglePOS(TOraSession* session, const String& schema, TDBItem*& item) {
  // No preset is needed; RunOnSingleRecord raises before any dialog when item is null and runs
  // single-select.
  return RunOnSingleRecord<TFormSelectSinglePOS>(session, schema, item,
                                                 [](TFormSelectSinglePOS*) {});
}

bool GetSingleTerminal(TOraSession* session, const String& schema, TDBItem*& item) {
  return RunOnSingleRecord<TSelectSingleTerminal>(session, schema, item,
                                                  [](TSelectSingleTerminal*) {});
}

bool GetShiftTO(TOraSession* session, const String& schema, int32_t, TDBItemList* list) {
  return RunOnHostList<TSelectShiftTO>(session, schema, true, list);
}

bool GetPosGroupsForSF(TOraSession* session, const String& schema, TDBItemList* list) {
  return RunOnHostList<TfrmSelectTOGrExpSF>(session, schema, true, list);
}

// MarkPointsByGroup creates its form directly rather than through CreateDialog, so the library
// must be started here.
bool GetPosFromGrpPos(TOraSession* session, const String& schema, TDataSet* dataSet) {
  StartLibrary();
  return TSelectGrpTO::MarkPointsByGroup(session, schema, dataSet);
}

bool GetEmitList(TOraSession* session, const String& schema, TDBItemList* list,
                 uint8_t excludeOwn) {
  return RunEmitents(session, schema, list, true,
                     [&](TSelectEmitent* dialog) { dialog->SetExcludeOurEmit(excludeOwn); });
}

bool GetEmitent(TOraSession* session, const String& schema, TDBItemList* list) {
  // Single-select emitent choice with ToolButton3 hidden.
  return RunEmitents(session, schema, list, false,
                     [](TSelectEmitent* dialog) { dialog->ToolButton3->SetVisible(false); });
}

bool GetDEmitList(TOraSession* session, const String& schema, TDBItemList* list,
                  uint8_t excludeOwn) {
  return RunEmitents(session, schema, list, true, [&](TSelectEmitent* dialog) {
    // The dialog is switched to D-emitents before the exclusion flag is applied.
    dialog->UseDEmitents();
    dialog->SetExcludeOurEmit(excludeOwn);
  });
}

bool GetGrpEmt(TOraSession* session, const String& schema, TDBItemList* list) {
  return RunOnHostList<TSelectGrpEmt>(session, schema, true, list);
}

bool GetEmitentFilial(TOraSession* session, const String& schema, TDBItemList* list, int32_t mode) {
  // The filter mode is set on the class, not on a dialog, before the dialog is created.
  TSelectEmitentFrm::SetFilterMode(mode);
  return RunOnHostList<TSelectEmitentFrm>(session, schema, true, list);
}

bool GetSingleGroupEmit(TOraSession* session, const String& schema, TDBItemList* list) {
  // Kind 1: group emitents.
  return RunGroups(session, schema, list, 1);
}

bool GetGroupsClients(TOraSession* session, const String& schema, TDBItemList* list) {
  // Kind 2: client groups.
  return RunGroups(session, schema, list, 2);
}

bool GetSelEmByGroup(TOraSession* session, const String& schema, TDataSet* dataSet) {
  // The static call creates its own dialog, so the library is started first.
  StartLibrary();
  return TSelectEmByGrp::GetSelEmByGroup(session, schema, dataSet);
}

}  // extern "C"
