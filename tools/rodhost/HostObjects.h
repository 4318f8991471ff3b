// The arguments as the host holds them across a call: numbers, texts, and the lists, items and
// datasets it made from the command line and owns, passed by value or by reference. After the
// call each argument is written as it then is.
#pragma once

#include "platform/db/DataSet.h"
#include "platform/ora/OraSession.h"
#include "src/ComUnits/uDBItems.h"
#include "tools/rodhost/JsonWriter.h"

// How an exported function takes an argument after Session and Schema.
enum class TArgKind {
  Ignored,     // a 32-bit value the function does not read
  Byte,        // uint8_t
  Integer,     // int32_t
  Boolean,     // bool
  Text,        // const String&
  VarText,     // String&
  List,        // TDBItemList*
  VarList,     // TDBItemList*&
  Item,        // TDBItem*
  VarItem,     // TDBItem*&
  DataSet,     // TDataSet*
  VarIDs,      // Variant&: a variant array of integer IDs
  VarBoolean,  // bool&
};

class THostArgument {
 public:
  // Parses the text for the kind (EUsageError when it does not parse) and makes the list or item
  // it describes; a dataset waits for Open.
  THostArgument(TArgKind kind, const String& text);
  ~THostArgument();
  THostArgument(const THostArgument&) = delete;
  THostArgument& operator=(const THostArgument&) = delete;

  // Opens the host's query of a dataset argument on the session; nothing for other kinds.
  void Open(TOraSession* session);
  // Frees the host's dataset, before the session it runs on goes.
  void Close();
  void Write(TJsonWriter& json) const;

  TArgKind Kind;
  int64_t Number = 0;
  bool Flag = false;
  String Text;
  TDBItemList* List = nullptr;
  TDBItem* Item = nullptr;
  TDataSet* DataSet = nullptr;
  Variant IDs;

 private:
  String FQuery;
  // What the host made: a function given the variable may leave another object in it, and
  // both are the host's then.
  TDBItemList* FMadeList = nullptr;
  TDBItem* FMadeItem = nullptr;
};

void WriteList(TJsonWriter& json, const TDBItemList* list);
void WriteItem(TJsonWriter& json, const TDBItem* item);
// The dataset's field names and the values of its marked rows.
void WriteMarkedRows(TJsonWriter& json, TDataSet* dataSet);
