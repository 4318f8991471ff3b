/*
 * Builds the catalogue of library functions the host can call by name, each entry carrying a
 * caller that turns the host's parsed arguments into a typed call. TPass maps each argument kind
 * to the C++ parameter type and the THostArgument field it supplies. TParameter and
 * TExportFunction build the function-pointer type from the kinds, and CallExport casts the raw
 * address to it and passes the arguments in order. ResultOf folds either return type into
 * TCallResult. Checked compares that type with the header's declaration at compile time. The
 * catalogue is built once on first use and searched by exact name.
 */
#include "tools/rodhost/FunctionTable.h"

#include <type_traits>
#include <utility>

#include "src/Library/RodODOriv.h"

namespace {

// The C++ parameter a kind is passed as, and how the host's argument gives it.
template <TArgKind K>
struct TPass;
// Ignored still occupies a parameter position and is passed as an int32_t from Number, so the call
// matches the function's signature.
template <>
struct TPass<TArgKind::Ignored> {
  static int32_t Of(THostArgument& a) { return static_cast<int32_t>(a.Number); }
};
template <>
struct TPass<TArgKind::Byte> {
  // The cast does no range check of its own; Number is reduced to its low byte.
  static uint8_t Of(THostArgument& a) { return static_cast<uint8_t>(a.Number); }
};
template <>
struct TPass<TArgKind::Integer> {
  static int32_t Of(THostArgument& a) { return static_cast<int32_t>(a.Number); }
};
template <>
struct TPass<TArgKind::Boolean> {
  static bool Of(THostArgument& a) { return a.Flag; }
};
// Text and VarText share the Text field; only the Var form hands over a reference the function can
// write through.
template <>
struct TPass<TArgKind::Text> {
  static const String& Of(THostArgument& a) { return a.Text; }
};
template <>
struct TPass<TArgKind::VarText> {
  static String& Of(THostArgument& a) { return a.Text; }
};
template <>
struct TPass<TArgKind::List> {
  static TDBItemList* Of(THostArgument& a) { return a.List; }
};
template <>
struct TPass<TArgKind::VarList> {
  // The Var kinds return a reference to the THostArgument field, so a list, item, text, IDs or
  // flag the function replaces or changes lands back in the argument after the call.
  static TDBItemList*& Of(THostArgument& a) { return a.List; }
};
template <>
struct TPass<TArgKind::Item> {
  static TDBItem* Of(THostArgument& a) { return a.Item; }
};
template <>
struct TPass<TArgKind::VarItem> {
  static TDBItem*& Of(THostArgument& a) { return a.Item; }
};
template <>
struct TPass<TArgKind::DataSet> {
  static TDataSet* Of(THostArgument& a) { return a.DataSet; }
};
// Only GetServiceList uses VarIDs and VarBoolean; these write into IDs and Flag through their
// references.
template <>
struct TPass<TArgKind::VarIDs> {
  static Variant& Of(THostArgument& a) { return a.IDs; }
};
template <>
struct TPass<TArgKind::VarBoolean> {
  static bool& Of(THostArgument& a) { return a.Flag; }
};

// The parameter type is whatever Of returns, references included, e.g. TParameter<VarText> is
// String& and TParameter<Byte> is uint8_t.
template <TArgKind K>
using TParameter = decltype(TPass<K>::Of(std::declval<THostArgument&>()));

// Overload resolution on the function's return type fills TCallResult, so R must be bool or
// TDBItemList* or CallExport does not compile.
TCallResult ResultOf(bool result) { return {false, result, nullptr}; }
TCallResult ResultOf(TDBItemList* result) { return {true, false, result}; }

// For Checked<..., bool, Ignored, List> this is bool (*)(TOraSession*, const String&, int32_t,
// TDBItemList*).
template <class R, TArgKind... Kinds>
using TExportFunction = R (*)(TOraSession*, const String&, TParameter<Kinds>...);

template <class R, TArgKind... Kinds>
TCallResult CallExport(void* function, TOraSession* session, const String& schema,
                       const std::vector<std::unique_ptr<THostArgument>>& arguments) {
  // The address is trusted to have exactly this type; for Checked entries the static_assert ties
  // the kinds to the header's declaration.
  const auto call = reinterpret_cast<TExportFunction<R, Kinds...>>(function);
  // The index sequence pairs the I-th kind with arguments[I], so arguments must hold at least as
  // many entries as there are kinds; operator[] does no bounds check.
  return [&]<size_t... I>(std::index_sequence<I...>) {
    // For Export<bool, List, Byte> this expands to call(session, schema, arguments[0]->List,
    // uint8_t of arguments[1]->Number).
    return ResultOf(call(session, schema, TPass<Kinds>::Of(*arguments[I])...));
  }
  (std::make_index_sequence<sizeof...(Kinds)>{});
}

template <class R, TArgKind... Kinds>
TExportEntry Export(const char* name, const char* parameters) {
  // ReturnsList is set from R, and the caller is the CallExport instance for the same R and kinds,
  // so the entry's description and its call cannot drift apart.
  return {name, parameters, {Kinds...}, std::is_same_v<R, TDBItemList*>, &CallExport<R, Kinds...>};
}

// A function the library's header declares: the kinds must give its declared type, since the
// host calls it through the type the kinds make.
template <class Declared, class R, TArgKind... Kinds>
TExportEntry Checked(const char* name, const char* parameters) {
  // A wrong kind or return type stops the build here. Entries made with Export alone get no such
  // comparison, so their kinds are the only statement of the signature the call relies on.
  static_assert(std::is_same_v<Declared, TExportFunction<R, Kinds...>>,
                "the argument kinds do not match the declared function");
  return Export<R, Kinds...>(name, parameters);
}

using NewList = TDBItemList*;

// The order here is the order of the catalogue. NewList as R marks the functions whose entries
// report a returned list, so GetCardsList and GetCardsList1 have ReturnsList true.
std::vector<TExportEntry> MakeCatalogue() {
  using enum TArgKind;
  // The parameter text is shown to users as is and must be kept in step with the kinds by hand;
  // "none" stands for an entry without kinds.
  return {
      Checked<decltype(&::GetTOList), bool, Ignored, List>("GetTOList", "ignored; List"),
      Checked<decltype(&::GetTOList1), bool, Byte, VarText>("GetTOList1",
                                                            "Mode: byte; var IDs: string"),
      Checked<decltype(&::GetTOList2), bool, Byte, VarList>("GetTOList2", "Mode: byte; var List"),
      Checked<decltype(&::GetTOWithoutGrSFList), bool, Ignored, VarList>("GetTOWithoutGrSFList",
                                                                         "ignored; var List"),
      Checked<decltype(&::ShowTOWithoutGrSFListWarning), bool>("ShowTOWithoutGrSFListWarning",
                                                               "none"),
      Checked<decltype(&::GetMyTOList), bool, List>("GetMyTOList", "List"),
      Checked<decltype(&::GetListMyPOS), bool, Ignored, List>("GetListMyPOS", "ignored; List"),
      Checked<decltype(&::GetSinglePOS), bool, VarItem>("GetSinglePOS", "var Item"),
      Checked<decltype(&::GetSingleTerminal), bool, VarItem>("GetSingleTerminal", "var Item"),
      Checked<decltype(&::GetShiftTO), bool, Ignored, List>("GetShiftTO", "ignored; List"),
      Checked<decltype(&::GetPosGroupsForSF), bool, List>("GetPosGroupsForSF", "List"),
      Checked<decltype(&::GetPosFromGrpPos), bool, DataSet>("GetPosFromGrpPos", "DataSet"),
      Export<bool, List, Integer, Byte>("GetClients",
                                        "List; EmployeeID: integer; ClientType: byte"),
      Export<bool, List>("GetFirm", "List"),
      Export<bool, List>("GetFirmFull", "List"),
      Export<bool, List>("GetClientList", "List"),
      Export<bool, Integer, Integer, VarList>("GetClientList_2",
                                              "ClientType: integer; GroupID: integer; var List"),
      Export<bool, List>("GetSingleClientList", "List"),
      Export<bool, VarList>("GetClientGroupFull", "var List"),
      Export<bool, DataSet, Integer>("GetSelClientByGroup", "DataSet; WhoID: integer"),
      Export<bool, Integer, VarList>("GetSelClientByGroupOnce", "WhoID: integer; var List"),
      Export<bool, DataSet>("GetSelPBLClientByGroup", "DataSet"),
      Export<NewList, Ignored, DataSet>("GetCardsList", "ignored; DataSet"),
      Export<NewList, Ignored, DataSet, Text>("GetCardsList1", "ignored; DataSet; Text: string"),
      Export<bool, Integer, Text, VarList>("GetAllCardsList",
                                           "Flags: integer; Text: string; var List"),
      Export<bool, VarList>("GetCard", "var List"),
      Export<bool, VarList>("GetCardOperator", "var List"),
      Export<bool, VarList, Integer>("GetCardEmploye", "var List; GroupID: integer"),
      Export<bool, VarList>("GetGroupCard", "var List"),
      Export<bool, DataSet>("GetSelCientCard", "DataSet"),
      Export<bool, DataSet>("GetSelCardByGroup", "DataSet"),
      Export<bool, VarList>("GetRFID", "var List"),
      Export<bool, DataSet>("GetSelCientRFIDTags", "DataSet"),
      Export<bool, DataSet>("GetSelRFIDTagsByGroup", "DataSet"),
      Export<bool, DataSet>("GetSelRFIDTagsByCards", "DataSet"),
      Checked<decltype(&::GetEmitList), bool, List, Byte>("GetEmitList", "List; ExcludeOwn: byte"),
      Checked<decltype(&::GetEmitent), bool, List>("GetEmitent", "List"),
      Checked<decltype(&::GetDEmitList), bool, List, Byte>("GetDEmitList",
                                                           "List; ExcludeOwn: byte"),
      Checked<decltype(&::GetGrpEmt), bool, List>("GetGrpEmt", "List"),
      Checked<decltype(&::GetEmitentFilial), bool, List, Integer>("GetEmitentFilial",
                                                                  "List; Mode: integer"),
      Checked<decltype(&::GetSingleGroupEmit), bool, List>("GetSingleGroupEmit", "List"),
      Checked<decltype(&::GetGroupsClients), bool, List>("GetGroupsClients", "List"),
      Checked<decltype(&::GetSelEmByGroup), bool, DataSet>("GetSelEmByGroup", "DataSet"),
      Export<bool, List>("GetEmployee", "List"),
      Export<bool, List>("GetEmployeesList", "List"),
      Export<bool, List>("GetEmployeesListNotSet", "List"),
      Export<bool, List, Integer, Integer>("GetEmployeForClientList",
                                           "List; ClientID: integer; ClientType: integer"),
      Export<bool, List, Integer>("GetEmployeForRolesList", "List; RoleID: integer"),
      Export<bool, Ignored, VarIDs, VarBoolean>("GetServiceList",
                                                "ignored; var IDs: variant; var All: Boolean"),
      Export<bool, List>("GetServiceList1", "List"),
      Export<bool, VarItem>("GetSingleService", "var Item"),
      Export<bool, Integer, Item>("CreateSelTar", "TariffKind: integer; Item"),
      Export<bool, VarList>("GetTrnTypeList", "var List"),
      Export<bool, VarList>("GetNoticeTypeList", "var List"),
      Export<bool, VarList>("GetOCDTarifPerPar", "var List"),
      Export<bool, List>("GetTrnSchemeList", "List"),
      Export<bool, List>("GetAccountChangeOperations", "List"),
      Export<bool, List>("GetServiceType", "List"),
      Export<bool, Boolean>("GetJournalAct", "AllowDelete: Boolean"),
  };
}

}  // namespace

const std::vector<TExportEntry>& ExportCatalogue() {
  // A function-local static is built on the first call, once, with initialization that is
  // thread-safe under C++11; later calls return the same vector, so the returned pointers and
  // references stay valid.
  static const std::vector<TExportEntry> catalogue = MakeCatalogue();
  return catalogue;
}

const TExportEntry* FindExport(const String& name) {
  // The search is linear, exact and case-sensitive, and returns the first entry whose Name
  // matches.
  for (const TExportEntry& entry : ExportCatalogue())
    if (name == entry.Name) return &entry;
  // Callers must handle nullptr, which is how an unknown name such as "NoSuchFunction" is
  // reported.
  return nullptr;
}

String ExportSignature(const TExportEntry& entry) {
  // For GetCardsList this gives GetCardsList(ignored; DataSet): TDBItemList; Boolean-returning
  // entries end in ": Boolean".
  return String(entry.Name) + "(" + entry.Parameters +
         "): " + (entry.ReturnsList ? "TDBItemList" : "Boolean");
}
