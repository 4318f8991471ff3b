// The pieces of the host program that read the command line and write JSON.
#include <gtest/gtest.h>

#include "tools/rodhost/HostArguments.h"
#include "tools/rodhost/JsonWriter.h"

namespace {

// The blank after the comma is skipped; each bare number becomes an ID item holding that number as
// its single value.
TEST(HostArgumentsTest, ListsTakeIDsValueItemsNoneOrNil) {
  const TParsedList ids = ParseList("5, 7");
  ASSERT_EQ(ids.Items.size(), 2u);
  EXPECT_TRUE(ids.Items[1].IsID);
  EXPECT_EQ(ids.Items[1].Values.at(0).AsDouble(), 7);

  // The doubled quote inside the text collapses to one quote; the trailing "[]" is a second item
  // with no values and IsID false.
  const TParsedList values = ParseList("[1,2.5,'O''Neil'],[]");
  ASSERT_EQ(values.Items.size(), 2u);
  EXPECT_FALSE(values.Items[0].IsID);
  ASSERT_EQ(values.Items[0].Values.size(), 3u);
  EXPECT_EQ(values.Items[0].Values[1].AsDouble(), 2.5);
  EXPECT_EQ(values.Items[0].Values[2].AsString(), "O'Neil");
  EXPECT_TRUE(values.Items[1].Values.empty());

  // Both "-" and "nil" give no items, but only "nil" sets Nil, so a caller can tell an empty list
  // from no list.
  EXPECT_TRUE(ParseList("-").Items.empty());
  EXPECT_FALSE(ParseList("-").Nil);
  EXPECT_TRUE(ParseList("nil").Nil);
  EXPECT_FALSE(ParseItem("nil").has_value());
  EXPECT_EQ(ParseIDArray("[]"), std::vector<int32_t>{});
  EXPECT_EQ(ParseIDArray("[5,7]"), (std::vector<int32_t>{5, 7}));
  EXPECT_EQ(ParseDataSetQuery("sql:SELECT 1"), "SELECT 1");
}

TEST(HostArgumentsTest, MalformedTextsAreRefused) {
  // Each lambda runs one malformed text. "5 7" has no comma between items. "'a'" is a text where
  // an item must start with '[' or a number. "[1e999]" fails because numbers take no exponent.
  // "0x10" and " 1" make from_chars stop early.
  const std::vector<std::function<void()>> refused = {
      [] { ParseList("5,,7"); },
      [] { ParseList("[1,2"); },
      [] { ParseList("5 7"); },
      [] { ParseList("'a'"); },
      [] { ParseItem("5,7"); },
      [] { ParseItem("[1,'x]"); },
      [] { ParseIDArray("1.5"); },
      [] { ParseIDArray("[5,7"); },
      [] { ParseIDArray("9999999999"); },
      [] { ParseList("1" + String(400, '0')); },
      [] { ParseItem("[1e999]"); },
      [] { ParseDecimal("0x10", 0, 255); },
      [] { ParseDecimal(" 1", 0, 255); },
      [] { ParseDecimal("256", 0, 255); },
      [] { ParseBooleanDigit("2"); },
      [] { ParseDataSetQuery("sql: "); },
      [] { ParseCommandLine({}); },
      [] { ParseCommandLine({"--db"}); },
      [] {
        // --list with a function name is refused.
        ParseCommandLine({"--list", "GetTOList"});
      },
  };
  // The index streamed into the message identifies which case did not throw.
  for (size_t i = 0; i < refused.size(); ++i)
    EXPECT_THROW(refused[i](), EUsageError) << "case " << i;
}

TEST(HostArgumentsTest, WordsAfterTheFunctionAreItsArguments) {
  // The empty word is taken as the --schema value, and the second "--db" follows the function
  // name, so it stays an argument.
  const THostOptions options =
      ParseCommandLine({"--db", "x", "--schema", "", "GetTOList1", "0", "--db"});
  EXPECT_EQ(options.Database, "x");
  EXPECT_EQ(options.Function, "GetTOList1");
  EXPECT_EQ(options.Arguments, (std::vector<String>{"0", "--db"}));
}

TEST(JsonWriterTest, TextsStayValidJson) {
  const struct {
    String Text;
    String Json;
  } cases[] = {
      {"Выбор \"ТО\"\\", R"("Выбор \"ТО\"\\")"},
      {String("a\x01\n\tb\x7f", 6), R"("a\u0001\n\tb\u007f")"},
      {"\xff\xc3(\xe2\x82", "\"\xEF\xBF\xBD\xEF\xBF\xBD(\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xed\xa0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // a surrogate
      {"\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\""},
  };
  for (const auto& test : cases) EXPECT_EQ(JsonQuoted(test.Text), test.Json);
}

TEST(JsonWriterTest, MembersAndElementsAreSeparatedInOrder) {
  TJsonWriter json;
  json.BeginObject();
  json.Key("b");
  // A variant array is written as one JSON array, with Null() as null and the Boolean as true.
  json.Value(VarArrayOf({Variant(1), Variant(2.5), Variant("x"), Null(), Variant(true)}));
  json.Key("a");
  json.BeginArray();
  json.EndArray();
  json.EndObject();
  // Members keep their insertion order ("b" before "a"); the writer supplies the commas, adds no
  // blanks, and writes an empty array as [].
  EXPECT_EQ(json.Result(), R"({"b":[1,2.5,"x",null,true],"a":[]})");
}

}  // namespace
