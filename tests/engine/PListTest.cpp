// Property lists: every value kind, nesting, round trips, lenient conversions, and bad input.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/PList.h"
#include "tests/engine/WidgetRig.h"

namespace widgettest {
namespace {

using namespace eng;

// Follows property lists from XML text to a ValueMap and back. parseDictionary takes the text
// itself plus a name for its messages, while readDictionary gets the text by name from the file
// system, so only the tests of the latter need the PListFiles fixture. Reading does not fail
// loudly: bad input gives an empty map and one line on stderr that names the source. The values
// are just as lenient, since each as... call returns some default when the kind does not fit.
constexpr const char* kAllKinds = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>name</key><string>成语故事</string>
  <key>count</key><integer>-42</integer>
  <key>rate</key><real>0.25</real>
  <key>on</key><true/>
  <key>off</key><false/>
  <key>when</key><date>2024-01-02T03:04:05Z</date>
  <key>blob</key><data>AAEC</data>
  <key>list</key><array><integer>1</integer><string>two</string><dict><key>k</key><real>3</real></dict></array>
  <key>nested</key><dict><key>inner</key><dict><key>deep</key><string>x</string></dict></dict>
  <key>empty</key><string></string>
</dict></plist>)";

TEST(PListParse, ReadsEveryKindAndNesting) {
  ValueMap m = plist::parseDictionary(kAllKinds, "all");
  EXPECT_EQ(m["name"].asString(), "成语故事");
  EXPECT_EQ(m["count"].asInt(), -42);
  EXPECT_DOUBLE_EQ(m["rate"].asDouble(), 0.25);
  EXPECT_TRUE(m["on"].asBool());
  EXPECT_FALSE(m["off"].asBool());
  // asBool is false for a null value too, so only the stored kind proves that the false element
  // was really read.
  EXPECT_TRUE(std::holds_alternative<bool>(m["off"].v));
  // Dates and data have no kind of their own here: both come back as the text inside the element.
  EXPECT_EQ(m["when"].asString(), "2024-01-02T03:04:05Z");
  EXPECT_EQ(m["blob"].asString(), "AAEC");
  const ValueVector& list = m["list"].asVector();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].asInt(), 1);
  EXPECT_EQ(list[1].asString(), "two");
  EXPECT_DOUBLE_EQ(list[2].asMap().at("k").asDouble(), 3);
  EXPECT_EQ(m["nested"].asMap().at("inner").asMap().at("deep").asString(), "x");
  // This has to come before the lookup below, because operator[] would insert a missing key and
  // its null value also reads as an empty string.
  EXPECT_TRUE(m.count("empty"));
  EXPECT_EQ(m["empty"].asString(), "");
}

TEST(PListParse, AcceptsABareTopLevelDict) {
  ValueMap m = plist::parseDictionary("<dict><key>a</key><string>b</string></dict>", "bare");
  EXPECT_EQ(m["a"].asString(), "b");
}

TEST(PListWrite, RoundTripsThroughTheReader) {
  ValueMap m;
  // The ampersand and the angle brackets are markup in XML, so they survive only if the writer
  // escapes them.
  m["s"].v = std::string("诗 & <verse>");
  m["i"].v = 1234567890123LL;
  m["d"].v = 0.1;
  m["b"].v = true;
  ValueVector arr;
  arr.push_back(Value{std::string("a")});
  arr.push_back(Value{ValueMap{{"x", Value{2LL}}}});
  m["arr"].v = arr;
  ValueMap back = plist::parseDictionary(plist::writeDictionary(m), "round trip");
  EXPECT_EQ(back["s"].asString(), "诗 & <verse>");
  // The number does not fit 32 bits and asInt would saturate it, so the stored long long is read
  // directly.
  EXPECT_EQ(std::get<long long>(back["i"].v), 1234567890123LL);
  EXPECT_EQ(std::get<double>(back["d"].v), 0.1);  // shortest form still reads back exactly
  EXPECT_TRUE(back["b"].asBool());
  ASSERT_EQ(back["arr"].asVector().size(), 2u);
  EXPECT_EQ(back["arr"].asVector()[1].asMap().at("x").asInt(), 2);
}

struct ConversionCase {
  const char* name;
  Value value;
  std::string asString;
  int asInt;
  double asDouble;
  bool asBool;
};

// Fractions are cut towards zero, so 2.75 gives 2. Text that is no number counts as 0 and false,
// except that "true" is true while its number stays 0. NaN goes the other way: its integer is 0
// but it is true.
TEST(PListValue, ConversionsAreLenient) {
  const ConversionCase cases[] = {
      {"numeric string", Value{std::string("12.5")}, "12.5", 12, 12.5, true},
      {"word string", Value{std::string("abc")}, "abc", 0, 0, false},
      {"true string", Value{std::string("true")}, "true", 0, 0, true},
      {"integer", Value{7LL}, "7", 7, 7, true},
      {"real", Value{2.75}, "2.75", 2, 2.75, true},
      {"false", Value{false}, "false", 0, 0, false},
      {"null", Value{}, "", 0, 0, false},
      // Out of an int's range: saturated, never an undefined conversion.
      {"huge real", Value{1e300}, "1e+300", 2147483647, 1e300, true},
      {"huge negative string", Value{std::string("-5e20")}, "-5e20", -2147483648, -5e20, true},
      {"huge integer", Value{1LL << 40}, "1099511627776", 2147483647, 1099511627776.0, true},
      {"nan string", Value{std::string("nan")}, "nan", 0, std::nan(""), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.value.asString(), c.asString);
    EXPECT_EQ(c.value.asInt(), c.asInt);
    // NaN never equals itself, so the ordinary comparison would fail on a right answer.
    if (std::isnan(c.asDouble))
      EXPECT_TRUE(std::isnan(c.value.asDouble()));
    else
      EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
    EXPECT_EQ(c.value.asBool(), c.asBool);
    EXPECT_TRUE(c.value.asMap().empty());
    EXPECT_TRUE(c.value.asVector().empty());
  }
}

class PListFiles : public WidgetTest {};

TEST_F(PListFiles, ReadsAnAssetThroughTheFileSystem) {
  files().put("data/strData.xml", kAllKinds);
  EXPECT_EQ(plist::readDictionary("data/strData.xml")["count"].asInt(), -42);
}

// The four inputs fail at different points: no file, tags that do not match, a well-formed list
// whose top is an array, and text without any markup.
TEST_F(PListFiles, BadInputGivesAnEmptyMapAndOneLine) {
  files().put("broken.plist", "<plist><dict><key>a</key><string>b</dict>");
  files().put("array.plist", "<plist><array><string>a</string></array></plist>");
  files().put("text.plist", "not xml at all");
  for (const char* name : {"missing.plist", "broken.plist", "array.plist", "text.plist"}) {
    SCOPED_TRACE(name);
    // Captured separately for each name, so the count below belongs to this read alone.
    testing::internal::CaptureStderr();
    ValueMap m = plist::readDictionary(name);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(m.empty());
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(name), std::string::npos) << err;
  }
}

TEST(PListParse, NestingBeyondAnyAssetIsCutWithOneLine) {
  // Deep enough to overflow the stack of a reader that recurses without a limit.
  constexpr int kDepth = 100000;
  std::string xml = "<plist><dict><key>top</key><string>kept</string><key>deep</key>";
  for (int i = 0; i < kDepth; ++i) xml += "<array>";
  for (int i = 0; i < kDepth; ++i) xml += "</array>";
  xml += "</dict></plist>";
  testing::internal::CaptureStderr();
  ValueMap m = plist::parseDictionary(xml, "deep.plist");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(m["top"].asString(), "kept");
  // Only what lies beyond the limit is lost: the outer array is still there, and so is the sibling
  // key read before it.
  EXPECT_TRUE(m["deep"].isVector());
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("deep.plist"), std::string::npos) << err;
}

}  // namespace
}  // namespace widgettest
