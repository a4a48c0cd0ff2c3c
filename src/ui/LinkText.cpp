/*
 * Finds links in the text of the node's Text component, colours them and runs an action when one
 * is tapped. Each rule joins a matcher, a colour and a callback; LateUpdate notices a change and
 * calls Refresh, which rebuilds the links and colour spans. Matchers count in shown characters,
 * while links keep byte offsets into the source string, which the spans and the tap test use.
 * OnPointerClick finds the tapped link through LinkAt.
 */
#include "ui/LinkText.h"

#include <algorithm>
#include <utility>

#include "engine/canvas/Text.h"
#include "engine/canvas/UiRectMath.h"
#include "engine/scene/Node.h"
#include "engine/text/Utf8.h"
#include "foundation/Utility.h"
#include "ui/MenuPopup.h"

namespace {

// Visible ASCII only, so a space, a line break or a Japanese character ends a URL.
bool Printable(char32_t c) {
  return c >= U'!' && c <= U'~';
}

// The scheme starting at `i`: its length ("http://" 7, "https://" 8), else 0.
std::size_t SchemeAt(const std::u32string& s, std::size_t i) {
  static constexpr std::u32string_view kHttp = U"http://";
  static constexpr std::u32string_view kHttps = U"https://";
  std::u32string_view rest = std::u32string_view(s).substr(i);
  if (rest.starts_with(kHttps)) return kHttps.size();
  if (rest.starts_with(kHttp)) return kHttp.size();
  return 0;
}

}  // namespace

std::vector<std::pair<std::size_t, std::size_t>> FindUrls(const std::u32string& shown) {
  std::vector<std::pair<std::size_t, std::size_t>> out;
  const std::size_t n = shown.size();
  std::size_t i = 0;
  while (i < n) {
    if (shown[i] != U'h') {
      ++i;
      continue;
    }
    const std::size_t scheme = SchemeAt(shown, i);
    if (scheme == 0) {
      ++i;
      continue;
    }
    // The run after the scheme; the pattern takes it whole when a dot in
    // it is neither its first nor its last character, else nothing starts
    // here, nor anywhere inside the run (its dots are first or last there
    // too).
    const std::size_t runBegin = i + scheme;
    std::size_t runEnd = runBegin;
    std::size_t dot = 0;  // the first dot past the run's first character
    while (runEnd < n && Printable(shown[runEnd])) {
      // 0 can stand for "no dot yet", because a dot accepted here lies past the scheme, at index 8
      // or later.
      if (dot == 0 && shown[runEnd] == U'.' && runEnd > runBegin) dot = runEnd;
      ++runEnd;
    }
    if (dot != 0 && dot + 1 < runEnd) out.emplace_back(i, runEnd);
    i = runEnd;
  }
  return out;
}

std::vector<std::pair<std::size_t, std::size_t>> FindPhrase(const std::u32string& shown,
                                                            const std::u32string& phrase) {
  std::vector<std::pair<std::size_t, std::size_t>> out;
  // An empty phrase would be found at the same position again and again, and the loop below would
  // not end.
  if (phrase.empty()) return out;
  // The search goes on behind each match, so matches never overlap: "aa" is found once in "aaa".
  for (std::size_t at = shown.find(phrase); at != std::u32string::npos;
       at = shown.find(phrase, at + phrase.size()))
    out.emplace_back(at, at + phrase.size());
  return out;
}

engine::Color LinkText::UrlColor() {
  return engine::Color(0, 0.6745098f, 0.93333334f, 1);
}

void LinkText::Awake() {
  text_ = node().GetComponent<engine::Text>();
  // ui::Label and ui::PlainLabel switch this off; a text with links has to receive taps itself.
  if (text_) text_->raycastTarget = true;
}

void LinkText::AddRule(Rule rule) {
  rules_.push_back(std::move(rule));
  // Forces a rescan even when the text has not changed.
  dirty_ = true;
}

void LinkText::AddUrlRule(engine::Color color) {
  AddRule({FindUrls, color, [](const std::string& url) { mallowfen::Utility::OpenWeb(url); }});
}

void LinkText::AddPhraseRule(std::string_view phrase, engine::Color color, OnLink onClick) {
  std::u32string words;
  const std::string utf8(phrase);
  std::size_t i = 0;
  // The matcher compares code points, so the phrase is decoded once here; the loop relies on
  // DecodeUtf8 moving `i` forward.
  while (i < utf8.size())
    words.push_back(engine::DecodeUtf8(utf8, i));
  AddRule({[words](const std::u32string& shown) { return FindPhrase(shown, words); }, color,
           std::move(onClick)});
}

void LinkText::AddTermsRule(engine::Color color) {
  AddPhraseRule(TermsPhrase, color,
                [](const std::string&) { MenuPopup::ShowRiyoukiyaku(false, nullptr); });
}

void LinkText::LateUpdate() {
  if (!text_) return;
  // Compares with what the last Refresh read, so callers may set the text directly without telling
  // this component.
  if (dirty_ || text_->text != scanned_ || text_->supportRichText != scannedRich_) Refresh();
}

void LinkText::Refresh() {
  dirty_ = false;
  links_.clear();
  if (!text_) return;
  scanned_ = text_->text;
  scannedRich_ = text_->supportRichText;
  const std::vector<engine::ShownCharacter> shown = engine::ShownCharacters(scanned_, scannedRich_);
  std::u32string chars;
  chars.reserve(shown.size());
  for (const auto& c : shown)
    chars.push_back(c.character);
  // Shown characters [a, b) taken by a rule so far, in order.
  std::vector<std::pair<std::size_t, std::size_t>> taken;
  for (std::size_t r = 0; r < rules_.size(); ++r) {
    if (!rules_[r].match) continue;
    for (auto [a, b] : rules_[r].match(chars)) {
      // The indexing below needs a < b <= chars.size(), so an empty or out-of-range match is
      // dropped.
      if (a >= b || b > chars.size()) continue;
      // Ranges are half-open: [2, 5) and [5, 8) may both stand, [2, 5) and [4, 8) may not. Rules
      // are tried in the order they were added, so the earlier one wins.
      const bool overlaps = std::any_of(taken.begin(), taken.end(), [a, b](const auto& t) {
        return a < t.second && t.first < b;
      });
      if (overlaps) continue;
      taken.emplace_back(a, b);
      Link link;
      link.begin = shown[a].sourceIndex;
      std::string last;
      engine::AppendUtf8(last, chars[b - 1]);
      // The end lies behind the last character's bytes: a three-byte character at offset 10 gives
      // 13.
      link.end = shown[b - 1].sourceIndex + static_cast<int>(last.size());
      for (std::size_t k = a; k < b; ++k)
        engine::AppendUtf8(link.value, chars[k]);
      link.rule = r;
      links_.push_back(std::move(link));
    }
  }
  // Links were collected rule by rule; this puts them, and the spans made from them, in text
  // order.
  std::sort(links_.begin(), links_.end(),
            [](const Link& x, const Link& y) { return x.begin < y.begin; });
  std::vector<engine::ColorSpan> spans;
  spans.reserve(links_.size());
  for (const Link& link : links_)
    spans.push_back({link.begin, link.end, rules_[link.rule].color});
  text_->colorSpans = std::move(spans);
}

const LinkText::Link* LinkText::LinkAt(engine::Vector2 local) const {
  if (!text_ || links_.empty()) return nullptr;
  for (const engine::CharacterInfo& c : text_->GetCharacterRects()) {
    // The first character whose rect holds the point decides; if it belongs to no link, the tap
    // hits none.
    if (!c.rect.Contains(local)) continue;
    for (const Link& link : links_)
      if (c.sourceIndex >= link.begin && c.sourceIndex < link.end) return &link;
    return nullptr;
  }
  return nullptr;
}

void LinkText::OnPointerClick(engine::PointerEventData& e) {
  engine::Vector2 local;
  if (!engine::ScreenPointToLocalPointInRectangle(node(), e.position, local)) return;
  const Link* link = LinkAt(local);
  if (!link) return;
  // Copied: the rule's callback may change the text and its links.
  const std::string value = link->value;
  const OnLink onClick = rules_[link->rule].onClick;
  // A rule may have no callback; its links are then coloured but do nothing when tapped.
  if (onClick) onClick(value);
}
