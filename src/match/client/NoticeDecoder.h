#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "match/client/ByteBuffer.h"
#include "match/notice/Command.h"
#include "match/notice/nonSequentialCommands/NoticeError.h"
#include "match/notice/nonSequentialCommands/NoticeMatchingComplete.h"
#include "match/notice/nonSequentialCommands/SuccessOchimodori.h"
#include "match/notice/nonSequentialCommands/noticeMatching.h"

namespace mallowfen::daifugo {

// Reads the fields of the match server's messages, after the name, into the
// notice objects the offline referee also builds. Every read is checked:
// a message that ends early, a negative or oversized length or count, a seat
// outside 0..3, an unknown hand kind or a card id that is no card throws
// ByteBufferError (outside the guarded tails the message layouts name).
class NoticeDecoder {
 public:
  // The match notices and the table's talk, glowstick and player-list
  // messages by name; none for "readyToBeginGame" and unknown names.
  static std::shared_ptr<Command> ParseNoticeCommand(const std::string& name, ByteBuffer& buffer);

  static noticeMatching DecodeNoticeMatching(ByteBuffer& buffer);
  static std::shared_ptr<NoticeMatchingComplete> DecodeNoticeMatchingComplete(ByteBuffer& buffer);
  // `parsed` receives ParseMessage's answer: whether a matching-complete body
  // was among the nested messages.
  static std::shared_ptr<SuccessOchimodori> DecodeSuccessOchimodori(ByteBuffer& buffer,
                                                                    bool* parsed = nullptr);
  static NoticeError DecodeNoticeError(ByteBuffer& buffer);

 private:
  static int ReadSeat(ByteBuffer& buffer);
  static int ReadCard(ByteBuffer& buffer);
  static std::vector<int> ReadCards8(ByteBuffer& buffer);
};

}  // namespace mallowfen::daifugo
