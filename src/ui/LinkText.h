#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/canvas/EventSystem.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
}

// A text label that knows its links: each rule finds its matches in the
// characters the text shows (its markup read, never searched), the matches
// are drawn in the rule's colour over the text's own (a colour range of the
// engine's text, never markup laid into the text) and a tap on one hands
// the matched characters to the rule. Rules are tried in the order they
// were added; a later rule's match that overlaps an earlier one's is left
// out. The text is read again whenever it changes.
class LinkText : public engine::Component, public engine::IPointerClickHandler {
 public:
  // Matches as [begin, end) ranges of `shown`, ascending and apart.
  using Matcher =
      std::function<std::vector<std::pair<std::size_t, std::size_t>>(const std::u32string& shown)>;
  using OnLink = std::function<void(const std::string& match)>;
  struct Rule {
    Matcher match;
    engine::Color color;
    OnLink onClick;
  };
  // A found link: its source bytes [begin, end) in the text, its characters
  // (UTF-8) and the rule that found it.
  struct Link {
    int begin = 0;
    int end = 0;
    std::string value;
    std::size_t rule = 0;
  };

  // The address pattern of the notices' bodies.
  static constexpr std::string_view RegexUrl = "https?://(?:[!-~]+\\.)+[!-~]+";
  // The words of a text that open the terms of use.
  static constexpr std::string_view TermsPhrase = "利用規約を表示";
  // The colour the notices draw their addresses in (0, 172, 238).
  static engine::Color UrlColor();

  void AddRule(Rule rule);
  // RegexUrl's addresses in `color`, opened by Utility::OpenWeb on a tap.
  void AddUrlRule(engine::Color color);
  // Every occurrence of the words `phrase` (UTF-8) in `color`, handed to
  // onClick on a tap.
  void AddPhraseRule(std::string_view phrase, engine::Color color, OnLink onClick);
  // The words that open the terms of use (MenuPopup::ShowRiyoukiyaku, read
  // only, no callback) in `color`.
  void AddTermsRule(engine::Color color);

  const std::vector<Link>& links() const { return links_; }
  // The link whose characters cover the point (the text's local frame), or
  // none.
  const Link* LinkAt(engine::Vector2 local) const;
  // Reads the text again now (otherwise at the end of a frame it changed in).
  void Refresh();

  void OnPointerClick(engine::PointerEventData& e) override;

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  engine::Text* text_ = nullptr;
  std::vector<Rule> rules_;
  std::vector<Link> links_;
  std::string scanned_;
  bool scannedRich_ = true;
  bool dirty_ = true;
};

// RegexUrl's matches in `shown`, found in one linear pass: "http://" or
// "https://" and the run of characters '!'..'~' after it, when that run holds
// a '.' that is neither its first nor its last character (the greedy
// pattern then takes the whole run); otherwise nothing starts there.
std::vector<std::pair<std::size_t, std::size_t>> FindUrls(const std::u32string& shown);

// Where `phrase` occurs in `shown`, left to right and apart (an empty phrase
// occurs nowhere).
std::vector<std::pair<std::size_t, std::size_t>> FindPhrase(const std::u32string& shown,
                                                            const std::u32string& phrase);
