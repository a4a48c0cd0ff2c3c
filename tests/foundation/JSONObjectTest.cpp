/*
 * Pins down how JSONObject reads, edits and prints JSON, including much that strict JSON would
 * refuse. Tests parse a short text and compare either the fields of the value or its Print output,
 * which shows structure, order and lost elements at once. Three outcomes are kept apart:
 * unreadable text gives a null value, some errors throw ParseError, and an absent element or field
 * gives an empty pointer. The scalar cases run through one parameterised test, and the last test
 * holds the usual parse against the element-by-element scan.
 */
#include "foundation/JSONObject.h"
#include "foundation/JsonCrossCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace mallowfen {
namespace {

using Type = JSONObject::Type;

std::string RoundTrip(std::string_view text) {
  return JSONObject::Create(text)->Print();
}

// --- Scalars ---

struct ScalarCase {
  const char* text;
  Type type;
  // n and f are both filled for a number of either kind: "12.5" has n = 12 and f = 12.5.
  int64_t n;
  float f;
};

// A case stands in test listings for its text, quoted, with control
// characters escaped (its bytes, addresses included, would differ from run
// to run).
void PrintTo(const ScalarCase& c, std::ostream* os) {
  *os << '"';
  for (const char* p = c.text; *p; ++p) {
    switch (*p) {
      case '\r':
        *os << "\\r";
        break;
      case '\n':
        *os << "\\n";
        break;
      case '\t':
        *os << "\\t";
        break;
      default:
        *os << *p;
    }
  }
  *os << '"';
}

class JSONObjectScalarTest : public testing::TestWithParam<ScalarCase> {};

TEST_P(JSONObjectScalarTest, ParsesKindAndBothNumberFields) {
  const ScalarCase& c = GetParam();
  JSONObjectPtr v = JSONObject::Create(std::string_view(c.text));
  ASSERT_TRUE(v);
  EXPECT_EQ(v->type, c.type) << c.text;
  EXPECT_EQ(v->n, c.n) << c.text;
  EXPECT_FLOAT_EQ(v->f, c.f) << c.text;
}

// The integer part is cut toward zero, so -2.9 gives -2 and -0.5 gives 0. An exponent counts only
// after a decimal point: 1.5e3 is a float, 1e3 is unreadable and gives null. Three quoted words
// are read as numbers, not strings; the infinities become the largest finite values. Near the
// 64-bit limits 9.223372e18f is the float 2^63, the nearest one to the maximum.
INSTANTIATE_TEST_SUITE_P(
    Cases, JSONObjectScalarTest,
    testing::Values(ScalarCase{"", Type::NULL_, 0, 0}, ScalarCase{"   \r\n\t", Type::NULL_, 0, 0},
                    ScalarCase{"Null", Type::NULL_, 0, 0}, ScalarCase{"12", Type::NUMBER, 12, 12},
                    ScalarCase{"-7", Type::NUMBER, -7, -7}, ScalarCase{"+7", Type::NUMBER, 7, 7},
                    ScalarCase{"12.5", Type::FLOAT_NUMBER, 12, 12.5f},
                    ScalarCase{"-0.5", Type::FLOAT_NUMBER, 0, -0.5f},
                    ScalarCase{"-2.9", Type::FLOAT_NUMBER, -2, -2.9f},
                    ScalarCase{"1.5e3", Type::FLOAT_NUMBER, 1500, 1500},
                    ScalarCase{"1e3", Type::NULL_, 0, 0}, ScalarCase{"abc", Type::NULL_, 0, 0},
                    ScalarCase{"1.2.3", Type::NULL_, 0, 0}, ScalarCase{"-", Type::NULL_, 0, 0},
                    ScalarCase{"9223372036854775807", Type::NUMBER,
                               std::numeric_limits<int64_t>::max(), 9.223372e18f},
                    ScalarCase{"-9223372036854775808", Type::NUMBER,
                               std::numeric_limits<int64_t>::min(), -9.223372e18f},
                    // A float beyond the 64-bit range saturates its integer part.
                    ScalarCase{"1.0e30", Type::FLOAT_NUMBER, std::numeric_limits<int64_t>::max(),
                               1e30f},
                    ScalarCase{"\"INFINITY\"", Type::NUMBER, std::numeric_limits<int64_t>::max(),
                               std::numeric_limits<float>::max()},
                    ScalarCase{"\"NEGINFINITY\"", Type::NUMBER, std::numeric_limits<int64_t>::min(),
                               -std::numeric_limits<float>::max()},
                    ScalarCase{"\"NaN\"", Type::NUMBER, 0, 0}));

TEST(JSONObject, WordsAreCaseInsensitiveAndTrimmed) {
  auto t = JSONObject::Create(" true\n");
  EXPECT_TRUE(t->IsBool());
  EXPECT_TRUE(t->b);
  auto f = JSONObject::Create("FaLsE");
  EXPECT_TRUE(f->IsBool());
  EXPECT_FALSE(f->b);
  EXPECT_TRUE(JSONObject::Create(static_cast<const char*>(nullptr))->IsNull());
}

TEST(JSONObject, StrictModeWantsABracket) {
  EXPECT_TRUE(JSONObject::Create("12", -2, false, true)->IsNull());
  EXPECT_TRUE(JSONObject::Create(" [1]", -2, false, true)->IsArray());
}

// --- Strings ---

TEST(JSONObject, UnescapesStringsAndPrintsThemBack) {
  auto v = JSONObject::Create(R"("a\"b\\c\/d\b\f\n\r\t\u00e9")");
  ASSERT_TRUE(v->IsString());
  EXPECT_EQ(v->str, "a\"b\\c/d\b\f\n\r\t\xC3\xA9");
  // Printing is not the exact reverse: the slash comes back without its backslash and the hex
  // digits in capitals.
  EXPECT_EQ(v->Print(), R"("a\"b\\c/d\b\f\n\r\t\u00E9")");
}

TEST(JSONObject, SurrogatePairsBothWays) {
  // U+1F600 and a CJK letter, escaped in the text.
  auto v = JSONObject::Create(R"("\uD83D\uDE00\u65e5")");
  EXPECT_EQ(v->str, "\xF0\x9F\x98\x80\xE6\x97\xA5");
  // U+1F600 less 0x10000 is 0xF600; its upper ten bits, 0x3D, give D83D and its lower ten, 0x200,
  // give DE00.
  EXPECT_EQ(v->Print(), R"("\uD83D\uDE00\u65E5")");
  // Raw UTF-8 in the text is kept as is and escaped on print.
  EXPECT_EQ(RoundTrip("\"\xE6\x97\xA5\xE6\x9C\xAC\""), R"("\u65E5\u672C")");
}

TEST(JSONObject, LoneSurrogatesBecomeReplacementCharacters) {
  EXPECT_EQ(JSONObject::Create(R"("\uD83Dx")")->str, "\xEF\xBF\xBDx");
  EXPECT_EQ(JSONObject::Create(R"("\uDE00")")->str, "\xEF\xBF\xBD");
  // The escape after a lone high surrogate must not be swallowed: it still gives its A. The
  // literal is split because \xBDA would be read as one hex escape.
  EXPECT_EQ(JSONObject::Create(R"("\uD83D\u0041")")->str,
            "\xEF\xBF\xBD"
            "A");
}

TEST(JSONObject, EncodeJsStringEscapesEverythingOutsidePrintableAscii) {
  EXPECT_EQ(JSONObject::EncodeJsString("a/b~\x7F"), "a/b~\x7F");
  EXPECT_EQ(JSONObject::EncodeJsString(std::string("\x01\x1F", 2)), "\\u0001\\u001F");
  // The length is needed, as a string made from the bare pointer would stop at the NUL and be
  // empty.
  EXPECT_EQ(JSONObject::EncodeJsString(std::string("\0", 1)), "\\u0000");
  // Invalid UTF-8 bytes are written as U+FFFD, one per byte.
  EXPECT_EQ(JSONObject::EncodeJsString("\xFFx\xC3"), "\\uFFFDx\\uFFFD");
  // So are overlong forms, surrogates and code points past U+10FFFF.
  EXPECT_EQ(JSONObject::EncodeJsString("\xC0\xAF"), "\\uFFFD\\uFFFD");
  // These bytes would decode to U+D800, the next case to U+110000. The last case is U+10FFFF, the
  // highest code point, and must come out as a pair.
  EXPECT_EQ(JSONObject::EncodeJsString("\xED\xA0\x80"), "\\uFFFD\\uFFFD\\uFFFD");
  EXPECT_EQ(JSONObject::EncodeJsString("\xF4\x90\x80\x80"), "\\uFFFD\\uFFFD\\uFFFD\\uFFFD");
  EXPECT_EQ(JSONObject::EncodeJsString("\xF4\x8F\xBF\xBF"), "\\uDBFF\\uDFFF");
}

TEST(JSONObject, EmptyStringIsNotNull) {
  auto v = JSONObject::Create("\"\"");
  EXPECT_TRUE(v->IsString());
  EXPECT_EQ(v->str, "");
}

TEST(JSONObject, AbortingErrorsReachTheCaller) {
  // These throw where other bad text quietly turns into null. One such number deep inside spoils
  // the whole parse, so the caller gets no partial tree.
  const char* cases[] = {
      "99999999999999999999",                      // beyond 64 bits
      "-9223372036854775809",                      // just below the minimum
      "{\"a\":1,\"b\":[1,99999999999999999999]}",  // anywhere in the tree
      R"("\q")",                                   // unknown escape
      R"("\u12")",                                 // incomplete \u
      R"("\u12G4")",                               // not hex, in each place
      R"("\uG234")",
      R"("ab\u1G34")",
      R"("\u123G")",
      R"("\u123 ")",
      "\"",  // a lone double quote
  };
  for (const char* text : cases) {
    EXPECT_THROW(JSONObject::Create(text), JSONObject::ParseError) << text;
  }
}

TEST(JSONObject, DeepNestingFailsInsteadOfOverflowingTheStack) {
  std::string deep(2000, '[');
  deep += std::string(2000, ']');
  EXPECT_THROW(JSONObject::Create(deep), JSONObject::ParseError);
  // Nesting within the limit parses; printing stops below MAX_DEPTH levels.
  std::string ok(200, '[');
  ok += std::string(200, ']');
  auto v = JSONObject::Create(ok);
  EXPECT_TRUE(v->IsArray());
  std::string printed = v->Print();
  // 200 levels go in and 101 come out, so printed text cannot stand for the whole of a deeper
  // tree.
  EXPECT_EQ(printed, std::string(101, '[') + std::string(101, ']'));
}

// --- Containers ---

TEST(JSONObject, ParsesNestedContainersAndPrintsCompactly) {
  const char* text = " { \"a\" : 1 ,\n \"b\" : [ true , \"x\" , null , { } , [ ] ] , \"c\":2.5 } ";
  auto v = JSONObject::Create(text);
  ASSERT_TRUE(v->IsObject());
  EXPECT_EQ(v->Count(), 3);
  EXPECT_EQ(v->Print(), R"({"a":1,"b":[true,"x",null,{},[]],"c":2.5})");
  auto arr = v->GetField("b");
  ASSERT_TRUE(arr);
  EXPECT_EQ(arr->Count(), 5);
  EXPECT_TRUE((*arr)[2]->IsNull());
  // An index out of range gives an empty pointer, unlike element 2, which is a value of kind null.
  // Callers have to check the pointer before using it.
  EXPECT_FALSE((*arr)[5]);
  EXPECT_FALSE((*arr)[-1]);
  EXPECT_EQ(JSONObject::Create("12")->Count(), -1);
}

TEST(JSONObject, KeysAreKeptRawInOrderWithDuplicates) {
  auto v = JSONObject::Create(R"({"a":1,"a\u00e9\"":5,"a":2})");
  ASSERT_EQ(v->Count(), 3);
  // The escapes in a key stay as written, not decoded as in a string value, so Print must copy
  // keys without escaping them again.
  EXPECT_EQ((*v->keys)[1], R"(a\u00e9\")");
  EXPECT_EQ(v->GetInt("a", 0), 1);
  EXPECT_EQ(v->Print(), R"({"a":1,"a\u00e9\"":5,"a":2})");
  // SetField takes out the first "a" (the 1) and appends the new value at the end; the duplicate 2
  // stays. RemoveField then takes the first one left, the 2, and 3 remains.
  v->SetField("a", 3);
  EXPECT_EQ(v->Print(), R"({"a\u00e9\"":5,"a":2,"a":3})");
  v->RemoveField("a");
  EXPECT_EQ(v->Print(), R"({"a\u00e9\"":5,"a":3})");
}

TEST(JSONObject, LenientScannerEdgeCases) {
  struct Case {
    const char* text;
    const char* printed;
  };
  // An element is taken only when a comma or the closing bracket ends it, which is why cut-off
  // text loses its last one. In the last case the quote never closes, so the comma and the bracket
  // belong to the string and nothing is taken at all.
  const Case cases[] = {
      {"{\"a\":1,\"b\":2", "{\"a\":1}"},  // unclosed: the last element is lost
      {"[1,2", "[1]"},
      {"[1,2]abc", "[1,2]"},      // letters after the closing bracket
      {"[1,,2]", "[1,2]"},        // empty elements are skipped
      {"[1,x,2]", "[1,null,2]"},  // unreadable element gives null
      {"[1,1e3]", "[1,null]"},
      {"{\"a\":[1,{\"b\":\"]\"}]}", "{\"a\":[1,{\"b\":\"]\"}]}"},  // brackets in strings
      {"[\"a\\\"]\"]", "[\"a\\\"]\"]"},  // an escaped quote does not close
      {"[\"unclosed,1]", "[]"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RoundTrip(c.text), c.printed) << c.text;
}

// The shape a server's reply must have, which the lenient parse above does
// not ask for.
TEST(JSONObject, IsWholeObjectWantsOneObjectThatCloses) {
  struct Case {
    const char* text;
    bool whole;
  };
  // Only quotes, brackets and what stands outside the object are judged: {"a":1,} passes, while
  // {"a":[1}] fails because its brackets close in the wrong order. Whitespace may surround the
  // object, but a second object or a letter may not.
  const Case cases[] = {
      {"{}", true},
      {" \r\n{\"resultType\":0}\t ", true},
      {R"({"a":[1,{"b":"]}"}],"c":"{"})", true},  // brackets in strings
      {R"({"a":"\"}"})", true},                   // an escaped quote does not close
      {R"({"a":"b\\"})", true},                   // an escaped backslash before the quote
      {R"({"a":1,})", true},                      // the values are the parse's business
      {R"({"resultType":0,"r)", false},           // cut inside a key
      {R"({"resultType":0,"a":[1,2)", false},     // cut inside an array
      {R"({"a":"}")", false},                     // the quote never closes
      {"[[[[[[[[", false},
      {"[]", false},
      {"[{}]", false},
      {R"("resultType")", false},
      {"0", false},
      {"", false},
      {"{", false},
      {R"({"a":1}})", false},
      {R"({"a":[1}])", false},
      {R"({"a":1}{"b":2})", false},
      {R"({"a":1} x)", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(JSONObject::IsWholeObject(c.text), c.whole) << c.text;
}

TEST(JSONObject, MaxDepthBakesOrDropsDeeperLevels) {
  // -1: this level's elements are kept as text (or left out).
  auto baked = JSONObject::Create("{\"a\":[1, 2],\"b\":3}", -1, true);
  EXPECT_EQ(baked->Print(), "{\"a\":[1, 2],\"b\":3}");
  EXPECT_EQ(baked->GetField("a")->type, Type::BAKED);
  EXPECT_EQ(JSONObject::Create("{\"a\":[1, 2]}", -1, false)->Print(), "{}");
  // Deeper levels are left out: baking is not handed down.
  auto dropped = JSONObject::Create("{\"a\":[1,2],\"b\":{\"c\":1}}", 0, true);
  // Depth 0 keeps the containers one level down but not their contents, so a and b are there and
  // empty.
  EXPECT_EQ(dropped->Print(), "{\"a\":[],\"b\":{}}");
}

// --- Getters ---

TEST(JSONObject, PresentKeyBeatsDefaultWhateverItsKind) {
  auto v = JSONObject::Create(
      R"({"nul":null,"s":"5","f":2.9,"nf":-2.9,"big":4294967297,"t":true,"e":"","i":7})");
  // Kinds are not converted: the string "5" read as an int gives 0, and the number 7 read as a
  // bool gives false, even though the default is true. Only numbers pass from float to int and
  // back, with the fraction cut off.
  EXPECT_EQ(v->GetInt("nul", 7), 0);
  EXPECT_EQ(v->GetString("nul", "dflt"), std::nullopt);
  EXPECT_EQ(v->GetInt("s", 7), 0);
  EXPECT_EQ(v->GetString("s", std::nullopt), "5");
  EXPECT_EQ(v->GetInt("f", 0), 2);
  EXPECT_EQ(v->GetInt("nf", 0), -2);
  EXPECT_EQ(v->GetLong("f", 0), 2);
  EXPECT_FLOAT_EQ(v->GetFloat("i", 0), 7.0f);
  // 4294967297 is 2^32 + 1, so 1 is left; a whole number is cut, while a float too large for an
  // int is clamped (see FloatToIntegerConversionsSaturate).
  EXPECT_EQ(v->GetInt("big", 0), 1);  // the low 32 bits
  EXPECT_EQ(v->GetLong("big", 0), 4294967297);
  EXPECT_EQ(v->GetBool("t", false), true);
  EXPECT_EQ(v->GetBool("i", true), false);
  EXPECT_EQ(v->GetString("e", "dflt"), "");
  EXPECT_EQ(v->GetString("i", "dflt"), std::nullopt);
  // Absent keys, and any key on a non-object, give the default.
  EXPECT_EQ(v->GetInt("missing", 7), 7);
  EXPECT_EQ(v->GetString("missing", "dflt"), "dflt");
  EXPECT_EQ(v->GetString("missing", std::nullopt), std::nullopt);
  EXPECT_FALSE(v->GetField("missing"));
  EXPECT_TRUE(v->GetField("nul"));  // a JSON null is a value, not an absent key
  EXPECT_EQ(JSONObject::Create("[1]")->GetInt("0", 7), 7);
  // Keys compare exactly.
  EXPECT_FALSE(v->HasField("I"));
}

TEST(JSONObject, FloatToIntegerConversionsSaturate) {
  auto v = JSONObject::Create(R"({"big":1.0e30,"small":-1.0e30})");
  // Converting a float outside the target's range is undefined in C++, so the getters must clamp
  // before they cast.
  EXPECT_EQ(v->GetInt("big", 0), std::numeric_limits<int>::max());
  EXPECT_EQ(v->GetInt("small", 0), std::numeric_limits<int>::min());
  EXPECT_EQ(v->GetLong("small", 0), std::numeric_limits<int64_t>::min());
  // NaN is put in through AddField, as the quoted text "NaN" parses to a NUMBER that already holds
  // 0.
  auto nan = JSONObject::Create();
  nan->AddField("x", std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(nan->GetInt("x", 5), 0);
  EXPECT_EQ(nan->GetLong("x", 5), 0);
}

// --- Editing and printing ---

TEST(JSONObject, AddFieldTurnsAnArrayIntoAnObject) {
  auto v = JSONObject::Create("[10,20]");
  v->AddField("x", 1);
  EXPECT_TRUE(v->IsObject());
  EXPECT_EQ(v->Print(), R"({"0":10,"1":20,"x":1})");
}

TEST(JSONObject, AddTurnsAnyValueIntoAnArray) {
  auto v = JSONObject::Create("{\"a\":1}");
  v->Add(std::string("s"));
  v->Add(JSONObjectPtr());  // ignored
  EXPECT_EQ(v->Print(), R"([1,"s"])");
  auto n = JSONObject::Create(5);
  n->Add(true);
  EXPECT_EQ(n->Print(), "[true]");
}

TEST(JSONObject, StringLiteralArgumentsAreStringsNotBools) {
  auto v = JSONObject::Create(Type::OBJECT);
  // A literal converts to bool by a built-in conversion, which C++ prefers to building a
  // std::string. Without an overload for const char* this field would print as true.
  v->AddField("name", "text");
  v->AddField("flag", true);
  v->AddField("num", 3);
  v->AddField("big", int64_t{1} << 40);
  v->AddField("half", 0.5);
  v->AddField("null", JSONObject::Create());
  v->AddField("skipped", JSONObjectPtr());
  EXPECT_EQ(v->Print(),
            R"({"name":"text","flag":true,"num":3,"big":1099511627776,"half":0.5,"null":null})");
  EXPECT_EQ(v->GetString("name", ""), "text");
}

TEST(JSONObject, FloatNumberText) {
  struct Case {
    float value;
    const char* text;
  };
  // Very large and very small values switch to an exponent with at least two digits: 1.5e-7
  // becomes 1.5E-07, while 0.0001 stays plain. JSON has no infinity or NaN, so those go out as the
  // quoted words that the parser takes as numbers.
  const Case cases[] = {
      {3.0f, "3"},
      {0.1f, "0.1"},
      {-2.5f, "-2.5"},
      {1500.0f, "1500"},
      {1e20f, "1E+20"},
      {1.5e-7f, "1.5E-07"},
      {0.0001f, "0.0001"},
      {123456.7f, "123456.7"},
      {3.4028235e38f, "3.4028235E+38"},
      {std::numeric_limits<float>::infinity(), "\"INFINITY\""},
      {-std::numeric_limits<float>::infinity(), "\"NEGINFINITY\""},
      {std::numeric_limits<float>::quiet_NaN(), "\"NaN\""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(JSONObject::Create(c.value)->Print(), c.text) << c.text;
  // An integral float reads back as an integer; others as the same float.
  EXPECT_EQ(JSONObject::Create(JSONObject::Create(2.0f)->Print())->type, Type::NUMBER);
  // Equality is exact here: the printed digits must be enough to give the same float again.
  for (float x : {0.1f, 1.0f / 3.0f, 123.456f, -7.25e-3f}) {
    auto back = JSONObject::Create(JSONObject::Create(x)->Print());
    EXPECT_EQ(back->type, Type::FLOAT_NUMBER);
    EXPECT_EQ(back->f, x);
  }
}

TEST(JSONObject, PrettyPrintIndentsWithTabs) {
  auto v = JSONObject::Create(R"({"a":[1,2],"b":{}})");
  EXPECT_EQ(v->Print(true), "{\n\t\"a\":[\n\t\t1,\n\t\t2\n\t],\n\t\"b\":{}\n}");
}

TEST(JSONObject, ClearResetsEverything) {
  auto v = JSONObject::Create(R"({"a":1})");
  v->Clear();
  EXPECT_TRUE(v->IsNull());
  EXPECT_EQ(v->Count(), 0);
  EXPECT_EQ(v->Print(), "null");
}

TEST(JSONObject, IteratesChildren) {
  auto v = JSONObject::Create("[1,2,3]");
  int64_t sum = 0;
  for (const JSONObjectPtr& e : *v)
    sum += e->n;
  EXPECT_EQ(sum, 6);
  int count = 0;
  auto scalar = JSONObject::Create("5");
  for ([[maybe_unused]] const JSONObjectPtr& e : *scalar)
    ++count;
  EXPECT_EQ(count, 0);
}

TEST(JSONObject, LongKindPrintsNothing) {
  auto v = JSONObject::Create(Type::ARRAY);
  v->Add(JSONObject::Create(Type::LONG));
  v->Add(1);
  EXPECT_EQ(v->Print(), "[,1]");
}

}  // namespace
}  // namespace mallowfen

namespace mallowfen {
namespace {

// The single-pass parse must give exactly what the element-by-element scan
// gives, for plain JSON and for every kind of malformed text.
TEST(JSONObject, FastParseAgreesWithTheScan) {
  // 99999999999999999999 and \q stand once in a closed list and once in an unclosed one, where the
  // scan loses the last element, so both ways must agree on whether that element is read at all.
  const char* cases[] = {
      R"({"a":1,"b":[true,"x",null,{},[]],"c":2.5,"d":"\u00e9\"","e":{"f":[1,[2,[3]]]}})",
      R"( [ 1 , 2 ,	"three" ] )",
      R"({"a":1,})",
      R"([1,,2])",
      R"([1 2])",
      R"([TRUE,Null,FALSE])",
      R"(["INFINITY","NEGINFINITY","NaN","INF"])",
      R"({"a":1}}])",
      R"([1}x)",
      R"({"a" 1})",
      R"({a:1})",
      R"({"a":1,"a":2})",
      R"([1,99999999999999999999)",
      R"([1,99999999999999999999])",
      R"([1,"\q")",
      R"([1,"\q"])",
      R"(["a\"]"])",
      R"([-,+1,1.,.5,-.5e-3,1e3,0x10])",
      R"({"k":"v"  "w"})",
      R"({"k\"ey":"v"})",
      R"([[[[[[[[[[]]]]]]]]]])",
      R"([tr"ue"])",
      R"({"a":[1,2}})",
      "{\"a\":\"\xE6\x97\xA5\"}",
      "[\"\\uD83D\\uDE00\",\"\\uD83D\"]",
  };
  for (const char* text : cases)
    ExpectFastAndScanningAgree(text);
}

}  // namespace
}  // namespace mallowfen
