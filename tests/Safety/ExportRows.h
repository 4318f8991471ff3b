// Every exported function of the point and emitent families with the operator's main road
// through its dialog: a pre-selection where the function takes one, a tick, OK.
#pragma once

#include <vector>

#include "SafetyFixture.h"

// The shape every exported function is called through: the session and the schema text come first,
// then that function's own arguments, and a bool comes back.
template <class... Args>
using TExportFn = bool (*)(TOraSession*, const String&, Args...);

// Args must list the export's real parameters in order and by exact type, for example int32_t
// versus uint8_t and pointer versus pointer reference. The cast below checks none of this, so a
// wrong list makes the call undefined.
template <class... Args>
TExportFn<Args...> As(void* function) {
  // reinterpret_cast only retypes the address. The argument list written at each row is the one
  // thing that ties the address to its signature.
  return reinterpret_cast<TExportFn<Args...>>(function);
}

// Each row holds the export's name, the schema kind its database needs, the host object it fills,
// the operator's script for the main road, and a lambda. The lambda calls the export with the
// fields of a THostCall. The table is built anew on each call.
inline std::vector<TExportRow> ExportRows() {
  using P = TSchemaKind;
  using H = THostObject;
  // The names also serve as the parameterized suite's test names, so each must stay unique and fit
  // as a test name.
  return {
      {"GetTOList", P::Points, H::List, "tickrow 0; ok",
       [](void* f, THostCall& c) { return As<int32_t, TDBItemList*>(f)(c.Session, c.Schema, 0, c.List); }},
      {"GetTOList1", P::Points, H::IDs, "tickrow 2; ok",
       [](void* f, THostCall& c) { return As<uint8_t, String&>(f)(c.Session, c.Schema, 0, c.IDs); }},
      {"GetTOList2", P::Points, H::List, "tickrow 1; ok",
       [](void* f, THostCall& c) {
         // Here the list goes by reference with a uint8_t 1, not by value with an int32_t 0 as for
         // GetTOList. The export may therefore reassign the host's pointer.
         return As<uint8_t, TDBItemList*&>(f)(c.Session, c.Schema, 1, c.List);
       }},
      {"GetTOWithoutGrSFList", P::Points, H::List, "tickrow 0; ok",
       [](void* f, THostCall& c) {
         // This row takes an int32_t, yet passes the list by reference, unlike GetTOList's
         // by-value pointer.
         return As<int32_t, TDBItemList*&>(f)(c.Session, c.Schema, 0, c.List);
       }},
      {"ShowTOWithoutGrSFListWarning", P::Points, H::Nothing, "gotorow 1; close",
       [](void* f, THostCall& c) { return As<>(f)(c.Session, c.Schema); }},
      {"GetMyTOList", P::Points, H::List, "tickrow 0; ok",
       [](void* f, THostCall& c) { return As<TDBItemList*>(f)(c.Session, c.Schema, c.List); }},
      {"GetListMyPOS", P::Points, H::List, "tickrow 0; ok",
       [](void* f, THostCall& c) { return As<int32_t, TDBItemList*>(f)(c.Session, c.Schema, 0, c.List); }},
      {"GetSinglePOS", P::Points, H::Item, "gotorow 1; ok",
       [](void* f, THostCall& c) { return As<TDBItem*&>(f)(c.Session, c.Schema, c.Item); }},
      {"GetSingleTerminal", P::Points, H::Item, "gotorow 1; ok",
       [](void* f, THostCall& c) { return As<TDBItem*&>(f)(c.Session, c.Schema, c.Item); }},
      {"GetShiftTO", P::Points, H::List, "tickrow 0; ok",
       [](void* f, THostCall& c) { return As<int32_t, TDBItemList*>(f)(c.Session, c.Schema, 0, c.List); }},
      // The only invoice group is the host's pre-selected one.
      {"GetPosGroupsForSF", P::Points, H::List, "ok",
       [](void* f, THostCall& c) { return As<TDBItemList*>(f)(c.Session, c.Schema, c.List); }},
      // Two groups, so that a failure between them would show as marks of the first only.
      {"GetPosFromGrpPos", P::Points, H::DataSet, "tick ID=1; tick ID=2; click BitBtnOkAdd",
       [](void* f, THostCall& c) { return As<TDataSet*>(f)(c.Session, c.Schema, c.DataSet); }},
      {"GetEmitList", P::Emitents, H::List, "tickrow 0; ok",
       [](void* f, THostCall& c) { return As<TDBItemList*, uint8_t>(f)(c.Session, c.Schema, c.List, 1); }},
      {"GetEmitent", P::Emitents, H::List, "gotorow 1; ok",
       [](void* f, THostCall& c) { return As<TDBItemList*>(f)(c.Session, c.Schema, c.List); }},
      {"GetDEmitList", P::Emitents, H::List, "tickrow 0; ok",
       [](void* f, THostCall& c) { return As<TDBItemList*, uint8_t>(f)(c.Session, c.Schema, c.List, 0); }},
      {"GetGrpEmt", P::Emitents, H::List, "tickrow 0; ok",
       [](void* f, THostCall& c) { return As<TDBItemList*>(f)(c.Session, c.Schema, c.List); }},
      {"GetEmitentFilial", P::Emitents, H::List, "tickrow 0; ok",
       [](void* f, THostCall& c) { return As<TDBItemList*, int32_t>(f)(c.Session, c.Schema, c.List, 0); }},
      {"GetSingleGroupEmit", P::Emitents, H::List, "gotorow 1; ok",
       [](void* f, THostCall& c) { return As<TDBItemList*>(f)(c.Session, c.Schema, c.List); }},
      {"GetGroupsClients", P::Emitents, H::List, "tickrow 0; ok",
       [](void* f, THostCall& c) { return As<TDBItemList*>(f)(c.Session, c.Schema, c.List); }},
      // Replace: the host's own mark goes before the group's members are marked.
      {"GetSelEmByGroup", P::Emitents, H::DataSet, "tick ID=1; tick ID=2; click btnReplace",
       [](void* f, THostCall& c) { return As<TDataSet*>(f)(c.Session, c.Schema, c.DataSet); }},
  };
}
