#include "src/Library/uCallFrame.h"

#include "platform/rtl/SysUtils.h"
#include "src/ComUnits/uComFormGFG.h"
#include "src/ComUnits/uComFormLibInt.h"
#include "src/ComUnits/uLocalSettings.h"
#include "src/ComUnits/uVRXRes.h"

namespace {

// The library's life: started by the first exported call (the host has named its folders by
// then), ended when the library unloads.
class TLibraryLife {
 public:
  TLibraryLife() {
    OpenSettingsFile();
    LoadVRXRes();
    OpenComFormGFG();
    // The grid tools are bound now, as the original imports two of their routines.
    GetComFormLibProc("ShowFileList1");
  }
  ~TLibraryLife() {
    CloseComFormGFG();
    CloseSettingsFile();
    FreeVRXRes();
  }
  TLibraryLife(const TLibraryLife&) = delete;
  TLibraryLife& operator=(const TLibraryLife&) = delete;
};

}  // namespace

void StartLibrary() { static TLibraryLife life; }

void CheckAssignedItem(const TDBItem* item) {
  if (!item) throw Exception("RodODOriv: Item = nil");
}

void AddIDItems(TDBItemList* list, const Variant& ids) {
  for (int i = VarArrayLowBound(ids), high = VarArrayHighBound(ids); i <= high; ++i)
    list->AddOrFree(TDBItem::Create(static_cast<double>(ids[i].AsInteger()), String()));
}

Variant ChosenIDArray(const TDBItemList* list) {
  Variant ids = VarArrayCreate(0, list->Count() - 1, varInteger);
  for (int i = 0; i < list->Count(); ++i) ids.SetElement(i, Variant(list->Items(i)->GetID()));
  return ids;
}
