// The match server's messages on any bytes: the first byte picks the message
// name, the rest are its fields. A decoder either builds the message or
// throws ByteBufferError; nothing else may escape, and a built message never
// holds a seat outside 0..3 or a card id that is no card.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "match/DaifugoConst.h"
#include "match/client/ByteBuffer.h"
#include "match/client/NoticeDecoder.h"
#include "match/notice/SequentialCommands/NoticeDropCard.h"
#include "match/notice/SequentialCommands/NoticeTurnPlayer.h"

using namespace mallowfen::daifugo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* kNames[] = {"noticeBeginGame",    "noticeDealCard",   "noticeTradeCard",
                                 "noticeBeginPeriod",  "noticeEndPeriod",  "noticeTurnPlayer",
                                 "noticeDropCard",     "noticePassTurn",   "noticeRanking",
                                 "noticeGameResult",   "noticePlayerList", "noticeTalk",
                                 "noticeShakeCyalume", "noticeMatching",   "noticeMatchingComplete",
                                 "successOchimodori",  "noticeError"};
  if (size == 0) return 0;
  const std::string name = kNames[data[0] % (sizeof kNames / sizeof kNames[0])];
  ByteBuffer buffer(std::vector<std::uint8_t>(data + 1, data + size));
  try {
    if (name == "noticeMatching") {
      NoticeDecoder::DecodeNoticeMatching(buffer);
    } else if (name == "noticeMatchingComplete") {
      NoticeDecoder::DecodeNoticeMatchingComplete(buffer);
    } else if (name == "successOchimodori") {
      NoticeDecoder::DecodeSuccessOchimodori(buffer);
    } else if (name == "noticeError") {
      NoticeDecoder::DecodeNoticeError(buffer);
    } else if (auto command = NoticeDecoder::ParseNoticeCommand(name, buffer)) {
      if (auto* drop = dynamic_cast<NoticeDropCard*>(command.get())) {
        if (drop->who < 0 || drop->who > 3) std::abort();
        for (int c : drop->dropCardList)
          if (!DaifugoConst::IsCard(c)) std::abort();
      }
      if (auto* turn = dynamic_cast<NoticeTurnPlayer*>(command.get()))
        if (turn->who < 0 || turn->who > 3) std::abort();
    }
  } catch (const ByteBufferError&) {
  }
  return 0;
}
