/*
 * Loads card pictures for the widgets and drops answers that come too late. SetCardData stores the
 * card and callbacks, takes a numbered handler from NewRequest and passes it to LoadCardImage,
 * which asks the image loader for the card's picture or falls back to LoadDefaultImage. The
 * handler compares its number with requestNumber_ before it touches the widget. The static
 * functions hold no widget state and can be used without one.
 */
#include "ui/card/Common_Card_Base.h"

#include <utility>

#include "data/master/MstIdolCard.h"
#include "engine/scene/Ref.h"
#include "foundation/ConstDefine.h"
#include "services/image/ImageLoder.h"

namespace {

// A size outside the three (a bad cast) reads as small.
int SizeIndex(Common_Card_Base::CARDSIZE size) {
  // Keeps the index inside cardFile, which GetDefaultPath reads without a check of its own.
  int i = static_cast<int>(size);
  return i >= 0 && i < static_cast<int>(ConstDefine::cardFile.size()) ? i : 0;
}

std::string CardName(int cardId, Common_Card_Base::CARDSIZE size) {
  return ConstDefine::CardFileName(cardId, SizeIndex(size));
}

}  // namespace

void Common_Card_Base::SetCardData(std::shared_ptr<MstIdolCard> card, OnClickDelegate tap,
                                   OnLoadImageDelegate load, OnLongTapDelegate longTap,
                                   bool cache) {
  mst = std::move(card);
  onTap = std::move(tap);
  onLoad = std::move(load);
  onLongTap = std::move(longTap);
  // Comes after the callbacks are stored, so an answer given during this very call already finds
  // the new onLoad.
  LoadCardImage(mst, cardSize, NewRequest(true), cache);
}

void Common_Card_Base::SetCardData(int cardId, OnClickDelegate tap, OnLoadImageDelegate load,
                                   OnLongTapDelegate longTap, bool cache) {
  mst = nullptr;
  onTap = std::move(tap);
  onLoad = std::move(load);
  onLongTap = std::move(longTap);
  LoadCardImage(cardId, cardSize, NewRequest(true), cache);
}

Common_Card_Base::OnLoadCardImage Common_Card_Base::NewRequest(bool callOnLoad) {
  // The newest number wins: after two bindings of a new widget the handlers hold 1 and 2,
  // requestNumber_ is 2, and the answer to 1 returns without effect.
  const int number = ++requestNumber_;
  engine::Ref<Common_Card_Base> self(this);
  return [self, number, callOnLoad](engine::SpritePtr sp) {
    Common_Card_Base* widget = self.get();
    if (!widget || widget->destroying() || widget->requestNumber_ != number) return;
    widget->OnLoadSprite(std::move(sp));
    // OnLoadSprite may have destroyed or rebound the widget.
    if (!callOnLoad || !self || widget->requestNumber_ != number) return;
    // Called through a copy, because onLoad may rebind the widget and so replace the stored
    // function while it runs.
    if (OnLoadImageDelegate load = widget->onLoad) load();
  };
}

void Common_Card_Base::OnDestroy() {
  onTap = nullptr;
  onLoad = nullptr;
  onLongTap = nullptr;
  // Voids the requests still pending, as no handler holds the new number.
  ++requestNumber_;
}

void Common_Card_Base::LoadCardImage(const std::shared_ptr<MstIdolCard>& card, CARDSIZE size,
                                     OnLoadCardImage onLoadCardImage, bool cache) {
  // No record becomes id 0, which the overload below turns into the placeholder.
  LoadCardImage(card ? card->cardId : 0, size, std::move(onLoadCardImage), cache);
}

void Common_Card_Base::LoadCardImage(int cardId, CARDSIZE size, OnLoadCardImage onLoadCardImage,
                                     bool cache) {
  if (cardId == 0) {
    LoadDefaultImage(size, std::move(onLoadCardImage));
    return;
  }
  const std::string name = CardName(cardId, size);
  ImageLoder::Ensure().LoadSprite(
      name, name,
      [size, onLoadCardImage = std::move(onLoadCardImage)](engine::SpritePtr sp) {
        // With no callback the picture is still requested, but a failure does not load the
        // placeholder.
        if (!onLoadCardImage) return;
        if (sp)
          onLoadCardImage(std::move(sp));
        else
          LoadDefaultImage(size, onLoadCardImage);
      },
      cache);
}

void Common_Card_Base::LoadDefaultImage(CARDSIZE size, OnLoadCardImage onLoadCardImage) {
  std::string folder, file;
  GetDefaultPath(size, folder, file);
  ImageLoder::Ensure().LoadLocalSprite(
      folder, file,
      [onLoadCardImage = std::move(onLoadCardImage)](engine::SpritePtr sp) {
        if (onLoadCardImage) onLoadCardImage(std::move(sp));
      },
      true);
}

bool Common_Card_Base::GetPath(const std::shared_ptr<MstIdolCard>& card, CARDSIZE size,
                               std::string& folderPath, std::string& fileName) {
  if (!card) {
    GetDefaultPath(size, folderPath, fileName);
    return false;
  }
  // Package and asset share one name, so both outputs get the same text.
  folderPath = fileName = CardName(card->cardId, size);
  return true;
}

bool Common_Card_Base::GetPath(int cardId, CARDSIZE size, std::string& folderPath,
                               std::string& fileName) {
  if (cardId == 0) {
    GetDefaultPath(size, folderPath, fileName);
    return false;
  }
  folderPath = fileName = CardName(cardId, size);
  return true;
}

void Common_Card_Base::GetDefaultPath(CARDSIZE size, std::string& folderPath,
                                      std::string& fileName) {
  folderPath = kDefaultFolder;
  std::string format = ConstDefine::cardFile[static_cast<std::size_t>(SizeIndex(size))];
  // The 3 is the length of "{0}". Each cardFile entry must contain that mark, or replace throws
  // for a position past the end. For the small size the result is "000000000_s".
  format.replace(format.find("{0}"), 3, kDefaultCardId);
  fileName = format;
}

void Common_Card_Base::CacheCardImage(int cardId, CARDSIZE size) {
  // Uses Instance, not Ensure, so that a preload without a running loader does nothing.
  ImageLoder* images = ImageLoder::Instance();
  if (cardId == 0 || !images) return;
  const std::string name = CardName(cardId, size);
  // No callback: the request is made only to put the picture in the cache.
  images->LoadSprite(name, name, nullptr, true);
}

void Common_Card_Base::UncacheCardImage(int cardId, CARDSIZE size) {
  ImageLoder* images = ImageLoder::Instance();
  if (cardId == 0 || !images) return;
  // The name must be built as in CacheCardImage, since it is the key to the cached picture.
  images->UnloadChache(CardName(cardId, size));
}
