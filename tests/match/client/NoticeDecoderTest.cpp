/*
 * Feeds hand-built field bytes to the notice decoder and checks the objects that come out. The
 * bytes come from LoopbackPeer's static helpers or literals, go through a ByteBuffer, and the
 * returned base pointer is cast to the expected notice, so a wrong type shows up as null.
 * Sequential notices begin with a short index and move a static counter in NoticeCommand, which
 * outlives a single parse.
 */
#include "match/client/NoticeDecoder.h"

#include <gtest/gtest.h>

#include "foundation/RijndaelCrypt.h"
#include "match/client/LoopbackPeer.h"
#include "match/notice/SequentialCommands/NoticeDropCard.h"
#include "match/notice/SequentialCommands/NoticeGameResult.h"
#include "match/notice/SequentialCommands/NoticeRanking.h"
#include "match/notice/nonSequentialCommands/NoticePlayerList.h"
#include "match/notice/nonSequentialCommands/NoticeShakeCyalume.h"
#include "support/TestSecrets.h"

namespace {

using namespace mallowfen::daifugo;
using Bytes = LoopbackPeer::Bytes;

TEST(NoticeDecoder, DropRankingAndTableMessages) {
  Bytes drop;
  LoopbackPeer::PutShort(drop, 7);
  drop.insert(drop.end(), {2, 9, 0, 1, 3});  // who 2, 9 left, no cards, SINGLE, lock bits
  ByteBuffer b(drop);
  auto d = std::dynamic_pointer_cast<NoticeDropCard>(
      NoticeDecoder::ParseNoticeCommand("noticeDropCard", b));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->commandIndex, 7);
  // Parsing index 7 moves the shared counter to 8, which is the index the ranking message below
  // carries.
  EXPECT_EQ(NoticeCommand::expectCommandIndex, 8);
  EXPECT_TRUE(d->dropCardList.empty());
  EXPECT_EQ(d->handType, DaifugoConst::HandType::SINGLE);
  EXPECT_EQ(d->flagShibari, 3);

  Bytes rank;
  LoopbackPeer::PutShort(rank, 8);
  // State and ranking alternate seat by seat: (0,0), (2,1), (1,4), (3,3).
  rank.insert(rank.end(), {0, 0, 2, 1, 1, 4, 3, 3});
  ByteBuffer r(rank);
  auto k = std::dynamic_pointer_cast<NoticeRanking>(
      NoticeDecoder::ParseNoticeCommand("noticeRanking", r));
  ASSERT_TRUE(k);
  EXPECT_EQ(k->state, (std::array<int, 4>{0, 2, 1, 3}));
  EXPECT_EQ(k->ranking, (std::array<int, 4>{0, 1, 4, 3}));

  // Here the flags are grouped instead: four online bytes, then four waiting bytes. A nonzero byte
  // such as 5 reads as true.
  ByteBuffer p(Bytes{1, 0, 1, 0, 0, 5, 0, 0});
  auto list = std::dynamic_pointer_cast<NoticePlayerList>(
      NoticeDecoder::ParseNoticeCommand("noticePlayerList", p));
  ASSERT_TRUE(list);
  EXPECT_EQ(list->isOnline, (std::array<bool, 4>{true, false, true, false}));
  EXPECT_EQ(list->isWaitintNaki, (std::array<bool, 4>{false, true, false, false}));

  // After the leading 3 comes a count of 1 and then one four-byte id, 42.
  ByteBuffer s(Bytes{3, 1, 0, 0, 0, 42});
  auto shake = std::dynamic_pointer_cast<NoticeShakeCyalume>(
      NoticeDecoder::ParseNoticeCommand("noticeShakeCyalume", s));
  ASSERT_TRUE(shake);
  EXPECT_EQ(shake->cyalumeIdList, (std::vector<int>{42}));

  // Names that yield no notice object give null instead of throwing, so a caller has to test the
  // result.
  ByteBuffer none(Bytes{});
  EXPECT_EQ(NoticeDecoder::ParseNoticeCommand("readyToBeginGame", none), nullptr);
  EXPECT_EQ(NoticeDecoder::ParseNoticeCommand("somethingElse", none), nullptr);
}

TEST(NoticeDecoder, GameResultDecryptsWithTheApiPassPhrase) {
  // The decoder takes its pass phrase from these settings, so they must be in place before parsing
  // and match the one used to encrypt.
  support::UseIv("Iv0123456789abcd");
  support::UseApiPassPhrase("ResultPassPhrase0123456789abcdefgh");
  auto text = mallowfen::RijndaelCrypt::EncryptText("ResultPassPhrase0123456789abcdefgh",
                                                    R"({"getCoin":120})");
  ASSERT_TRUE(text);
  Bytes f;
  LoopbackPeer::PutShort(f, 30);
  // The encrypted text is preceded by a four-byte length, not the one-byte length of String8.
  LoopbackPeer::PutInt(f, static_cast<int>(text->size()));
  f.insert(f.end(), text->begin(), text->end());
  ByteBuffer b(f);
  auto r = std::dynamic_pointer_cast<NoticeGameResult>(
      NoticeDecoder::ParseNoticeCommand("noticeGameResult", b));
  ASSERT_TRUE(r);
  ASSERT_TRUE(r->resultJson);
  EXPECT_FALSE(NoticeCommand::noCheck);

  Bytes bad;
  LoopbackPeer::PutShort(bad, 30);
  LoopbackPeer::PutInt(bad, 4);
  // Four bytes that do not decrypt to a result still give a notice, but with resultJson empty, so
  // callers must check the field as well as the pointer.
  bad.insert(bad.end(), {'a', 'b', 'c', 'd'});
  ByteBuffer c(bad);
  auto none = std::dynamic_pointer_cast<NoticeGameResult>(
      NoticeDecoder::ParseNoticeCommand("noticeGameResult", c));
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->resultJson);
}

TEST(NoticeDecoder, MatchingCompleteWithoutItsTailIsAccepted) {
  Bytes f;
  for (int seat = 0; seat < 4; ++seat) {
    LoopbackPeer::PutString8(f, "u" + std::to_string(seat));
    for (int v : {1, 2, 3, 4, 5, 6})
      LoopbackPeer::PutInt(f, v);
    LoopbackPeer::PutString8(f, "n");
    LoopbackPeer::PutInt(f, 125);
    LoopbackPeer::PutInt(f, 5);
    LoopbackPeer::PutInt(f, 0);
  }
  // An empty counted list comes first. The message then stops after the guide member id, without
  // the two counted lists that can follow it.
  f.push_back(0);
  f.push_back(2);  // not 1: no bonus time
  f.push_back(4);
  LoopbackPeer::PutInt(f, 9);
  ByteBuffer b(f);
  auto n = NoticeDecoder::DecodeNoticeMatchingComplete(b);
  EXPECT_FALSE(n->isBonusTime);
  EXPECT_EQ(n->basicEventType, 4);
  EXPECT_EQ(n->guideMemberId, 9);
  EXPECT_TRUE(n->cyalumeDeck.empty());
  // The wire value is in tenths, so 125 becomes 12.5.
  EXPECT_FLOAT_EQ(n->memberInfoList[3].issuiRyoku, 12.5f);

  // Without a nested matching-complete the rejoin parses as false.
  Bytes o;
  LoopbackPeer::PutShort(o, 0);
  ByteBuffer ob(o);
  // Starts as true so that the false below must have been written by the decoder.
  bool parsed = true;
  auto ochi = NoticeDecoder::DecodeSuccessOchimodori(ob, &parsed);
  EXPECT_FALSE(parsed);
  EXPECT_TRUE(ochi->commandList.empty());

  Bytes negative;
  LoopbackPeer::PutShort(negative, 1);
  LoopbackPeer::PutString8(negative, "noticeTalk");
  // A nested notice is a name, a four-byte length and a body; a length of -5 must throw rather
  // than move the reader backwards.
  LoopbackPeer::PutInt(negative, -5);
  ByteBuffer nb(negative);
  EXPECT_THROW(NoticeDecoder::DecodeSuccessOchimodori(nb), ByteBufferError);
}

}  // namespace
