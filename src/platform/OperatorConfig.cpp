/*
 * Finds the operator's JSON settings, checks them and keeps one installed configuration for the
 * process. Locate gives the path to Load, which reads the whole file and hands its text to Parse;
 * there a Reader pulls the fields in order and holds on to the first problem, and a configuration
 * comes out only if no check failed. Install then moves it into a slot behind one mutex, which
 * Current and Read share. Parse does not touch that slot, so loading alone changes nothing for the
 * rest of the program.
 */
#include "platform/OperatorConfig.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/UrlCheck.h"

namespace platform {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::mutex& CurrentMutex() {
  static std::mutex m;
  return m;
}

// Null until the first Install. Callers hold CurrentMutex while they touch it.
std::unique_ptr<OperatorConfig>& CurrentSlot() {
  static std::unique_ptr<OperatorConfig> slot;
  return slot;
}

// Reads the fields one by one and remembers the first problem. Messages name
// the file and the field only; values never appear in them.
class Reader {
 public:
  // Keeps a reference and a view, so the JSON and the name must outlive the reader.
  Reader(const json& root, std::string_view name) : root_(root), name_(name) {}

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  // The first problem wins and later calls do nothing, so Parse can go on reading after a failure
  // and still report the cause that came first.
  void Fail(std::string_view field, std::string_view problem) {
    if (!error_.empty()) return;
    error_ = "operator settings " + std::string(name_) + ": field \"" + std::string(field) + "\" " +
             std::string(problem);
  }

  // A string field; required ones must be present and non-empty.
  std::string Text(const char* field, bool required) {
    auto it = root_.find(field);
    // A JSON null counts as absent: an error for a required field, empty text for an optional one.
    if (it == root_.end() || it->is_null()) {
      if (required) Fail(field, "is missing");
      return {};
    }
    if (!it->is_string()) {
      Fail(field, "must be a string");
      return {};
    }
    std::string value = it->get<std::string>();
    if (required && value.empty()) Fail(field, "is empty");
    return value;
  }

  std::string Address(const char* field) {
    std::string value = Text(field, true);
    if (!value.empty() && !UrlCheck::IsWellFormedHttpUrl(value)) {
      Fail(field, "must be an http or https address");
    }
    return value;
  }

 private:
  const json& root_;
  std::string_view name_;
  std::string error_;
};

// True for printable ASCII only: a tab (0x09) fails the lower bound and a UTF-8 byte such as 0xC3
// the upper one. Empty text passes, so the caller checks the length itself.
bool IsAscii(const std::string& s) {
  for (char c : s) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte > 0x7e) return false;
  }
  return true;
}

}  // namespace

bool OperatorConfig::IsNamed(std::span<const std::string_view> args) {
  for (std::string_view a : args) {
    if (a == "--operator" || a.starts_with("--operator=")) return true;
  }
  const char* env = std::getenv("DAIFUGO_OPERATOR");
  return env && env[0] != '\0';
}

fs::path OperatorConfig::Locate(std::span<const std::string_view> args) {
  // The first argument that gives a path wins, in either form: "--operator=/a/b.json" yields
  // /a/b.json.
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--operator" && i + 1 < args.size()) return fs::path(std::string(args[i + 1]));
    constexpr std::string_view prefix = "--operator=";
    if (args[i].substr(0, prefix.size()) == prefix) {
      return fs::path(std::string(args[i].substr(prefix.size())));
    }
  }
  if (const char* env = std::getenv("DAIFUGO_OPERATOR"); env && env[0] != '\0') {
    return fs::path(env);
  }
  fs::path config;
  // Only absolute values count, so the default place does not depend on the working directory.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') {
    config = xdg;
  } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
    config = fs::path(home) / ".config";
  } else {
    config = "/tmp";
  }
  return config / "velt36-daifugo" / "operator.json";
}

std::optional<OperatorConfig> OperatorConfig::Load(const fs::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = "operator settings " + file.string() + ": cannot be read";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    if (error) *error = "operator settings " + file.string() + ": cannot be read";
    return std::nullopt;
  }
  std::string content = text.str();
  // The folder is made absolute so that a relative caFile is found beside the settings file, not
  // under the working directory.
  auto config = Parse(content, file.string(), fs::absolute(file).parent_path(), error);
  // Parse only views the text, so it moves into the Secret afterwards; the Secret overwrites it on
  // return.
  Secret wipe(std::move(content));
  return config;
}

std::optional<OperatorConfig> OperatorConfig::Parse(std::string_view text, std::string_view name,
                                                    const fs::path& baseDir, std::string* error) {
  auto fail = [&](const std::string& message) {
    if (error) *error = message;
    return std::nullopt;
  };
  // The last argument turns exceptions off: a syntax error gives a discarded value, tested next.
  json root = json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded()) {
    return fail("operator settings " + std::string(name) + ": not valid JSON");
  }
  if (!root.is_object()) {
    return fail("operator settings " + std::string(name) + ": must be a JSON object");
  }
  Reader r(root, name);
  OperatorConfig c;
  c.apiHost = r.Text("apiHost", true);
  if (r.ok() && !UrlCheck::IsValidHostPort(c.apiHost)) {
    r.Fail("apiHost", "must be host or host:port");
  }
  std::string ca = r.Text("caFile", false);
  if (!ca.empty()) {
    // With baseDir /etc/game, "ca.pem" becomes /etc/game/ca.pem; an absolute path is kept.
    c.caFile = fs::path(ca).is_absolute() ? fs::path(ca) : baseDir / ca;
  }
  c.legalTextBase = r.Address("legalTextBase");
  c.assetBase = r.Address("assetBase");
  c.supportMail = r.Text("supportMail", true);
  if (r.ok() && !UrlCheck::IsValidMailAddress(c.supportMail)) {
    r.Fail("supportMail", "must be a mail address");
  }
  c.snsPage = r.Address("snsPage");
  c.twitterIntentBase = r.Text("twitterIntentBase", false);
  if (r.ok() && !c.twitterIntentBase.empty() &&
      !UrlCheck::IsWellFormedHttpUrl(c.twitterIntentBase)) {
    r.Fail("twitterIntentBase", "must be an http or https address");
  }
  c.admobAppId = r.Text("admobAppId", true);
  c.admobUnitId = r.Text("admobUnitId", true);
  c.corviAdsGameId = r.Text("corviAdsGameId", true);
  c.apiPassPhrase = Secret(r.Text("apiPassPhrase", true));
  c.filePassPhrase = Secret(r.Text("filePassPhrase", true));
  c.iv = Secret(r.Text("iv", true));
  // The size counts bytes, so a character that takes two in UTF-8 counts twice.
  if (r.ok() && c.iv.size() != 16) r.Fail("iv", "must be 16 characters");
  c.matchKeyPrefix = Secret(r.Text("matchKeyPrefix", true));
  if (r.ok() && (c.matchKeyPrefix.size() != 2 || !IsAscii(c.matchKeyPrefix.Reveal()))) {
    r.Fail("matchKeyPrefix", "must be 2 ASCII characters");
  }
  c.receiptKey = Secret(r.Text("receiptKey", false));

  auto products = root.find("storeProducts");
  if (r.ok() && products != root.end() && !products->is_null()) {
    if (!products->is_array()) {
      r.Fail("storeProducts", "must be an array");
    } else {
      for (std::size_t i = 0; i < products->size() && r.ok(); ++i) {
        const json& item = (*products)[i];
        std::string field = "storeProducts[" + std::to_string(i) + "]";
        if (!item.is_object()) {
          r.Fail(field, "must be an object");
          break;
        }
        // A reader of its own looks fields up in this element and keeps its error apart, so the
        // message can be given the element's index below.
        Reader pr(item, name);
        StoreProduct p;
        p.productId = pr.Text("productId", true);
        std::string kind = pr.Text("kind", true);
        if (pr.ok()) {
          if (kind == "consumable") {
            p.kind = StoreProduct::Kind::Consumable;
          } else if (kind == "subscription") {
            p.kind = StoreProduct::Kind::Subscription;
          } else {
            pr.Fail("kind", "must be \"consumable\" or \"subscription\"");
          }
        }
        auto price = item.find("price");
        if (pr.ok()) {
          if (price == item.end() || !price->is_number_integer()) {
            pr.Fail("price", "must be an integer");
          } else {
            // The range is checked in the wide type before narrowing: 20000000000 is refused here
            // instead of being cut down to some int.
            long long value = price->get<long long>();
            if (value < 0 || value > 100000000) {
              pr.Fail("price", "is out of range");
            } else {
              p.price = static_cast<int>(value);
            }
          }
        }
        p.title = pr.Text("title", true);
        p.currency = pr.Text("currency", true);
        if (!pr.ok()) {
          // Name the element: "... field "storeProducts[2].price" ...".
          std::string message = pr.error();
          std::string inner = "field \"";
          auto at = message.find(inner);
          if (at != std::string::npos) message.insert(at + inner.size(), field + ".");
          if (error) *error = message;
          return std::nullopt;
        }
        c.storeProducts.push_back(std::move(p));
      }
    }
  }
  // Problems outside a product's own fields surface here. An earlier one also kept the products
  // from being read, so it is reported ahead of them.
  if (!r.ok()) return fail(r.error());
  return c;
}

// The slot keeps ownership and the lock ends on return, so the pointer is good only until the next
// Install.
const OperatorConfig* OperatorConfig::Current() {
  std::lock_guard lock(CurrentMutex());
  return CurrentSlot().get();
}

// The member pointer names which secret to take; the copy is made before the lock is released, so
// it stays valid after a later Install.
Secret OperatorConfig::Read(Secret OperatorConfig::*field) {
  std::lock_guard lock(CurrentMutex());
  const auto& slot = CurrentSlot();
  return slot ? (*slot).*field : Secret();
}

// Replaces and destroys the earlier configuration, which ends pointers got from Current.
void OperatorConfig::Install(OperatorConfig config) {
  std::lock_guard lock(CurrentMutex());
  CurrentSlot() = std::make_unique<OperatorConfig>(std::move(config));
}

}  // namespace platform
