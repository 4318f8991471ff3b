// The host program's command line: the input's lines are the words. The words must parse as a
// command line or be refused, and every word must parse, or be refused, as every kind of
// argument. Numbers that parse must be the numbers C's own readers see in the same digits.
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "tools/rodhost/HostArguments.h"

namespace {

std::vector<String> Split(const String& text, char separator) {
  std::vector<String> parts;
  size_t start = 0;
  for (size_t end; (end = text.find(separator, start)) != String::npos; start = end + 1)
    parts.push_back(text.substr(start, end - start));
  parts.push_back(text.substr(start));
  return parts;
}

// A word of bare numbers joined by ",": the parsed numbers are one per piece, each the value
// strtod reads there.
template <class Number>
void RequireNumbersOf(const String& word, const std::vector<Number>& numbers) {
  const std::vector<String> pieces = Split(word, ',');
  Require(pieces.size() == numbers.size());
  for (size_t i = 0; i < pieces.size(); ++i)
    Require(static_cast<double>(numbers[i]) == std::strtod(pieces[i].c_str(), nullptr));
}

bool HasBracketsOrQuotes(const String& word) { return word.find_first_of("[]'") != String::npos; }

void ParseAsEveryKind(const String& word) {
  Refusable([&] {
    const TParsedList list = ParseList(word);
    if (list.Nil || word == "-" || HasBracketsOrQuotes(word)) return;
    std::vector<double> ids;
    for (const TParsedItem& item : list.Items) {
      Require(item.IsID && item.Values.size() == 1);
      ids.push_back(item.Values[0].AsDouble());
    }
    RequireNumbersOf(word, ids);
  });
  Refusable([&] { ParseItem(word); });
  Refusable([&] {
    const std::vector<int32_t> ids = ParseIDArray(word);
    if (!HasBracketsOrQuotes(word)) RequireNumbersOf(word, ids);
  });
  Refusable([&] {
    const int64_t value = ParseDecimal(word, 0, 255);
    Require(word.find_first_not_of("0123456789", word.starts_with('-') ? 1 : 0) == String::npos);
    Require(value == std::strtoll(word.c_str(), nullptr, 10));
  });
  Refusable([&] { ParseBooleanDigit(word); });
  Refusable([&] { ParseDataSetQuery(word); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<String> words = Split(FuzzText(data, size), '\n');
  Refusable([&] {
    const THostOptions options = ParseCommandLine(words);
    Require(options.Function.empty() || !options.Function.starts_with("--"));
  });
  for (const String& word : words) ParseAsEveryKind(word);
  return 0;
}
