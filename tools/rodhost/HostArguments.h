// What the host program reads from its command line: the options, the function to call and one
// text per argument, and the forms those texts take for each kind of argument. Nothing here
// touches files, the database or the library's windows, so every piece can be driven by any text.
// A text that does not parse raises EUsageError naming the piece.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Variant.h"

RTL_EXCEPTION_CLASS(EUsageError, Exception);

struct THostOptions {
  String InitDemo;  // the demo database folder to create, when asked
  int Rows = 0;     // its rows per list; 0 for the demo's default
  bool List = false;
  String Database = "demo-db";
  String User;    // empty: the demo schema
  String Schema;  // the Schema argument as given
  String Home;    // empty: the executable's folder
  String Language;
  String Script;      // --operator
  String ScriptFile;  // --operator-file
  String Function;
  std::vector<String> Arguments;
};

// The options come first; the first word that is not an option names the function and every
// word after it is an argument, whatever it looks like.
THostOptions ParseCommandLine(const std::vector<String>& words);

// An integer in decimal within low..high.
int64_t ParseDecimal(const String& text, int64_t low, int64_t high);
// A Boolean in decimal: 0 or 1.
bool ParseBooleanDigit(const String& text);

// One item: "5" is an item made from a bare ID, "[1,2,'text']" an item of those values.
struct TParsedItem {
  bool IsID = false;
  std::vector<Variant> Values;
};
// nullopt for "nil".
std::optional<TParsedItem> ParseItem(const String& text);

// Items joined by ",": "5,7" or "[1,2,3],[1,2,4]"; "-" no items; Nil for "nil" (no list).
struct TParsedList {
  bool Nil = false;
  std::vector<TParsedItem> Items;
};
TParsedList ParseList(const String& text);

// Integer IDs: "5,7", "[5,7]" or "[]" for none.
std::vector<int32_t> ParseIDArray(const String& text);

// "sql:SELECT ..." gives the query text; nullopt for "nil".
std::optional<String> ParseDataSetQuery(const String& text);
