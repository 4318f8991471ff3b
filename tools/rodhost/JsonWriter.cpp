/*
 * Builds JSON text by appending to FText. Every value first calls BeforeValue, which adds a comma
 * unless the value is the first in its open container or follows a key. FFirst is a stack with one
 * flag per open object or array: Open pushes a flag and Close pops it, so begins and ends must
 * pair. Strings pass through JsonQuoted, which checks UTF-8 one sequence at a time, and numbers
 * pass through NumberText.
 */
#include "tools/rodhost/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence at text[i], 0 when the bytes there are not one
// (overlong forms, surrogates and code points past U+10FFFF included).
size_t Utf8SequenceLength(const String& text, size_t i) {
  // Reads bytes relative to i; bytes past the first are read only after the length check against
  // the text size.
  const auto at = [&](size_t k) { return static_cast<unsigned char>(text[i + k]); };
  const unsigned char lead = at(0);
  if (lead < 0x80) return 1;
  size_t length = 0;
  // E0 needs A0..BF to exclude overlong forms, ED stops at 9F to exclude surrogates, F0 needs 90
  // or more, and F4 stops at 8F to cap at U+10FFFF. C0, C1 and F5..FF are never leads.
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // A truncated sequence gives 0. For example, E2 82 at the end fails, so E2 becomes U+FFFD, then
  // 82 alone fails again.
  if (i + length > text.size() || at(1) < low || at(1) > high) return 0;
  for (size_t k = 2; k < length; ++k)
    if (!IsContinuation(at(k))) return 0;
  return length;
}

void AppendEscaped(String& out, unsigned char c) {
  switch (c) {
    case '"':
      out += "\\\"";
      return;
    case '\\':
      out += "\\\\";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
  }
  if (c < 0x20 || c == 0x7F) {
    char code[8];
    std::snprintf(code, sizeof code, "\\u%04x", c);
    out += code;
  } else {
    out += static_cast<char>(c);
  }
}

String NumberText(double value) {
  if (!std::isfinite(value)) return "null";
  // Integral values below 2^53 print without a fraction, so 42.0 gives "42" and -0.0 gives "0".
  // Other values use the shortest round-trip form, so 0.1 gives "0.1". Infinity and NaN give null.
  if (value == std::trunc(value) && std::fabs(value) < 9007199254740992.0)
    return std::to_string(static_cast<int64_t>(value));
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return String(buffer, result.ptr);
}

}  // namespace

String JsonQuoted(const String& text) {
  String out = "\"";
  out.reserve(text.size() + 2);
  for (size_t i = 0; i < text.size();) {
    const size_t length = Utf8SequenceLength(text, i);
    if (length == 0) {
      out += "\xEF\xBF\xBD";  // U+FFFD for a byte that starts no valid sequence
      // Only one byte is skipped, so the next byte is tried as a lead of its own.
      ++i;
    } else if (length == 1) {
      AppendEscaped(out, static_cast<unsigned char>(text[i++]));
    } else {
      out.append(text, i, length);
      i += length;
    }
  }
  return out + "\"";
}

void TJsonWriter::BeforeValue() {
  if (FAfterKey) {
    // The key already placed any comma, so its value takes none.
    FAfterKey = false;
    return;
  }
  // A value outside any container takes no comma.
  if (FFirst.empty()) return;
  if (!FFirst.back()) FText += ',';
  FFirst.back() = false;
}

void TJsonWriter::Open(char bracket) {
  BeforeValue();
  FText += bracket;
  FFirst.push_back(true);
}

void TJsonWriter::Close(char bracket) {
  // Close calls no BeforeValue, so an empty container comes out as [] or {}.
  FFirst.pop_back();
  FText += bracket;
}

void TJsonWriter::BeginObject() { Open('{'); }
void TJsonWriter::EndObject() { Close('}'); }
void TJsonWriter::BeginArray() { Open('['); }
void TJsonWriter::EndArray() { Close(']'); }

void TJsonWriter::Key(const String& name) {
  BeforeValue();
  FText += JsonQuoted(name) + ':';
  // The key counts as the container's item for commas, and the flag keeps a comma from coming
  // between it and its value.
  FAfterKey = true;
}

void TJsonWriter::Text(const String& value) {
  BeforeValue();
  FText += JsonQuoted(value);
}

void TJsonWriter::Number(double value) {
  BeforeValue();
  FText += NumberText(value);
}

void TJsonWriter::Boolean(bool value) {
  BeforeValue();
  FText += value ? "true" : "false";
}

void TJsonWriter::Null() {
  BeforeValue();
  FText += "null";
}

void TJsonWriter::Value(const Variant& value) {
  if (VarIsArray(value)) {
    BeginArray();
    // Elements are taken from the low to the high bound inclusive, recursively, so nested variant
    // arrays become nested JSON arrays.
    for (int i = VarArrayLowBound(value); i <= VarArrayHighBound(value); ++i) Value(value[i]);
    EndArray();
  } else if (VarIsEmpty(value) || VarIsNull(value)) {
    Null();
  } else if (VarType(value) == varBoolean) {
    Boolean(value.AsBoolean());
  } else if (VarIsNumeric(value)) {
    Number(value.AsDouble());
  } else {
    Text(VarToStr(value));
  }
}

void TJsonWriter::Texts(const std::vector<String>& values) {
  BeginArray();
  for (const String& value : values) Text(value);
  EndArray();
}
