#pragma once

#include <memory>
#include <string>

#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"

namespace engine {
class Text;
}
namespace platform {
class HttpRequest;
}

// A statutory notice of the shop: a plain text file from the URL table,
// shown as written with no-break spaces. A failed download shows the
// network error, whose OK closes the notice.
class LawText : public AbstractPopup {
 public:
  LawText();
  ~LawText() override;

  engine::Ref<engine::Text> body;

  // An empty url leaves the template's text.
  void ShowLawText(const std::string& url);
  void Initialize();
  void OnClose();

  // The notice's address in the URL table (the master's entry, else the
  // built-in file on the text server).
  static std::string UrlOf(int urlType);

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine DownLoadLawText(std::string url);
  void OnDownLoadFailed();
  std::unique_ptr<platform::HttpRequest> request_;
  bool failed_ = false;
};

// The notice on specified commercial transactions (URL 3003).
class Tokuteishoutori : public LawText {};
// The notice on funds settlement (URL 3004).
class Shikin : public LawText {};

engine::Template<Tokuteishoutori> TokuteishoutoriTemplate();
engine::Template<Shikin> ShikinTemplate();
