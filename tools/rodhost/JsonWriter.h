// A small JSON writer for the host program's one result object. Keys come out in the order they
// are written, so a reader (or a test looking for a piece of text) can rely on it. Texts are
// taken as UTF-8: valid sequences are kept, control characters written as \uXXXX, and every byte
// that is not part of a valid sequence becomes U+FFFD, so the output is valid JSON whatever the
// database or a window held.
#pragma once

#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Variant.h"

class TJsonWriter {
 public:
  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  // The name of the next member of the open object.
  void Key(const String& name);

  void Text(const String& value);
  void Number(double value);
  void Boolean(bool value);
  void Null();
  // Numbers, Booleans and texts as themselves, Empty and Null as null, arrays as arrays; other
  // kinds (dates, currency) by their text.
  void Value(const Variant& value);
  void Texts(const std::vector<String>& values);

  const String& Result() const { return FText; }

 private:
  void BeforeValue();
  void Open(char bracket);
  void Close(char bracket);

  String FText;
  std::vector<bool> FFirst;  // per open object or array: nothing written in it yet
  bool FAfterKey = false;
};

// The text as a JSON string literal, quotes included.
String JsonQuoted(const String& text);
