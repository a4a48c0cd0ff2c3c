// Links in a text: found in what the text shows, coloured without markup,
// opened on a tap.
#include "ui/LinkText.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>
#include <vector>

#include "engine/canvas/Text.h"
#include "engine/canvas/UiRectMath.h"
#include "engine/scene/Node.h"
#include "engine/text/Utf8.h"
#include "ui/Layout.h"
#include "ui/PopupFixture.h"
#include "ui/PopupKinds.h"

namespace {

// Decodes UTF-8 into one element per code point, the unit in which FindUrls and FindPhrase count.
// DecodeUtf8 moves i past the character it read, which is what ends the loop.
std::u32string U32(const std::string& s) {
  std::u32string out;
  std::size_t i = 0;
  while (i < s.size())
    out.push_back(engine::DecodeUtf8(s, i));
  return out;
}

// The matches of FindUrls as the texts they cover.
std::vector<std::string> Urls(const std::string& shown) {
  std::u32string chars = U32(shown);
  std::vector<std::string> out;
  // Each match is a half-open range of code point indices, so b is one past the last character.
  for (auto [a, b] : FindUrls(chars)) {
    std::string s;
    for (std::size_t k = a; k < b; ++k)
      engine::AppendUtf8(s, chars[k]);
    out.push_back(s);
  }
  return out;
}

TEST(FindUrls, TakesWhatThePatternTakes) {
  struct Case {
    const char* text;
    std::vector<std::string> urls;
  };
  const Case cases[] = {
      {"https://a.b/c", {"https://a.b/c"}},
      {"see http://a.b then", {"http://a.b"}},
      {"a.b", {}},
      {"ftp://a.b", {}},
      {"https://ab", {}},
      {"https://.ab", {}},
      {"https://ab.", {}},
      {"https://a.b.", {"https://a.b."}},
      {"https://ab https://c.d", {"https://c.d"}},
      {"xhttps://a.b", {"https://a.b"}},
      {"HTTPS://a.b", {}},
      {"詳しくはhttps://velt36.example/n/9をご覧ください", {"https://velt36.example/n/9"}},
      {"https://a.b/c https://d.e", {"https://a.b/c", "https://d.e"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Urls(c.text), c.urls);
  }
}

TEST(FindUrls, EqualsTheRegularExpressionOnShortTexts) {
  // Every text of up to six characters over an alphabet that holds the
  // pattern's turning points, against the standard library's matcher.
  const std::string alphabet = "h.:/ps";
  const std::regex re{std::string(LinkText::RegexUrl)};
  // The fixed seed gives the same texts on every run, so a failure can be repeated.
  std::mt19937_64 random(36);
  for (int round = 0; round < 4000; ++round) {
    std::string text = "http";
    if (round % 2) text += "s";
    text += "://";
    // Zero to six characters follow the scheme, which odd rounds make https and even rounds http.
    const int extra = static_cast<int>(random() % 7);
    for (int k = 0; k < extra; ++k)
      text += alphabet[random() % alphabet.size()];
    // Every third round holds the text twice with a space between, so that the search also has to
    // carry on correctly after a first match or a first miss.
    if (round % 3 == 0) text = "x " + text + " " + text;
    std::vector<std::string> expected;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
         ++it)
      expected.push_back(it->str());
    SCOPED_TRACE(text);
    ASSERT_EQ(Urls(text), expected);
  }
}

// Ranges are half-open and counted in characters: the phrase has seven, so after one leading
// letter it covers 1 to 8. Matches don't overlap, so "aa" in "aaaa" is found at 0 and 2 but not at
// 1. An empty phrase matches nothing.
TEST(FindPhrase, FindsEachOccurrenceApart) {
  const std::u32string phrase = U"利用規約を表示";
  EXPECT_EQ(FindPhrase(U"利用規約を表示", phrase),
            (std::vector<std::pair<std::size_t, std::size_t>>{{0, 7}}));
  EXPECT_EQ(FindPhrase(U"a利用規約を表示b利用規約を表示", phrase),
            (std::vector<std::pair<std::size_t, std::size_t>>{{1, 8}, {9, 16}}));
  EXPECT_TRUE(FindPhrase(U"利用規約を表", phrase).empty());
  EXPECT_TRUE(FindPhrase(U"aaa", U"").empty());
  EXPECT_EQ(FindPhrase(U"aaaa", U"aa"),
            (std::vector<std::pair<std::size_t, std::size_t>>{{0, 2}, {2, 4}}));
}

// Dots are address characters as well as the required separator, so the whole run is a single
// match. At this length the search has to stay close to linear: rescanning the rest from each
// position would take around 2^39 steps.
TEST(FindUrls, AMebibyteOfDotsIsOneAddress) {
  std::u32string text = U"https://";
  text.append(std::size_t{1} << 20, U'.');
  auto found = FindUrls(text);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].first, 0u);
  EXPECT_EQ(found[0].second, text.size());
  // Schemes without a dotted run, a mebibyte of them, are no address.
  std::u32string schemes;
  // Seven characters are added at a time, so the text ends slightly over the limit, at 1048579
  // characters.
  while (schemes.size() < (std::size_t{1} << 20))
    schemes += U"http://";
  EXPECT_TRUE(FindUrls(schemes).empty());
}

class LinkTextTest : public PopupFixture {
 protected:
  // Makes a label with the address rule already set and keeps its LinkText in linkText, so that a
  // test can read the links or add further rules. Links and colour spans are read only after a
  // step.
  engine::Text& MakeText(const std::string& s) {
    engine::Text& text = ui::Label(*canvas, "body", {.size = {600, 200}}, 24, s);
    text.alignment = engine::TextAnchor::UpperLeft;
    auto& links = text.node().AddComponent<LinkText>();
    links.AddUrlRule(LinkText::UrlColor());
    linkText = &links;
    return text;
  }
  // The screen point at the middle of the character at source byte `src`.
  engine::Vector2 ScreenOf(const engine::Text& text, int src) {
    // Characters are looked up by exact source index, so src has to be the first byte of a
    // character that is laid out; a byte inside a tag or in the middle of a kana finds nothing.
    for (const auto& c : text.GetCharacterRects()) {
      if (c.sourceIndex != src) continue;
      return engine::LocalToScreen(text.node()).Apply(c.rect.center());
    }
    ADD_FAILURE() << "no character at " << src;
    // ADD_FAILURE only records the failure and doesn't return, so a value is still needed here.
    return {};
  }
  LinkText* linkText = nullptr;
};

TEST_F(LinkTextTest, LinksInsideMarkupAreColouredByRangeAndTheTextKeepsItsTags) {
  const std::string body = "<color=#FF0000>https://a.b/c</color> と a.b";
  engine::Text& text = MakeText(body);
  ui.Step();
  EXPECT_EQ(text.text, body);  // no markup laid in
  ASSERT_EQ(linkText->links().size(), 1u);
  EXPECT_EQ(linkText->links()[0].value, "https://a.b/c");
  // Spans count bytes of the source with its tags. The opening tag takes 15 bytes and the address
  // 13, so the span runs from 15 to 28. The later "a.b" has no scheme and gets none.
  const int begin = static_cast<int>(body.find("https"));
  ASSERT_EQ(text.colorSpans.size(), 1u);
  EXPECT_EQ(text.colorSpans[0].begin, begin);
  EXPECT_EQ(text.colorSpans[0].end, begin + 13);
  EXPECT_EQ(text.colorSpans[0].color, engine::Color::FromRGBA8(0, 172, 238));

  // New text makes the old links and spans stale; one step is enough for both to be dropped.
  text.text = "なし";
  ui.Step();
  EXPECT_TRUE(linkText->links().empty());
  EXPECT_TRUE(text.colorSpans.empty());
}

TEST_F(LinkTextTest, ATapOnALinkOpensItAndATapBesideItDoesNot) {
  const std::string body = "https://velt36.example/n/9 と www.velt36.example";
  engine::Text& text = MakeText(body);
  ui.Step();
  // The first "velt36" is the one inside the full address, at byte 8.
  ui.TapAt(ScreenOf(text, static_cast<int>(body.find("velt36"))));
  ui.Step();
  EXPECT_EQ(urls->opened(), std::vector<std::string>{"https://velt36.example/n/9"});
  // Emptied so that the last check sees only what the second tap opened.
  urls->Clear();
  ui.TapAt(ScreenOf(text, static_cast<int>(body.find("www"))));
  ui.Step();
  EXPECT_TRUE(urls->opened().empty());
}

TEST_F(LinkTextTest, TheTermsWordsOpenTheTermsAndAnAddressBeforeThemStaysAnAddress) {
  const std::string body =
      "詳しくは https://velt36.example/p をご覧のうえ利用規約を表示してください";
  // The terms popup as a stand-in that records whether consent was asked.
  bool consent = true;
  int opened = 0;
  // The first function builds the popup's node, the second receives the arguments it was opened
  // with. This one notes the consent flag and expects no callback.
  manager->templates.Register<popup::Riyoukiyaku>(
      engine::Template<AbstractPopup>{"Riyoukiyaku",
                                      [](engine::Node& root) -> AbstractPopup& {
                                        ui::Image(root, "bg", {.size = {300, 200}}, nullptr);
                                        return root.AddComponent<AbstractPopup>();
                                      }},
      [&](AbstractPopup&, std::string, bool c, PopupYesNoDelegate cb) {
        consent = c;
        ++opened;
        EXPECT_FALSE(cb);
      });
  engine::Text& text = MakeText(body);
  // Adds to the address rule from MakeText rather than replacing it, so both kinds of link are
  // found below.
  linkText->AddTermsRule(LinkText::UrlColor());
  ui.Step();
  ASSERT_EQ(linkText->links().size(), 2u);
  EXPECT_EQ(linkText->links()[0].value, "https://velt36.example/p");
  EXPECT_EQ(linkText->links()[1].value, "利用規約を表示");
  ASSERT_EQ(text.colorSpans.size(), 2u);
  // Again a byte offset: the text before the phrase takes 13 bytes up to the address, 24 for the
  // address, and 19 for a space and six kana or kanji, so the span begins at 56.
  EXPECT_EQ(text.colorSpans[1].begin, static_cast<int>(body.find("利用規約")));
  ui.TapAt(ScreenOf(text, static_cast<int>(body.find("規約"))));
  ui.Step();
  // The phrase opens a popup inside the game and must not reach the URL opener.
  EXPECT_TRUE(urls->opened().empty());
  EXPECT_EQ(opened, 1);
  EXPECT_FALSE(consent);
  EXPECT_TRUE(ui.IsActive("Canvas/MenuPopup/Riyoukiyaku"));
}

}  // namespace
