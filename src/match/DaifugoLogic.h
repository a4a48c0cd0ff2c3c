#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <vector>

#include "match/DaifugoConst.h"

namespace mallowfen::daifugo {

class Game;
class Player;
struct HandInfoListAccess;

// The legal-hand finder: which hands the player to move may play, given the
// cards held, the cards already selected on screen and the field.
//
// The forms without a FieldState read the field from Game::Instance(); the
// forms with one take it explicitly (the CPU, the tests and the benchmark use
// those). The forms that fill an `out` list clear it first and keep its
// storage, so a caller that reuses one list allocates nothing in steady state.
//
// A hand is read as a set of cards: ids that are not one of the 54 cards (the
// slot 1000 included) and repeated ids are ignored, and the hands come out in
// hand order whatever order the hand was given in.
class DaifugoLogic {
 public:
  DaifugoLogic() = delete;

  using HandType = DaifugoConst::HandType;

  class HandInfoList;

  // The longest hand there can be: stairs over all 15 positions.
  static constexpr int MAX_HAND_CARDS = 15;

  // The card ids of one hand, held inline (a hand never has more than 15).
  class CardList {
   public:
    CardList() = default;
    CardList(std::initializer_list<int> cards);

    const int* begin() const { return cards_.data(); }
    const int* end() const { return cards_.data() + size_; }
    int* begin() { return cards_.data(); }
    int* end() { return cards_.data() + size_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    int operator[](std::size_t i) const { return cards_[i]; }
    int& operator[](std::size_t i) { return cards_[i]; }
    int front() const { return cards_[0]; }
    int back() const { return cards_[size_ - 1]; }
    // False (and nothing appended) when the list already holds 15 ids.
    bool push_back(int cardId);
    void clear() { size_ = 0; }
    std::vector<int> ToVector() const { return {begin(), end()}; }
    operator std::span<const int>() const { return {begin(), end()}; }
    friend bool operator==(const CardList& a, const CardList& b);

   private:
    friend class HandInfoList;  // fills the hands it appends in place
    std::array<int, MAX_HAND_CARDS> cards_{};
    std::uint8_t size_ = 0;
  };

  // One playable hand.
  struct HandInfo {
    CardList cardList;  // in play order; 1000 where a joker is to stand (stairs)
    HandType handType = HandType::UNKNOWN;
    int handCardNum = 0;
    int useJokerCnt = 0;  // entries that are jokers or slots (1000..1002)

    // Appends the id; a joker or slot adds 1 to useJokerCnt. False when full.
    bool AddCard(int cardId);
    // Some entry equals the id, or some entry is the slot and the id a joker.
    bool Contains(int cardId) const;
    // Contains(id) for every id (true for an empty list).
    bool Contains(std::span<const int> cardIds) const;
    // The selection is this hand: same length, every non-joker id contained,
    // and as many jokers as the hand uses. False for a missing selection.
    bool isMatch(const std::vector<int>* selectedCardIdList) const;
    bool isMatch(std::span<const int> selectedCardIdList) const;
    void Dump() const {}
  };

  // Some hands of a HandInfoList, in its order (the singles, the multiples,
  // the stairs). Valid while the list is unchanged.
  class HandInfoRefs {
   public:
    class iterator {
     public:
      using iterator_category = std::forward_iterator_tag;
      using value_type = HandInfo;
      using difference_type = std::ptrdiff_t;
      using pointer = const HandInfo*;
      using reference = const HandInfo&;
      iterator() = default;
      iterator(const std::vector<HandInfo>* hands, const std::uint32_t* at)
          : hands_(hands), at_(at) {}
      const HandInfo& operator*() const { return (*hands_)[*at_]; }
      const HandInfo* operator->() const { return &(*hands_)[*at_]; }
      iterator& operator++() {
        ++at_;
        return *this;
      }
      iterator operator++(int) {
        iterator old = *this;
        ++at_;
        return old;
      }
      friend bool operator==(const iterator& a, const iterator& b) { return a.at_ == b.at_; }

     private:
      const std::vector<HandInfo>* hands_ = nullptr;
      const std::uint32_t* at_ = nullptr;
    };

    HandInfoRefs(const std::vector<HandInfo>& hands, const std::vector<std::uint32_t>& index)
        : hands_(&hands), index_(&index) {}
    std::size_t size() const { return index_->size(); }
    bool empty() const { return index_->empty(); }
    const HandInfo& operator[](std::size_t i) const { return (*hands_)[(*index_)[i]]; }
    iterator begin() const { return {hands_, index_->data()}; }
    iterator end() const { return {hands_, index_->data() + index_->size()}; }
    std::vector<HandInfo> ToVector() const { return {begin(), end()}; }

   private:
    const std::vector<HandInfo>* hands_;
    const std::vector<std::uint32_t>* index_;
  };

  // One legal play as a compact record, as the finder generates it before
  // (and for callers that need no card lists, instead of) a HandInfo.
  // `cards` holds the bits of the cards in the hand mask's layout (see
  // HandMask); a stairs hand that uses slots also has bit 54. A stairs hand
  // runs over `count` positions from `start` of suit `suit`; position p is
  // number p, or 14 - p under revolution (`kakumei`), and the positions in
  // `slotPositions` hold the slot.
  struct Move {
    std::uint64_t cards = 0;
    std::uint16_t slotPositions = 0;
    HandType handType = HandType::UNKNOWN;
    std::uint8_t count = 0;   // handCardNum
    std::uint8_t jokers = 0;  // useJokerCnt: jokers, or slots of a stairs hand
    std::uint8_t suit = 0;    // stairs only
    std::uint8_t start = 0;   // stairs only
    bool kakumei = false;     // stairs only

    // The hand as the lists hold it: cards in play order, 1000 for a slot.
    HandInfo ToHandInfo() const;
    // The same cards written to `ids` (room for MAX_HAND_CARDS); their number.
    int CardIds(int* ids) const;
  };

  // The moves of one search, in the game's order. Reused between searches,
  // it allocates only on its first use.
  class MoveList {
   public:
    // No search can offer more: 54 singles, 742 multiples, 780 stairs.
    static constexpr int kCapacity = 1600;
    int Count() const { return count_; }
    const Move* begin() const { return moves_.data(); }
    const Move* end() const { return moves_.data() + count_; }
    const Move& operator[](std::size_t i) const { return moves_[i]; }
    void Clear() { count_ = 0; }

   private:
    friend class DaifugoLogic;
    friend struct MoveWriter;
    std::vector<Move> moves_;
    int count_ = 0;
  };

  // A set of hands without duplicates, in the order added, with the singles,
  // multiples and stairs also kept apart.
  class HandInfoList {
   public:
    int Count() const { return static_cast<int>(handList_.size()); }
    const std::vector<HandInfo>& handList() const { return handList_; }
    HandInfoRefs singleList() const { return HandInfoRefs(handList_, singleList_); }
    HandInfoRefs multiList() const { return HandInfoRefs(handList_, multiList_); }
    HandInfoRefs kaidanleList() const { return HandInfoRefs(handList_, kaidanleList_); }

    // Adds a hand: other types than SINGLE..SPADE3 are ignored; a multiple is
    // sorted into hand order and dropped when an equal one is already listed;
    // stairs are always added; a single is dropped when some hand already
    // listed starts with the same card.
    void Add(const HandInfo& hand);
    void AddList(const std::vector<HandInfo>* hands);
    void AddList(const HandInfoList* other);
    // The first hand whose isMatch holds; none for a missing selection.
    const HandInfo* FindBySelected(const std::vector<int>* selectedCardList) const;
    // Some hand contains the card / all the cards.
    bool Contains(int cardId) const;
    bool Contains(std::span<const int> cardIds) const;
    // Empties every list, keeping their storage.
    void Clear();
    void Dump() const {}

   private:
    friend class DaifugoLogic;
    friend struct HandInfoListAccess;
    // The bits of a hand's cards (bit 54 for the slot) and two flags, in one
    // word so that it is written and read whole.
    struct Key {
      static constexpr std::uint64_t kUnknown = std::uint64_t{1} << 63;  // some id has no bit
      static constexpr std::uint64_t kInexact = std::uint64_t{1} << 62;  // or some id twice
      std::uint64_t word = 0;
      std::uint64_t cards() const { return word & ~(kUnknown | kInexact); }
      bool known() const { return (word & kUnknown) == 0; }
      // Known, and no id twice: the bits are the hand.
      bool exact() const { return (word & (kUnknown | kInexact)) == 0; }
    };
    static Key KeyOf(std::span<const int> cards);
    // Appends without the duplicate checks (the finder knows it is new).
    void Append(const HandInfo& hand, const Key& key);
    // The same in two steps, for a hand written in place: a new empty hand
    // at the end of handList_, then its registration once it is filled.
    HandInfo& BeginNew() { return handList_.emplace_back(); }
    void CommitNew(const Key& key);
    // Appends the moves' hands, in order, registered as CommitNew would.
    void AppendMoves(const MoveList& moves);

    std::vector<HandInfo> handList_;
    std::vector<std::uint32_t> singleList_;  // positions in handList_
    std::vector<std::uint32_t> multiList_;
    std::vector<std::uint32_t> kaidanleList_;
    std::vector<Key> handKeys_;     // parallel to handList_
    std::uint64_t firstCards_ = 0;  // first cards of the listed hands, as bits
    bool firstCardsExact_ = true;   // every listed first card has a bit
    std::uint64_t allCards_ = 0;    // every card of every listed hand
    bool allCardsKnown_ = true;
  };

  // The part of the match state the finder reads.
  struct FieldState {
    HandType handType = HandType::FREE;
    int handCardNum = 0;
    int handMinNumber = 0;  // 0 on an empty field in normal play, 15 under revolution
    bool isFirstTurn = false;
    bool isKakumei = false;
    std::uint8_t flagShibari = 0;

    bool isShibariNumber() const { return (flagShibari & DaifugoConst::MASK_SHIBARI_NUMBER) != 0; }
    bool isShibariSuite() const { return (flagShibari & DaifugoConst::MASK_SHIBARI_SUITE) != 0; }
    static FieldState FromGame(const Game& game);
  };

  // --- The finder against Game::Instance() ---

  // The legal hands of player.deck that contain the selection (all legal
  // hands when nothing is selected), in the game's order. On the first turn
  // of the match every hand offered holds the diamond 3, and an empty
  // selection list of the caller receives it; a player without it leads
  // freely. A selection with a card the player does not hold (or a card
  // twice) finds nothing; a lone joker on the field is answered by the spade
  // 3 whatever is selected; a selection of jokers alone on an empty field
  // lists every stairs.
  static HandInfoList FindSelectableCards(const Player& player, std::vector<int>* selectedCardList);
  static HandInfoList FindSelectableCardsFree(const Player& player,
                                              std::vector<int>* selectedCardList);
  static HandInfoList FindMultiHand(std::span<const int> cards, int minCardCnt, int maxCardCnt);
  // Every handCardNum-card combination of arrIn, as multiples.
  static HandInfoList MakeMultiHand(std::span<const int> arrIn, int handCardNum);
  static HandInfoList FindAllKaidanHand(std::span<const int> cards, int MinCardCnt, int MaxCardCnt);
  static HandInfoList FindKaidanHand(std::span<const int> cards, int suite, int MinCardCnt,
                                     int MaxCardCnt);
  static bool CheckValidCard(int cardId);
  static bool CheckSuiteShibari(int cardId);

  // --- The same against an explicit field ---

  // The bits of a set of cards, the mask a hand is held as: bit
  // (number - 1) * 4 + (suit - 1) for the 52 suited cards, so that ascending
  // bits are hand order, 52 and 53 for the jokers. Other ids are ignored.
  static std::uint64_t HandMask(std::span<const int> cards);
  // The cards of a hand mask in hand order, the inverse of HandMask (bits
  // that are no card's are ignored); out is replaced and keeps its storage.
  static void CardsOfMask(std::uint64_t handMask, std::vector<int>& out);
  // Every legal play of the hand held as `handMask` with nothing selected,
  // as compact moves in the game's order: the same plays, in the same
  // order, as FindSelectableCards with no selection. Plays of more than
  // maxCards cards are left out (not looked for).
  static void FindSelectableMoves(const FieldState& field, std::uint64_t handMask, MoveList& out,
                                  int maxCards = MAX_HAND_CARDS);
  // The same less every single or multiple of the number, size and number
  // of jokers of one listed before it (the same play in other suits, or
  // with the other joker), the rest in the same order: for callers that
  // weigh plays by their numbers only.
  static void FindDistinctMoves(const FieldState& field, std::uint64_t handMask, MoveList& out,
                                int maxCards = MAX_HAND_CARDS);
  static void FindSelectableCards(const FieldState& field, std::uint64_t handMask,
                                  std::vector<int>* selectedCardList, HandInfoList& out);

  static void FindSelectableCards(const FieldState& field, std::span<const int> deck,
                                  std::vector<int>* selectedCardList, HandInfoList& out);
  static void FindSelectableCardsFree(const FieldState& field, std::span<const int> deck,
                                      std::vector<int>* selectedCardList, HandInfoList& out);
  static void FindMultiHand(const FieldState& field, std::span<const int> cards, int minCardCnt,
                            int maxCardCnt, HandInfoList& out);
  static void FindAllKaidanHand(const FieldState& field, std::span<const int> cards, int MinCardCnt,
                                int MaxCardCnt, HandInfoList& out);
  static void FindKaidanHand(const FieldState& field, std::span<const int> cards, int suite,
                             int MinCardCnt, int MaxCardCnt, HandInfoList& out);
  // May the card be played as a single, or in a multiple, on this field.
  static bool CheckValidCard(const FieldState& field, int cardId);
  // Jokers pass; without a suit lock every card passes; with one the card's
  // suit bit must be set.
  static bool CheckSuiteShibari(const FieldState& field, int cardId);

  // --- Field-free helpers ---

  // UNKNOWN for an empty list, SINGLE for one card, KAIDAN when two
  // non-joker numbers differ, else MULTI.
  static HandType CheckHandType(std::span<const int> cardList);
  // Hand order: number, then spade, heart, club, diamond; jokers last
  // (1001 before 1002). Stable, and a total order for any ids.
  static void SortCards(std::vector<int>& cardList);
  static void SortCards(CardList& cardList);
  // The hand after each card of drop is taken out once (ids it does not
  // hold are ignored) and the cards of add are put in, in hand order, worked
  // out on the hand's mask. Done, and true, only when the hand and add each
  // hold distinct cards and add none still held; otherwise false with the
  // hand untouched, for the caller's general path.
  static bool ExchangeCards(std::vector<int>& hand, std::span<const int> drop,
                            std::span<const int> add);
  // Negative when a goes before b in hand order.
  static int CompareCards(int a, int b);
};

// The finders' way to a list's unchecked append: a hand written in place at
// the end of the list, then registered under its key. Only for code that
// knows the hand is new (the finder and its reference copy).
struct HandInfoListAccess {
  using Key = DaifugoLogic::HandInfoList::Key;
  // The key of a hand of known cards: their bits (the slot's included);
  // exact when the bits are the hand (no slot named twice).
  static Key MakeKey(std::uint64_t bits, bool exact = true) {
    return Key{bits | (exact ? 0 : Key::kInexact)};
  }
  static DaifugoLogic::HandInfo& BeginNew(DaifugoLogic::HandInfoList& list) {
    return list.BeginNew();
  }
  static void CommitNew(DaifugoLogic::HandInfoList& list, const Key& key) { list.CommitNew(key); }
};

}  // namespace mallowfen::daifugo
