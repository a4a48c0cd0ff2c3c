/*
 * Builds server addresses, legal text URLs and asset names, and hands out operator settings. One
 * Settings object behind Stored feeds the configured values; Configure replaces it whole, so calls
 * made earlier see the defaults. The string getters return copies, while Current returns a
 * reference whose contents change with the next Configure. Asset names need no settings: they come
 * from name patterns and ids.
 */
#include "foundation/ConstDefine.h"

#include <cstdio>
#include <string_view>

#include "platform/OperatorConfig.h"

namespace {

// Built on first use, so code that runs during static initialisation can already call it.
ConstDefine::Settings& Stored() {
  static ConstDefine::Settings settings;
  return settings;
}

// "{0}" of a name format replaced by a number.
std::string FillNumber(std::string_view format, long long value) {
  std::string out(format);
  auto at = out.find("{0}");
  // Only the first placeholder is replaced, and a format without one comes back unchanged; 3 is
  // the length of "{0}".
  if (at != std::string::npos) out.replace(at, 3, std::to_string(value));
  return out;
}

// At least four digits, leading zeros ("{0:D04}").
std::string FourDigits(int value) {
  char buf[24];
  // Pads but does not cut: 12 gives 0012 and 12345 stays 12345.
  std::snprintf(buf, sizeof buf, "%04d", value);
  return buf;
}

}  // namespace

void ConstDefine::Configure(const Settings& settings) {
  Stored() = settings;
}

void ConstDefine::ConfigureFrom(const platform::OperatorConfig& config) {
  Settings settings;
  settings.apiHost = config.apiHost;
  settings.legalTextBase = config.legalTextBase;
  settings.supportMail = config.supportMail;
  settings.snsPage = config.snsPage;
  settings.admobAppId = config.admobAppId;
  settings.admobUnitId = config.admobUnitId;
  settings.corviAdsGameId = config.corviAdsGameId;
  Configure(settings);
}

const ConstDefine::Settings& ConstDefine::Current() {
  return Stored();
}

std::string ConstDefine::DOWNLOAD_TEXT_URL() {
  std::string base = Stored().legalTextBase;
  // An empty base stays empty, so the text URLs then shrink to bare file names.
  if (!base.empty() && base.back() != '/') base += '/';
  return base;
}

std::string ConstDefine::DOMAIN() {
  std::string_view host = Stored().apiHost;
  // Only a leading prefix goes: api.test gives test, while my.api.test is kept whole.
  if (host.starts_with("api.")) host.remove_prefix(4);
  return std::string(host);
}

std::string ConstDefine::ADMOB_APP_ID() {
  return Stored().admobAppId;
}
std::string ConstDefine::ADMOB_UNIT_ID() {
  return Stored().admobUnitId;
}
std::string ConstDefine::CORVI_ADS_GAME_ID() {
  return Stored().corviAdsGameId;
}
std::string ConstDefine::SUPPORT_MAILADDRESS() {
  return Stored().supportMail;
}

std::string ConstDefine::CardFileName(int cardId, int size) {
  // Checked as a signed int before the cast to size_t, where a negative size would become a huge
  // index.
  if (size < 0 || size >= static_cast<int>(cardFile.size())) return "";
  return FillNumber(cardFile[static_cast<size_t>(size)], cardId);
}

std::string ConstDefine::API_SERVERURL() {
  return Stored().apiHost + "/" + SERVER_API_PATH;
}

std::string ConstDefine::IconFaceFileName(int iconId) {
  return FillNumber("icon_{0}", iconId);
}

std::string ConstDefine::IconFaceFolder(int iconId) {
  // Ten thousand ids share a folder: 120034 / 10000 is 12, giving iconFace0012.
  return "iconFace" + FourDigits(iconId / 10000);
}

std::string ConstDefine::IconShutampFileName(int shutampId) {
  return FillNumber("icon_shutamp_{0}", shutampId);
}

std::string ConstDefine::IconShutampFolder() {
  return "iconshutamp";
}

std::string ConstDefine::IconGoodsFileName(int goodsId) {
  return FillNumber("icon_goods_{0}", goodsId);
}

std::string ConstDefine::IconGoodsFolder(int goodsId) {
  // Ten ids share a folder: 57 / 10 is 5, giving iconGoods0005.
  return "iconGoods" + FourDigits(goodsId / 10);
}

std::string ConstDefine::CyalumeFileName(int cyalumeId) {
  return FillNumber("cyalume_{0}", cyalumeId);
}

std::string ConstDefine::CyalumeFolder() {
  return "cyalume";
}

std::string ConstDefine::URL_Riyoukiyaku() {
  return DOWNLOAD_TEXT_URL() + UDID_TERMS_RIYOUKIYAKU + ".txt";
}
std::string ConstDefine::URL_PrivacyPolicy() {
  return DOWNLOAD_TEXT_URL() + UDID_TERMS_PRIVACYPOLICY + ".txt";
}
std::string ConstDefine::URL_Tokutei() {
  // TERMS_OS goes between name and extension here and in URL_Shikin; the other text URLs leave it
  // out.
  return DOWNLOAD_TEXT_URL() + UDID_TERMS_TOKUTEISHOTORI + TERMS_OS + ".txt";
}
std::string ConstDefine::URL_Shikin() {
  return DOWNLOAD_TEXT_URL() + UDID_TERMS_SHIKIN + TERMS_OS + ".txt";
}
std::string ConstDefine::URL_SS() {
  return DOWNLOAD_TEXT_URL() + UDID_TERMS_SUBSCRIPTION + ".txt";
}
std::string ConstDefine::URL_SS2() {
  return DOWNLOAD_TEXT_URL() + UDID_TERMS_SUBSCRIPTION2 + ".txt";
}
std::string ConstDefine::MAIL_Support() {
  return Stored().supportMail;
}
std::string ConstDefine::URL_Twitter() {
  return Stored().snsPage;
}

std::string ConstDefine::ADMOB_APPID() {
  return Stored().admobAppId;
}
std::string ConstDefine::ADMOB_UNITID() {
  return Stored().admobUnitId;
}
std::string ConstDefine::CORVI_ADS_GAMEID() {
  return Stored().corviAdsGameId;
}
