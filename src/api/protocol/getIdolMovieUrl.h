#pragma once

#include <string>

#include "api/protocol/Protocol.h"

namespace mallowfen::protocol {

// The address of a card's movie.
class getIdolMovieUrl : public Protocol {
 public:
  getIdolMovieUrl();

  std::string movieUrl;

  using Protocol::Create;
  bool Create(int64_t cardSerialNo);
  bool Parse(const JSONObjectPtr& jsonobj) override;
};

}  // namespace mallowfen::protocol
