#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

class MstIdolCard;

// The card picture widget that every screen showing an idol card uses: bound
// to one card, it loads that card's picture at the widget's own size from
// the card's package ("{id}_s", "_m", "_l", package and asset named alike),
// falls back to the built-in placeholder ("defalut"/"000000000_s" ...) and
// tells its owner about taps, long taps and the picture's arrival.
//
// Each binding numbers its picture request; an answer for an earlier one
// (the widget was bound again meanwhile) is dropped, so a late picture never
// covers the current card and calls no onLoad. An answer after the widget
// was destroyed is dropped too.
class Common_Card_Base : public engine::Component {
 public:
  enum CARDSIZE { card_small = 0, card_middle = 1, card_large = 2 };

  using OnClickDelegate = std::function<void(std::shared_ptr<MstIdolCard> mstCard)>;
  using OnLongTapDelegate = std::function<void(std::shared_ptr<MstIdolCard> mstCard)>;
  using OnLoadImageDelegate = std::function<void()>;
  using OnLoadCardImage = std::function<void(engine::SpritePtr sprite)>;

  static constexpr const char* kDefaultFolder = "defalut";
  static constexpr const char* kDefaultCardId = "000000000";

  // The bound card; null when bound by card id.
  std::shared_ptr<MstIdolCard> mst;
  OnClickDelegate onTap;
  OnLongTapDelegate onLongTap;
  OnLoadImageDelegate onLoad;
  // Set in the template; never changed by code.
  CARDSIZE cardSize = card_small;

  // Puts a picture on the widget (none hides it).
  virtual void OnLoadSprite(engine::SpritePtr sp) = 0;

  void SetCardData(std::shared_ptr<MstIdolCard> card, OnClickDelegate tap, OnLoadImageDelegate load,
                   OnLongTapDelegate longTap, bool cache);
  void SetCardData(int cardId, OnClickDelegate tap, OnLoadImageDelegate load,
                   OnLongTapDelegate longTap, bool cache);

  // The picture of the card (the placeholder for no card, card id 0, or a
  // picture that could not be had) to the callback.
  static void LoadCardImage(const std::shared_ptr<MstIdolCard>& card, CARDSIZE size,
                            OnLoadCardImage onLoadCardImage, bool cache);
  static void LoadCardImage(int cardId, CARDSIZE size, OnLoadCardImage onLoadCardImage, bool cache);
  // The built-in placeholder of that size (always cached); none when missing.
  static void LoadDefaultImage(CARDSIZE size, OnLoadCardImage onLoadCardImage);
  // The card's picture name in both outputs and true; the placeholder's
  // folder and name and false for no record (the record's own id is not
  // looked at) or card id 0.
  static bool GetPath(const std::shared_ptr<MstIdolCard>& card, CARDSIZE size,
                      std::string& folderPath, std::string& fileName);
  static bool GetPath(int cardId, CARDSIZE size, std::string& folderPath, std::string& fileName);
  static void GetDefaultPath(CARDSIZE size, std::string& folderPath, std::string& fileName);
  // Preloads the picture into the picture cache / drops it from there. Card
  // id 0, or no running image loader, does nothing.
  static void CacheCardImage(int cardId, CARDSIZE size);
  static void UncacheCardImage(int cardId, CARDSIZE size);

  // The number of the widget's latest picture request.
  int requestNumber() const { return requestNumber_; }

 protected:
  void OnDestroy() override;

  // Starts a new request (older answers become void) and returns a handler
  // that puts its answer on the widget, then calls onLoad when `callOnLoad`.
  OnLoadCardImage NewRequest(bool callOnLoad);

 private:
  int requestNumber_ = 0;
};
