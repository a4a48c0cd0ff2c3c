/*
 * Turns message bodies into notice objects, with the order of the reads serving as the wire
 * format. ParseNoticeCommand picks a layout by name, and the Decode methods each handle one fixed
 * layout. DecodeSuccessOchimodori ties them together: it cuts nested messages out of a rejoin
 * message and passes each to the matching decoder. Decoding is not free of side effects, because
 * numbered notices also update the static NoticeCommand::expectCommandIndex.
 */
#include "match/client/NoticeDecoder.h"

#include "foundation/Debug.h"
#include "foundation/JSONObject.h"
#include "foundation/RijndaelCrypt.h"
#include "match/DaifugoConst.h"
#include "match/notice/SequentialCommands/NoticeBeginPeriod.h"
#include "match/notice/SequentialCommands/NoticeDealCard.h"
#include "match/notice/SequentialCommands/NoticeDropCard.h"
#include "match/notice/SequentialCommands/NoticeEndPeriod.h"
#include "match/notice/SequentialCommands/NoticeGameResult.h"
#include "match/notice/SequentialCommands/NoticePassTurn.h"
#include "match/notice/SequentialCommands/NoticeRanking.h"
#include "match/notice/SequentialCommands/NoticeTradeCard.h"
#include "match/notice/SequentialCommands/NoticeTurnPlayer.h"
#include "match/notice/nonSequentialCommands/NoticeBeginGame.h"
#include "match/notice/nonSequentialCommands/NoticePlayerList.h"
#include "match/notice/nonSequentialCommands/NoticeShakeCyalume.h"
#include "match/notice/nonSequentialCommands/NoticeTalk.h"
#include "platform/OperatorConfig.h"

namespace mallowfen::daifugo {

namespace {

// The encrypted game result is keyed with the API pass phrase, read at use.
platform::Secret ResultPassPhrase() {
  return platform::OperatorConfig::Read(&platform::OperatorConfig::apiPassPhrase);
}

// Leaves the shared expectation one past the index just read: after index 7 it is 8. Replayed
// notices nested in a rejoin message come through here too, so the last one decoded sets the
// value.
int ReadIndex(ByteBuffer& buffer) {
  int index = buffer.ReadShort();
  NoticeCommand::expectCommandIndex = index + 1;
  return index;
}

DaifugoConst::HandType ReadHandType(ByteBuffer& buffer) {
  int v = buffer.ReadByte();
  // The byte is unsigned, so only the upper end needs a check. SPADE3 is the highest value let
  // through; a kind added after it would be refused until this bound moves.
  if (v > static_cast<int>(DaifugoConst::HandType::SPADE3)) throw ByteBufferError("bad hand kind");
  return static_cast<DaifugoConst::HandType>(v);
}

}  // namespace

int NoticeDecoder::ReadSeat(ByteBuffer& buffer) {
  int who = buffer.ReadByte();
  if (who > 3) throw ByteBufferError("seat out of range");
  return who;
}

int NoticeDecoder::ReadCard(ByteBuffer& buffer) {
  int card = buffer.ReadInt();
  if (!DaifugoConst::IsCard(card)) throw ByteBufferError("not a card id");
  return card;
}

std::vector<int> NoticeDecoder::ReadCards8(ByteBuffer& buffer) {
  int n = buffer.ReadCount8(4);
  // ReadCount8 has already held the count to the bytes present (5 cards with 16 bytes left
  // throws); this second limit holds it to the size of the deck. A count of zero gives an empty
  // list.
  if (n > DaifugoConst::ALLCARD_NUM) throw ByteBufferError("too many cards");
  std::vector<int> cards;
  cards.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    cards.push_back(ReadCard(buffer));
  return cards;
}

// Names must match exactly. Null means the name is not handled here, while a malformed body throws
// ByteBufferError, so callers have to tell the two apart. Bytes after the last field are ignored.
std::shared_ptr<Command> NoticeDecoder::ParseNoticeCommand(const std::string& name,
                                                           ByteBuffer& buffer) {
  if (name == "noticeBeginGame") return std::make_shared<NoticeBeginGame>();
  if (name == "noticeDealCard") {
    int index = ReadIndex(buffer);
    std::array<std::vector<int>, 4> deck;
    for (auto& hand : deck) {
      int n = buffer.ReadInt();
      // Counts here are four-byte ints, unlike the single byte ReadCards8 expects. They are
      // checked before reserve, so a bad count cannot ask for a huge allocation.
      if (n < 0 || n > DaifugoConst::ALLCARD_NUM || n > buffer.Remaining() / 4)
        throw ByteBufferError("bad card count");
      hand.reserve(static_cast<std::size_t>(n));
      for (int i = 0; i < n; ++i)
        hand.push_back(ReadCard(buffer));
    }
    return std::make_shared<NoticeDealCard>(index, std::move(deck));
  }
  if (name == "noticeTradeCard") {
    int index = ReadIndex(buffer);
    int who = ReadSeat(buffer);
    // Just one read is left among the arguments. C++ does not fix the order in which arguments are
    // evaluated, so a second read here could swap fields.
    return std::make_shared<NoticeTradeCard>(index, who, ReadCards8(buffer));
  }
  if (name == "noticeBeginPeriod") return std::make_shared<NoticeBeginPeriod>(ReadIndex(buffer));
  if (name == "noticeEndPeriod") return std::make_shared<NoticeEndPeriod>(ReadIndex(buffer));
  if (name == "noticeTurnPlayer") {
    int index = ReadIndex(buffer);
    int who = ReadSeat(buffer);
    auto handType = ReadHandType(buffer);
    int num = buffer.ReadByte();
    return std::make_shared<NoticeTurnPlayer>(index, who, handType, num);
  }
  if (name == "noticeDropCard") {
    int index = ReadIndex(buffer);
    int who = ReadSeat(buffer);
    int remain = buffer.ReadByte();
    auto cards = ReadCards8(buffer);
    auto handType = ReadHandType(buffer);
    std::uint8_t flag = buffer.ReadByte();
    return std::make_shared<NoticeDropCard>(index, who, remain, std::move(cards), handType, flag);
  }
  if (name == "noticePassTurn") {
    int index = ReadIndex(buffer);
    return std::make_shared<NoticePassTurn>(index, ReadSeat(buffer));
  }
  if (name == "noticeRanking") {
    int index = ReadIndex(buffer);
    std::array<int, 4> state{};
    std::array<int, 4> ranking{};
    // State and rank alternate on the wire, one pair per seat, eight bytes in all. A rank of 0 is
    // accepted as well as 1 to 4.
    for (int i = 0; i < 4; ++i) {
      state[static_cast<std::size_t>(i)] = buffer.ReadByte();
      ranking[static_cast<std::size_t>(i)] = buffer.ReadByte();
      if (state[static_cast<std::size_t>(i)] > NoticeRanking::STATE_MIYAKOOCHI ||
          ranking[static_cast<std::size_t>(i)] > 4)
        throw ByteBufferError("bad ranking");
    }
    return std::make_shared<NoticeRanking>(index, state, ranking);
  }
  if (name == "noticeGameResult") {
    NoticeCommand::NoCheck();
    int index = ReadIndex(buffer);
    std::string text = buffer.ReadString32();
    JSONObjectPtr json;
    try {
      auto plain = RijndaelCrypt(ResultPassPhrase().Reveal()).Decrypt(text);
      // A decrypt that returns nothing leaves json null, just as one that throws does. The notice
      // is still built, so whoever handles it must accept a null result.
      if (plain) json = JSONObject::Create(*plain, -2, false, false);
    } catch (const std::exception& e) {
      // A result that does not decrypt: the match ends without one.
      Debug::LogException(e, "match: the match result cannot be read and is dropped");
      json = nullptr;
    }
    // The catch above swallows a failed decrypt, so the checking that NoCheck suspended is resumed
    // in that case too.
    NoticeCommand::StartCheck();
    return std::make_shared<NoticeGameResult>(index, std::move(json));
  }
  if (name == "noticePlayerList") {
    std::array<bool, 4> online{};
    std::array<bool, 4> waiting{};
    // All four online flags come first, then all four waiting flags, not in pairs as in
    // noticeRanking. Bytes 1 1 0 1 0 0 1 0 mean seats 0, 1 and 3 online and seat 2 waiting. This
    // message carries no index, so the expected one stays unchanged.
    for (auto& v : online)
      v = buffer.ReadByte() != 0;
    for (auto& v : waiting)
      v = buffer.ReadByte() != 0;
    return std::make_shared<NoticePlayerList>(online, waiting);
  }
  if (name == "noticeTalk") {
    int who = ReadSeat(buffer);
    return std::make_shared<NoticeTalk>(who, buffer.ReadInt());
  }
  if (name == "noticeShakeCyalume") {
    int who = ReadSeat(buffer);
    int n = buffer.ReadCount8(4);
    std::vector<int> ids;
    ids.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
      ids.push_back(buffer.ReadInt());
    return std::make_shared<NoticeShakeCyalume>(who, std::move(ids));
  }
  return nullptr;  // "readyToBeginGame" and unknown names
}

noticeMatching NoticeDecoder::DecodeNoticeMatching(ByteBuffer& buffer) {
  int count = buffer.ReadByte();
  int max = buffer.ReadByte();
  return noticeMatching(count, max);
}

std::shared_ptr<NoticeMatchingComplete> NoticeDecoder::DecodeNoticeMatchingComplete(
    ByteBuffer& buffer) {
  auto notice = std::make_shared<NoticeMatchingComplete>();
  // No member count is sent: the size of memberInfoList decides how many records are read, and
  // changing it would shift every field that follows.
  for (auto& m : notice->memberInfoList) {
    m.userId = buffer.ReadString8();
    m.cardId = buffer.ReadInt();
    m.iconId = buffer.ReadInt();
    m.syogoId = buffer.ReadInt();
    m.syogoCnt = buffer.ReadInt();
    m.playerRank = buffer.ReadInt();
    m.userType = buffer.ReadInt();
    m.playerName = buffer.ReadString8();
    // Sent in tenths: 125 becomes 12.5.
    m.issuiRyoku = static_cast<float>(buffer.ReadInt()) / 10.0f;
    m.fugoType = buffer.ReadInt();
    m.spoofingType = buffer.ReadInt();
  }
  int n = buffer.ReadCount8(4);
  notice->shutampList.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    notice->shutampList.push_back(buffer.ReadInt());
  // Exactly 1 counts as true here, whereas the noticePlayerList flags accept any nonzero byte.
  notice->isBonusTime = buffer.ReadByte() == 1;
  notice->basicEventType = buffer.ReadByte();
  notice->guideMemberId = buffer.ReadInt();
  // The tail: what was read stands when it ends early or is malformed (a
  // message without one drops nothing).
  const bool hasTail = buffer.Remaining() > 0;
  try {
    // The first list of the tail is read only to move the cursor on to the glowstick deck behind
    // it.
    int m = buffer.ReadCount8(4);
    for (int i = 0; i < m; ++i)
      buffer.ReadInt();
    // Eight bytes per entry are checked before the first is read, so the deck is filled whole or
    // stays empty: with 17 bytes left, a count of 3 throws.
    int k = buffer.ReadCount8(8);
    for (int i = 0; i < k; ++i) {
      CyalumeInfo info;
      info.cyalumeId = buffer.ReadInt();
      info.cyalumeCnt = buffer.ReadInt();
      notice->cyalumeDeck.push_back(info);
    }
  } catch (const ByteBufferError& e) {
    // Without a tail the first ReadCount8 throws at once; that is a normal message and is not
    // logged.
    if (hasTail)
      Debug::LogWarning("match: the rest of noticeMatchingComplete's tail is dropped: ", e.what());
  }
  return notice;
}

std::shared_ptr<SuccessOchimodori> NoticeDecoder::DecodeSuccessOchimodori(ByteBuffer& buffer,
                                                                          bool* parsed) {
  auto notice = std::make_shared<SuccessOchimodori>();
  int n = buffer.ReadShort();
  // Six bytes is a message with a one-letter name and an empty body: one length byte, one letter,
  // four bytes of body length. With 20 bytes left the count can be 3 at most.
  if (n < 0 || n > buffer.Remaining() / 6) throw ByteBufferError("bad nested message count");
  for (int i = 0; i < n; ++i) {
    std::string name = buffer.ReadString8();
    int length = buffer.ReadInt();
    if (length < 0 || length > buffer.Remaining()) throw ByteBufferError("bad nested length");
    // Each body gets its own buffer, so a nested decoder cannot read into the next message, and
    // bytes it leaves unread do not shift the outer cursor. A ByteBufferError that escapes from a
    // body ends the whole decode, unlike one in the tail below.
    ByteBuffer body(buffer.ReadBytes(length));
    if (name == "noticeMatchingComplete") {
      notice->noticeMatchingComplete = DecodeNoticeMatchingComplete(body);
    } else if (auto command = ParseNoticeCommand(name, body)) {
      // Commands that are not NoticeCommand objects are decoded but not kept for the replay.
      if (auto seq = std::dynamic_pointer_cast<NoticeCommand>(command))
        notice->commandList.push_back(std::move(seq));
    }
  }
  const bool hasTail = buffer.Remaining() > 0;
  try {
    // Sent in thousandths: 2500 becomes 2.5.
    notice->remainChoukoTime = static_cast<float>(buffer.ReadShort()) / 1000.0f;
    notice->remainBasicTime = static_cast<float>(buffer.ReadShort()) / 1000.0f;
    notice->hayauchiCount = buffer.ReadShort();
    // The rest of the tail updates the deck from the nested matching-complete message, so it is
    // left unread when there was none.
    if (notice->noticeMatchingComplete) {
      auto& deck = notice->noticeMatchingComplete->cyalumeDeck;
      int c = buffer.ReadByte();
      for (int i = 0; i < c; ++i) {
        int state = buffer.ReadByte();
        // Entries beyond the deck are still read, which keeps the cursor in step: with a deck of 2
        // and a count of 3, the third byte is consumed and dropped.
        if (static_cast<std::size_t>(i) < deck.size())
          deck[static_cast<std::size_t>(i)].state = state;
      }
      int d = buffer.ReadByte();
      for (int i = 0; i < d; ++i) {
        // Both ints are read before either is stored, so an entry that is cut short changes
        // nothing in the deck.
        int id = buffer.ReadInt();
        int cnt = buffer.ReadInt();
        if (static_cast<std::size_t>(i) < deck.size()) {
          deck[static_cast<std::size_t>(i)].cyalumeId = id;
          deck[static_cast<std::size_t>(i)].cyalumeCnt = cnt;
        }
      }
      int f = buffer.ReadByte();
      for (int i = 0; i < f; ++i)
        notice->cyalumeState.push_back(buffer.ReadByte());
    }
  } catch (const ByteBufferError& e) {
    if (hasTail)
      Debug::LogWarning("match: the rest of successOchimodori's tail is dropped: ", e.what());
  }
  if (parsed) *parsed = notice->noticeMatchingComplete != nullptr;
  return notice;
}

NoticeError NoticeDecoder::DecodeNoticeError(ByteBuffer& buffer) {
  int resultType = buffer.ReadByte();
  int resultCode = buffer.ReadInt();
  int sceneType = buffer.ReadByte();
  std::string msg = buffer.ReadString8();
  return NoticeError(resultType, resultCode, sceneType, std::move(msg));
}

}  // namespace mallowfen::daifugo
