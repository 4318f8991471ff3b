/*
 * Turns the host's command-line words into THostOptions, and each argument text into the parsed
 * form its kind needs. ParseCommandLine reads the leading "--" options, then takes the first other
 * word as the function and keeps every later word untouched; CheckModes then refuses option
 * combinations that cannot run. The list, item and ID parsers share TArgumentReader, a cursor over
 * a borrowed text that skips blanks and refuses through Refuse. Every refusal is an EUsageError
 * that quotes the whole text, not only the bad spot. ParseDecimal and ParseDataSetQuery check a
 * single word without the reader.
 */
#include "tools/rodhost/HostArguments.h"

#include <charconv>
#include <cmath>

#include "platform/rtl/SysUtils.h"

namespace {

// The message reads what, a colon, then the text in quotes, e.g. ParseDecimal("0x10", 0, 255)
// gives: not an integer in decimal: "0x10".
[[noreturn]] void Refuse(const String& what, const String& text) {
  throw EUsageError(what + ": \"" + text + "\"");
}

// Reads the compact forms of lists and items left to right; blanks around the pieces are allowed.
class TArgumentReader {
 public:
  // FText is a reference, so the text passed in must outlive the reader; each parser keeps both in
  // one scope.
  explicit TArgumentReader(const String& text) : FText(text) {}

  // Skipping blanks first lets a trailing blank count as the end, so "5 " is a complete list.
  bool AtEnd() {
    SkipBlanks();
    return FPos >= FText.size();
  }
  bool Take(char c) {
    SkipBlanks();
    if (FPos >= FText.size() || FText[FPos] != c) return false;
    ++FPos;
    return true;
  }
  void Expect(char c, const char* what) {
    if (!Take(c)) Fail(what);
  }
  [[noreturn]] void Fail(const char* what) const { Refuse(what, FText); }

  // Accepts an optional '-', one or more digits, and optionally '.' followed by at least one
  // digit; there is no '+', no exponent and no leading '.'. ".5" fails because no digits come
  // before the point, and "5." fails because none follow it.
  double Number() {
    SkipBlanks();
    const size_t start = FPos;
    if (FPos < FText.size() && FText[FPos] == '-') ++FPos;
    const size_t digits = SkipDigits();
    // SkipDigits(1) steps over the '.' before counting, so FPos already lies past the fraction
    // when from_chars gets the span.
    if (FPos < FText.size() && FText[FPos] == '.' && SkipDigits(1) == 0) Fail("not a number");
    if (digits == 0) Fail("not a number");
    double value = 0;
    const char* first = FText.data() + start;
    const char* last = FText.data() + FPos;
    // Out of range, from_chars leaves the value as it was: such a number is refused, not 0.
    const auto [end, error] = std::from_chars(first, last, value);
    // For "1e999" only the "1" is in the span and parses; the 'e' is left for the caller, which
    // then finds no ',' or ']' and refuses.
    if (end != last || error != std::errc() || !std::isfinite(value)) Fail("not a number");
    return value;
  }

  // 'text' with '' standing for a quote.
  String Quoted() {
    Expect('\'', "a text must be quoted");
    String text;
    // Characters are copied as they are, blanks included; only a quote decides anything: followed
    // by a second quote it adds one quote, otherwise it closes the text. For 'O''Neil' the result
    // is O'Neil.
    for (;;) {
      if (FPos >= FText.size()) Fail("unclosed quote");
      const char c = FText[FPos++];
      if (c != '\'') {
        text += c;
      } else if (FPos < FText.size() && FText[FPos] == '\'') {
        text += c;
        ++FPos;
      } else {
        return text;
      }
    }
  }

  // A leading quote picks a text value; anything else must parse as a number or the whole text is
  // refused.
  Variant Value() {
    SkipBlanks();
    if (FPos < FText.size() && FText[FPos] == '\'') return Variant(Quoted());
    return Variant(Number());
  }

  TParsedItem Item() {
    TParsedItem item;
    // Without '[' the item is a bare ID. Number accepts fractions here, so "2.5" becomes an ID
    // item whose value is 2.5; the integer check lives only in ParseIDArray.
    if (!Take('[')) {
      item.IsID = true;
      item.Values.push_back(Variant(Number()));
      return item;
    }
    // "[]" gives an item with no values and IsID false, which differs from a bare ID.
    if (Take(']')) return item;
    // After each ',' another value must follow, so "[1,]" is refused when Number finds no digits.
    do item.Values.push_back(Value());
    while (Take(','));
    Expect(']', "an item's values end with \"]\"");
    return item;
  }

 private:
  // Only spaces and tabs count as blanks; other whitespace is left and then fails the parse.
  void SkipBlanks() {
    while (FPos < FText.size() && (FText[FPos] == ' ' || FText[FPos] == '\t')) ++FPos;
  }
  // Skips the character(s) before the digits, then the digits; returns how many digits.
  size_t SkipDigits(size_t skip = 0) {
    FPos += skip;
    const size_t start = FPos;
    while (FPos < FText.size() && FText[FPos] >= '0' && FText[FPos] <= '9') ++FPos;
    return FPos - start;
  }

  const String& FText;
  size_t FPos = 0;
};

// A pointer to a string member lets one table map each option name to the THostOptions field it
// fills.
struct TOptionSlot {
  const char* Name;
  String THostOptions::*Target;
};
constexpr TOptionSlot TextOptions[] = {
    {"--init-demo", &THostOptions::InitDemo}, {"--db", &THostOptions::Database},
    {"--user", &THostOptions::User},          {"--schema", &THostOptions::Schema},
    {"--home", &THostOptions::Home},          {"--lang", &THostOptions::Language},
    {"--operator", &THostOptions::Script},    {"--operator-file", &THostOptions::ScriptFile}};

const TOptionSlot* FindTextOption(const String& word) {
  for (const TOptionSlot& slot : TextOptions)
    if (word == slot.Name) return &slot;
  return nullptr;
}

// Exactly one of --init-demo, --list or a function name must be present. The checks run only after
// every word is read, so the order of options on the line does not matter. --rows is not checked
// against the mode.
void CheckModes(const THostOptions& options) {
  if (!options.InitDemo.empty() && (options.List || !options.Function.empty()))
    throw EUsageError("--init-demo makes a database and calls nothing");
  if (options.List && !options.Function.empty())
    throw EUsageError("--list calls nothing: \"" + options.Function + "\"");
  if (options.InitDemo.empty() && !options.List && options.Function.empty())
    throw EUsageError("no function named");
  if (!options.Language.empty() && options.Language != "ru" && options.Language != "en")
    Refuse("--lang takes ru or en", options.Language);
  if (!options.Script.empty() && !options.ScriptFile.empty())
    throw EUsageError("--operator and --operator-file exclude each other");
}

}  // namespace

THostOptions ParseCommandLine(const std::vector<String>& words) {
  THostOptions options;
  size_t i = 0;
  // The loop stops at the first word not starting with "--", so options placed after the function
  // name become its arguments.
  for (; i < words.size() && words[i].starts_with("--"); ++i) {
    const String& word = words[i];
    if (word == "--list") {
      options.List = true;
      continue;
    }
    const TOptionSlot* slot = FindTextOption(word);
    if (!slot && word != "--rows") Refuse("unknown option", word);
    // The next word is taken as the value whatever it is: "--db --list" sets Database to "--list",
    // and "--schema ''" gives an empty Schema.
    if (++i >= words.size()) Refuse("the option needs a value", word);
    // When an option is repeated, the later value replaces the earlier one.
    if (slot)
      options.*(slot->Target) = words[i];
    else
      options.Rows = static_cast<int>(ParseDecimal(words[i], 1, INT32_MAX));
  }
  // When no word remains after the options, Function stays empty and CheckModes decides whether
  // that is allowed.
  if (i < words.size()) {
    options.Function = words[i];
    options.Arguments.assign(words.begin() + static_cast<std::ptrdiff_t>(i) + 1, words.end());
  }
  CheckModes(options);
  return options;
}

int64_t ParseDecimal(const String& text, int64_t low, int64_t high) {
  int64_t value = 0;
  const char* last = text.data() + text.size();
  // from_chars accepts no leading blank, no '+' and no base prefix. "0x10" stops after the 0, so
  // end != last. A value too big for int64 gives result_out_of_range. Both cases are refused.
  const auto [end, error] = std::from_chars(text.data(), last, value);
  // For empty text from_chars also reports an error, but the explicit test keeps the refusal
  // independent of that.
  if (text.empty() || end != last || error != std::errc())
    Refuse("not an integer in decimal", text);
  // A syntactically valid number outside the range is refused separately, e.g. "-1" for a byte
  // gives out of range 0..255.
  if (value < low || value > high)
    Refuse("out of range " + IntToStr(low) + ".." + IntToStr(high), text);
  return value;
}

bool ParseBooleanDigit(const String& text) { return ParseDecimal(text, 0, 1) == 1; }

std::optional<TParsedItem> ParseItem(const String& text) {
  // Only the exact word "nil" means no item; " nil" goes to the reader and is refused as not a
  // number.
  if (text == "nil") return std::nullopt;
  TArgumentReader reader(text);
  TParsedItem item = reader.Item();
  if (!reader.AtEnd()) reader.Fail("one item: an ID or [values]");
  return item;
}

TParsedList ParseList(const String& text) {
  TParsedList list;
  if (text == "nil") {
    list.Nil = true;
    return list;
  }
  // "-" is the only way to give an empty list; an empty text is refused because Number finds no
  // digits.
  if (text == "-") return list;
  TArgumentReader reader(text);
  do list.Items.push_back(reader.Item());
  while (reader.Take(','));
  if (!reader.AtEnd()) reader.Fail("items joined by \",\"");
  return list;
}

std::vector<int32_t> ParseIDArray(const String& text) {
  TArgumentReader reader(text);
  // The brackets are optional, but a '[' taken here must be closed; "[5,7" fails at the Expect.
  const bool bracketed = reader.Take('[');
  std::vector<int32_t> ids;
  if (!(bracketed && reader.Take(']'))) {
    do {
      const double id = reader.Number();
      // The range test runs on the double before the cast, so "9999999999" is refused rather than
      // narrowed; "1.5" fails the trunc comparison.
      if (id != std::trunc(id) || id < INT32_MIN || id > INT32_MAX)
        reader.Fail("IDs are 32-bit integers");
      ids.push_back(static_cast<int32_t>(id));
    } while (reader.Take(','));
    if (bracketed) reader.Expect(']', "the IDs end with \"]\"");
  }
  if (!reader.AtEnd()) reader.Fail("IDs joined by \",\"");
  return ids;
}

std::optional<String> ParseDataSetQuery(const String& text) {
  if (text == "nil") return std::nullopt;
  const String prefix = "sql:";
  // The remainder is trimmed only to test for blank, so "sql: " is refused while "sql: SELECT 1"
  // returns " SELECT 1" with its blank.
  if (!text.starts_with(prefix) || Trim(text.substr(prefix.size())).empty())
    Refuse("a dataset is sql:SELECT ... or nil", text);
  return text.substr(prefix.size());
}
