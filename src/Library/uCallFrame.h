// What every exported function has in common: the library started, the dialog created on the
// host's application object with the host's session and schema, the per-function presets, the
// conversion of the host's input into a pre-selection list and of the chosen list back into the
// host's result, and the dialog and every list of the library freed whatever happened. Anything
// but the operator's break (which GetList handles) reaches the host unchanged.
#pragma once

#include "platform/ora/OraSession.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/ui/Forms.h"
#include "src/ComUnits/uDBItems.h"

// Opens the settings files, the optional resource module and the grid tools once per process;
// they are closed again when the library unloads.
void StartLibrary();

// Makes the dialog: owner the host's application object (or none), multi-select as given.
template <class Dialog>
Dialog* CreateDialog(TOraSession* session, const String& schema, bool multiSelect,
                     bool owned = true) {
  StartLibrary();
  return Dialog::Create(owned ? static_cast<TComponent*>(Application) : nullptr, session, schema,
                        multiSelect);
}

// The host's list is the pre-selection and, on true, the result.
template <class Dialog, class Preset>
bool RunOnHostList(TOraSession* session, const String& schema, bool multiSelect, TDBItemList* list,
                   Preset preset) {
  Dialog* dialog = CreateDialog<Dialog>(session, schema, multiSelect);
  FreeOnExit freeDialog(dialog);
  preset(dialog);
  return dialog->GetList(list);
}

template <class Dialog>
bool RunOnHostList(TOraSession* session, const String& schema, bool multiSelect,
                   TDBItemList* list) {
  return RunOnHostList<Dialog>(session, schema, multiSelect, list, [](Dialog*) {});
}

// IDs as text: "5,7" or the word for all records in, the chosen IDs joined by "," out (left as
// they were on false). The chosen list may be reshaped before it is written, for dialogs whose
// items are not identified by their first value.
template <class Dialog, class Preset, class Reshape>
bool RunOnIDText(TOraSession* session, const String& schema, String& ids, Preset preset,
                 Reshape reshapeChosen) {
  TDBItemList* list = TDBItemList::CreateFromText(ids);
  FreeOnExit freeList(list);
  Dialog* dialog = CreateDialog<Dialog>(session, schema, true);
  FreeOnExit freeDialog(dialog);
  preset(dialog);
  if (!dialog->GetList(list)) return false;
  reshapeChosen(list);
  ids = list->GetIDsText();
  return true;
}

template <class Dialog>
bool RunOnIDText(TOraSession* session, const String& schema, String& ids) {
  return RunOnIDText<Dialog>(
      session, schema, ids, [](Dialog*) {}, [](TDBItemList*) {});
}

// One ID item per element of the host's variant array, from its low to its high bound, each ID
// once; the platform's variant error when IDs is no array or an element no 32-bit integer.
void AddIDItems(TDBItemList* list, const Variant& ids);
// The chosen IDs as a new array of 32-bit integers indexed from 0.
Variant ChosenIDArray(const TDBItemList* list);

// IDs as a variant array with the all-records flag: the array is the pre-selection; on true a
// new array of the chosen IDs and the list's all-selected flag, on false both as they were.
template <class Dialog, class Preset>
bool RunOnIDArray(TOraSession* session, const String& schema, Variant& ids, bool& all,
                  Preset preset, bool owned = true) {
  TDBItemList* list = TDBItemList::Create();
  FreeOnExit freeList(list);
  Dialog* dialog = CreateDialog<Dialog>(session, schema, true, owned);
  FreeOnExit freeDialog(dialog);
  preset(dialog);
  AddIDItems(list, ids);
  if (!dialog->GetList(list)) return false;
  ids = ChosenIDArray(list);
  all = list->AllSelected;
  return true;
}

// Raises when the host gave no item to copy the choice into.
void CheckAssignedItem(const TDBItem* item);

// One record: the dialog runs single-select on a list of its own; on true the choice is copied
// into the host's item. Without an item the call fails before the operator chooses in vain.
template <class Dialog, class Preset>
bool RunOnSingleRecord(TOraSession* session, const String& schema, TDBItem* item, Preset preset,
                       bool owned = true) {
  CheckAssignedItem(item);
  TDBItemList* list = TDBItemList::Create();
  FreeOnExit freeList(list);
  Dialog* dialog = CreateDialog<Dialog>(session, schema, false, owned);
  FreeOnExit freeDialog(dialog);
  preset(dialog);
  if (!dialog->GetList(list) || list->Count() == 0) return false;
  item->Assign(list->Items(0));
  return true;
}
