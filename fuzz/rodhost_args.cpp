// The host program's command line: the input's lines are the words. The words must parse as a
// command line or be refused, and every word must parse, or be refused, as every kind of
// argument; a value that parses must keep within what its kind allows.
#include "fuzz/FuzzSupport.h"
#include "tools/rodhost/HostArguments.h"

namespace {

std::vector<String> Lines(const String& text) {
  std::vector<String> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != String::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  lines.push_back(text.substr(start));
  return lines;
}

void ParseAsEveryKind(const String& word) {
  Refusable([&] {
    const TListSpec list = ParseList(word);
    Require(!list.Nil || list.Items.empty());
    for (const TItemSpec& item : list.Items) Require(!item.IsID || item.Values.size() == 1);
  });
  Refusable([&] { ParseItem(word); });
  Refusable([&] { ParseIDArray(word); });
  Refusable([&] { Require(ParseDecimal(word, 0, 255) <= 255); });
  Refusable([&] { ParseBooleanDigit(word); });
  Refusable([&] { ParseDataSetQuery(word); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<String> words = Lines(FuzzText(data, size));
  Refusable([&] {
    const THostOptions options = ParseCommandLine(words);
    Require(options.Function.empty() || !options.Function.starts_with("--"));
  });
  for (const String& word : words) ParseAsEveryKind(word);
  return 0;
}
