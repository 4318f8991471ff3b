// The library's exported functions as the host knows them: name, parameters after Session and
// Schema, and a caller made for the signature from the kinds of those parameters, so that a
// function found by name in the loaded library can be called with the host's arguments.
#pragma once

#include <memory>
#include <vector>

#include "tools/rodhost/HostObjects.h"

// What a function gave back: a Boolean, or for the functions that make a list, that list (the
// host's from then on; nullptr for nil).
struct TCallResult {
  bool ReturnsList = false;
  bool Flag = false;
  TDBItemList* List = nullptr;
};

using TExportCaller = TCallResult (*)(void* function, TOraSession* session, const String& schema,
                                      const std::vector<std::unique_ptr<THostArgument>>& arguments);

struct TExportEntry {
  const char* Name;
  const char* Parameters;  // after Session and Schema, "none" for none
  std::vector<TArgKind> Kinds;
  bool ReturnsList;
  TExportCaller Call;
};

// Every function a host calls with Session and Schema first (_GetIntParamDM, which hands out the
// library's parameter module, takes neither and has no place on a command line).
const std::vector<TExportEntry>& ExportCatalogue();
// nullptr for a name the catalogue does not have.
const TExportEntry* FindExport(const String& name);
// "GetTOList(ignored; List): Boolean".
String ExportSignature(const TExportEntry& entry);
