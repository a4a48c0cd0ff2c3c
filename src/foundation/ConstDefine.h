#pragma once

#include <array>
#include <string>

namespace platform {
class OperatorConfig;
}

// Constants shared by the API client, the master tables, the icon loader, the
// ad service and the screens. The operator's own endpoints and accounts (API
// host, legal-text server, support mail, social-media page, ad ids) are not
// compiled in: the app hands them over once at start-up through Configure.
class ConstDefine {
 public:
  // The operator's settings as read from the operator file.
  struct Settings {
    std::string apiHost;         // "api." + the operator's domain, with a port if any
    std::string legalTextBase;   // base address of the legal-text server
    std::string supportMail;     // support mail address
    std::string snsPage;         // the game's social-media page
    std::string admobAppId;      // app id at the first ad network
    std::string admobUnitId;     // rewarded-video unit id at the first ad network
    std::string corviAdsGameId;  // game id at the second ad network
  };

  // Replaces the settings. Called once at start-up on the main thread (tests
  // call it as they need); the values are read only afterwards.
  static void Configure(const Settings& settings);
  // The same from the operator file the game was started with.
  static void ConfigureFrom(const platform::OperatorConfig& config);
  static const Settings& Current();

  // Settings-backed values.
  static std::string DOWNLOAD_TEXT_URL();  // always ends in "/" (empty when not set)
  static std::string DOMAIN();             // the API host without its "api." prefix
  static std::string ADMOB_APP_ID();
  static std::string ADMOB_UNIT_ID();
  static std::string CORVI_ADS_GAME_ID();
  static std::string SUPPORT_MAILADDRESS();

  // Legal-text names.
  static constexpr const char* TERMS_OS = "_android";
  static constexpr const char* UDID_TERMS_RIYOUKIYAKU = "daifugo_kiyaku";
  static constexpr const char* UDID_TERMS_TOKUTEISHOTORI = "daifugo_tokutei";
  static constexpr const char* UDID_TERMS_SHIKIN = "daifugo_shikin";
  static constexpr const char* UDID_TERMS_SUBSCRIPTION = "daifugo_subscription";
  static constexpr const char* UDID_TERMS_SUBSCRIPTION2 = "daifugo_subscription2";
  static constexpr const char* UDID_TERMS_PRIVACYPOLICY = "privacypolicy";

  // The API.
  static constexpr const char* SERVER_API_PATH = "zoz";
  static constexpr const char* APIEXTENSION = ".vkx";
  static constexpr const char* CONTENT_TYPE = "application-daifugo/json";

  // Regular ("basic") event types. There is no type 5.
  static constexpr int BASIC_EVTTYPE_NONE = 0;
  static constexpr int BASIC_EVTTYPE_BATTLE_POINT = 1;
  static constexpr int BASIC_EVTTYPE_WIN_COUNT = 2;
  static constexpr int BASIC_EVTTYPE_STREAK = 3;
  static constexpr int BASIC_EVTTYPE_HAYAUCHI = 4;
  static constexpr int BASIC_EVTTYPE_MINCHARE = 6;
  static constexpr int BASIC_EVTTYPE_LOTTERY = 7;
  static constexpr int BASIC_EVTTYPE_LOCKBOX = 8;
  static constexpr int BASIC_EVTTYPE_GRANDPRIX = 9;
  static constexpr int BASIC_EVTTYPE_HIGHANDLOW = 10;
  static constexpr int SPECIAL_EVTTYPE_13TH = 1;

  // Deck strength thresholds.
  static constexpr float DECK_CHANGE_COLOR = 1000.0f;
  static constexpr float DECK_ENABLE_CROWN = 1525.0f;

  // Shop tabs.
  static constexpr int SHOP_TYPE_HEART = 1;
  static constexpr int SHOP_TYPE_COIN = 2;
  static constexpr int SHOP_TYPE_EXPUPTICKET = 3;
  static constexpr int SHOP_TYPE_GBT = 4;
  static constexpr int SHOP_TYPE_SUBSCRIPTION = 5;
  static constexpr int SHOP_TYPE_AFFILIATE = 9999;

  // Glowstick colours.
  static constexpr int CYALUME_ID_NONE = 0;
  static constexpr int CYALUME_ID_RED = 501;
  static constexpr int CYALUME_ID_PINK = 502;
  static constexpr int CYALUME_ID_PURPLE = 503;
  static constexpr int CYALUME_ID_ORANGE = 504;
  static constexpr int CYALUME_ID_YELLOW = 505;
  static constexpr int CYALUME_ID_YELLOW_GREEN = 506;
  static constexpr int CYALUME_ID_GREEN = 507;
  static constexpr int CYALUME_ID_CYAN = 508;
  static constexpr int CYALUME_ID_BLUE = 509;
  static constexpr int CYALUME_ID_WHITE = 510;

  // Game kinds.
  static constexpr int GAMETYPE_DAIFUGO = 1;
  static constexpr int GAMETYPE_BABANUKI = 2;

  // Card image name formats by card size (small, middle, large); {0} is the
  // card id. The name serves both as the package name and as the asset name.
  static constexpr std::array<const char*, 3> cardFile = {"{0}_s", "{0}_m", "{0}_l"};
  // cardFile[size] with the card id filled in; "" for a size out of range.
  static std::string CardFileName(int cardId, int size);

  // The API host, "/" and the API path; the client prefixes the scheme.
  static std::string API_SERVERURL();

  static std::string IconFaceFileName(int iconId);
  static std::string IconFaceFolder(int iconId);
  static std::string IconShutampFileName(int shutampId);
  static std::string IconShutampFolder();
  static std::string IconGoodsFileName(int goodsId);
  static std::string IconGoodsFolder(int goodsId);
  static std::string CyalumeFileName(int cyalumeId);
  static std::string CyalumeFolder();

  // Built-in fallbacks of the URL kinds 3000 to 3007.
  static std::string URL_Riyoukiyaku();
  static std::string URL_PrivacyPolicy();
  static std::string URL_Tokutei();
  static std::string URL_Shikin();
  static std::string URL_SS();
  static std::string URL_SS2();
  static std::string MAIL_Support();
  static std::string URL_Twitter();

  static std::string ADMOB_APPID();
  static std::string ADMOB_UNITID();
  static std::string CORVI_ADS_GAMEID();

  static constexpr const char* TXT_NetworkError =
      "通信エラー。\n通信環境が不安定です。\n電波の良いところで再度試してください。";
};
